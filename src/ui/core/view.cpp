/*
 * Supplies the behaviour all views share: geometry, dragging, event fetching, state, focus and
 * access to the program's commands. A view's origin is relative to its owner, and conversions to
 * and from screen coordinates follow the owner_ chain. Moves and size changes pass through Locate,
 * which applies the size limits and repaints what was uncovered. Events are requested upwards
 * through the owners, which lets a drag run its own loop in the middle of handling an event. Most
 * operations also accept a view without an owner and then do less or return a default.
 */
#include "ui/core/view.h"

#include <algorithm>

#include "ui/core/group.h"
#include "ui/core/program.h"

namespace ui {

View::View(const Rect& bounds) {
  SetBounds(bounds);
}

View::~View() = default;

// --- Geometry ----------------------------------------------------------------

Rect View::GetScreenBounds() const {
  Point a = MakeGlobal({0, 0});
  return {a, a + size_};
}

Point View::MakeGlobal(Point local) const {
  // The view's own origin is included: a view at (5,2) in a window at (10,3) on a desktop at (0,1)
  // starts at (15,6) on the screen.
  for (const View* v = this; v; v = v->owner_) local = local + v->origin_;
  return local;
}

Point View::MakeLocal(Point global) const {
  for (const View* v = this; v; v = v->owner_) global = global - v->origin_;
  return global;
}

bool View::MouseInView(Point global) const {
  return GetExtent().Contains(MakeLocal(global));
}

bool View::ContainsMouse(const Event& ev) const {
  return GetState(kSfVisible) && MouseInView(ev.mouse.where);
}

void View::SetBounds(const Rect& bounds) {
  origin_ = bounds.a;
  size_ = {bounds.Width(), bounds.Height()};
}

void View::ChangeBounds(const Rect& bounds) {
  SetBounds(bounds);
}

void View::SizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  max = owner_ ? owner_->Size() : Point{0x7FFF, 0x7FFF};
}

// Only computes the bounds; applying them is left to the caller. `delta` is the change in the
// owner's size, and the owner must already have its new size, since the old one is derived as
// total - d.
void View::CalcBounds(Rect& bounds, Point delta) const {
  bounds = GetBounds();
  Point s = owner_ ? owner_->Size() : Point{};
  auto grow = [&](int& v, int d, int total) {
    if (growMode & kGfGrowRel) {
      int old = total - d;
      // Scales the edge in proportion, rounded: an edge at 40 in an owner that grows from 80 to
      // 100 moves to (4000 + 40) / 80 = 50.
      if (old != 0) v = (v * total + old / 2) / old;
    } else {
      v += d;
    }
  };
  if (growMode & kGfGrowLoX) grow(bounds.a.x, delta.x, s.x);
  if (growMode & kGfGrowHiX) grow(bounds.b.x, delta.x, s.x);
  if (growMode & kGfGrowLoY) grow(bounds.a.y, delta.y, s.y);
  if (growMode & kGfGrowHiY) grow(bounds.b.y, delta.y, s.y);
  Point mn, mx;
  SizeLimits(mn, mx);
  // The size is corrected by moving the lower right corner; the upper left one stays. The std::max
  // keeps the clamp's bounds in order when the owner is smaller than the minimum size.
  bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), mn.x, std::max(mn.x, mx.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), mn.y, std::max(mn.y, mx.y));
}

void View::Locate(Rect bounds) {
  Point mn, mx;
  SizeLimits(mn, mx);
  bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), mn.x, std::max(mn.x, mx.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), mn.y, std::max(mn.y, mx.y));
  if (bounds == GetBounds()) return;
  // Has to be taken before ChangeBounds overwrites the old position.
  Rect before = GetScreenBounds();
  ChangeBounds(bounds);
  if (!owner_ || !GetState(kSfVisible)) return;
  // Only what the view uncovered is redrawn from below; the view itself
  // draws once at its new place.
  Rect after = GetScreenBounds();
  Rect keep = before.Intersect(after);
  if (keep.Empty()) {
    owner_->Redraw(before);
  } else {
    // Up to four strips of the old area, in screen coordinates: full-width ones above and below
    // the overlap, then left and right ones limited to its rows, so no cell is redrawn twice. A
    // view moved two columns to the right uncovers just a two-column strip on its left.
    if (before.a.y < keep.a.y) owner_->Redraw({before.a.x, before.a.y, before.b.x, keep.a.y});
    if (keep.b.y < before.b.y) owner_->Redraw({before.a.x, keep.b.y, before.b.x, before.b.y});
    if (before.a.x < keep.a.x) owner_->Redraw({before.a.x, keep.a.y, keep.a.x, keep.b.y});
    if (keep.b.x < before.b.x) owner_->Redraw({keep.b.x, keep.a.y, before.b.x, keep.b.y});
  }
  DrawView();
}

void View::MoveTo(int x, int y) {
  Locate({x, y, x + size_.x, y + size_.y});
}

void View::GrowTo(int x, int y) {
  // Here x and y are the new width and height, not a corner.
  Locate({origin_.x, origin_.y, origin_.x + x, origin_.y + y});
}

// What a drag may do (DragMode bits), the area it stays in and the sizes it
// may give.
struct View::DragBounds {
  uint8_t mode;
  Rect limits;
  Point minSize;
  Point maxSize;
};

namespace {

// Where a key of the keyboard drag moves the origin `p` or the size `s` to:
// arrows by one cell (with Shift they grow), Home/End and PgUp/PgDn to the
// edges of the limits.
void StepByKey(const KeyEvent& k, uint8_t mode, const Rect& limits, Point& p, Point& s) {
  bool grow = (k.mods & kShift) != 0;
  int dx = 0, dy = 0;
  switch (k.key) {
    case Key::Left:
      dx = -1;
      break;
    case Key::Right:
      dx = 1;
      break;
    case Key::Up:
      dy = -1;
      break;
    case Key::Down:
      dy = 1;
      break;
    case Key::Home:
      if (!grow) p.x = limits.a.x;
      break;
    case Key::End:
      if (!grow) p.x = limits.b.x - s.x;
      break;
    case Key::PageUp:
      if (!grow) p.y = limits.a.y;
      break;
    case Key::PageDown:
      if (!grow) p.y = limits.b.y - s.y;
      break;
    default:
      break;
  }
  // The results may lie outside the limits; PlaceDragged brings them back.
  if (grow && (mode & kDmDragGrow)) {
    s.x += dx;
    s.y += dy;
  } else if (!grow && (mode & kDmDragMove)) {
    p.x += dx;
    p.y += dy;
  }
}

}  // namespace

void View::DragView(Event& ev, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
  const DragBounds bounds{mode, limits, minSize, maxSize};
  // While this flag is set GetHelpCtx reports kHcDragging, so the status line can show items for
  // dragging. The drag loops return here on every exit, which is what resets the flag.
  SetState(kSfDragging, true);
  if (ev.what == kEvMouseDown)
    DragByMouse(ev, bounds);
  else
    DragByKeys(ev, bounds);
  SetState(kSfDragging, false);
  ClearEvent(ev);
}

void View::PlaceDragged(const DragBounds& bounds, Point p, Point s) {
  const Rect& limits = bounds.limits;
  const uint8_t mode = bounds.mode;
  // The size is settled first, because the limits on the position below depend on it.
  s.x = std::clamp(s.x, bounds.minSize.x, std::max(bounds.minSize.x, bounds.maxSize.x));
  s.y = std::clamp(s.y, bounds.minSize.y, std::max(bounds.minSize.y, bounds.maxSize.y));
  // Unless limited, a view may leave the area as long as one cell stays in.
  p.x = (mode & kDmLimitLoX) ? std::max(p.x, limits.a.x) : std::max(p.x, limits.a.x - s.x + 1);
  // Without the limit a view 10 rows high in an area starting at 0 may go up to row -9, which
  // leaves its last row inside.
  p.y = (mode & kDmLimitLoY) ? std::max(p.y, limits.a.y) : std::max(p.y, limits.a.y - s.y + 1);
  // Applied after the lower limit, so this one wins when the view is larger than the area: 90
  // columns limited on both sides in 0..80 start at -10.
  p.x = (mode & kDmLimitHiX) ? std::min(p.x, limits.b.x - s.x) : std::min(p.x, limits.b.x - 1);
  p.y = (mode & kDmLimitHiY) ? std::min(p.y, limits.b.y - s.y) : std::min(p.y, limits.b.y - 1);
  Locate({p, p + s});
}

void View::DragByMouse(Event& ev, const DragBounds& bounds) {
  // Works in the owner's coordinates, like origin_ and the limits. `ev` is captured by reference,
  // so each call sees the latest event.
  auto local = [&] { return owner_ ? owner_->MakeLocal(ev.mouse.where) : ev.mouse.where; };
  // The cell under the pointer keeps its place in the view (moving) or its
  // distance to the lower right corner (growing).
  if (bounds.mode & kDmDragMove) {
    // With the origin at column 5 and a press at column 8 the offset is -3; a pointer at 12 then
    // puts the origin at 9. Moving takes precedence when the mode allows both.
    Point offset = origin_ - local();
    do {
      PlaceDragged(bounds, local() + offset, size_);
    } while (MouseEvent(ev, kEvMouseMove));
  } else if (bounds.mode & kDmDragGrow) {
    Point offset = size_ - local();
    do {
      PlaceDragged(bounds, origin_, local() + offset);
    } while (MouseEvent(ev, kEvMouseMove));
  }
}

void View::DragByKeys(Event& ev, const DragBounds& bounds) {
  // Each key moves the view at once, so Esc needs the starting bounds to go back to; Enter keeps
  // the current ones.
  Rect saved = GetBounds();
  Program* program = GetProgram();
  for (;;) {
    GetEvent(ev);
    // Checked before the event is looked at, so that the loop unwinds when the program stops. The
    // view stays where it was last placed.
    if (program && program->Stopping()) return;
    if (ev.what != kEvKeyDown) continue;
    if (ev.key.key == Key::Enter) return;
    if (ev.key.key == Key::Esc) {
      Locate(saved);
      return;
    }
    Point p = origin_;
    Point s = size_;
    StepByKey(ev.key, bounds.mode, bounds.limits, p, s);
    PlaceDragged(bounds, p, s);
  }
}

// --- Events ------------------------------------------------------------------

void View::HandleEvent(Event& ev) {
  // A click on a selectable view that is not yet selected first gives it the focus. The click goes
  // on to the derived class only if that worked and kOfFirstClick is set; otherwise it is
  // consumed. Overrides therefore call this first and then test ev.what again.
  if (ev.what == kEvMouseDown && !(state_ & (kSfSelected | kSfDisabled)) &&
      (options & kOfSelectable)) {
    if (!Focus() || !(options & kOfFirstClick)) ClearEvent(ev);
  }
}

void View::ClearEvent(Event& ev) {
  ev.what = kEvNothing;
  // Records who took the event; Message returns this pointer to the sender.
  ev.message.infoPtr = this;
}

void View::GetEvent(Event& ev) {
  if (owner_) {
    owner_->GetEvent(ev);
  } else {
    ev = Event{};
  }
}

void View::PutEvent(const Event& ev) {
  if (owner_) owner_->PutEvent(ev);
}

// Waits for an event in `mask` or a button release and drops the others. False means the button
// was released, with the release left in `ev`, or that the program is stopping or absent. Callers
// use it as the condition of a do or while loop.
bool View::MouseEvent(Event& ev, uint16_t mask) {
  Program* program = GetProgram();
  do {
    GetEvent(ev);
    if (!program || program->Stopping()) return false;
  } while (!(ev.what & (mask | kEvMouseUp)));
  return ev.what != kEvMouseUp;
}

Command View::Execute() {
  return CmdCancel;
}

void View::EndModal(Command command) {
  View* top = TopView();
  // Passes the command to the nearest modal view, or to the root. The test against `this` prevents
  // endless recursion when the view is itself the top one.
  if (top && top != this) top->EndModal(command);
}

// --- Cursor, state ---------------------------------------------------------------

void View::SetCursor(int x, int y) {
  cursor_ = {x, y};
}

void View::SetState(uint16_t flag, bool enable) {
  uint16_t before = state_;
  if (enable)
    state_ |= flag;
  else
    state_ &= static_cast<uint16_t>(~flag);
  // Without an owner only the flag changes. An unchanged state stops here too, so setting a flag
  // twice neither redraws nor broadcasts again.
  if (!owner_ || before == state_) return;
  if (flag & kSfVisible) {
    if (enable) {
      DrawView();
    } else {
      // The view's flag is already cleared when the owner repaints its area. A hidden view cannot
      // stay current, so the owner then chooses another.
      owner_->Redraw(GetScreenBounds());
      if (owner_->current_ == this) owner_->ResetCurrent();
    }
  }
  if (flag & kSfFocused)
    Message(owner_, kEvBroadcast, enable ? CmdReceivedFocus : CmdReleasedFocus, this);
}

void View::Show() {
  if (!GetState(kSfVisible)) SetState(kSfVisible, true);
}

void View::Hide() {
  if (GetState(kSfVisible)) SetState(kSfVisible, false);
}

void View::Select() {
  if (!(options & kOfSelectable) || !owner_) return;
  if (options & kOfTopSelect) MakeFirst();
  owner_->SetCurrent(this);
}

void View::MakeFirst() {
  if (owner_) owner_->BringToFront(this);
}

// Focuses the owners first, from the outermost inwards, then makes this view current in its own
// owner. A current view with kOfValidate can refuse to give up the focus through
// Valid(CmdReleasedFocus); the result is then false, but changes already made further out remain.
bool View::Focus() {
  if (!owner_) return true;
  if (!owner_->Focus()) return false;
  if (owner_->current_ != this) {
    View* c = owner_->current_;
    if (c && (c->options & kOfValidate) && !c->Valid(CmdReleasedFocus)) return false;
    Select();
  }
  return true;
}

// --- Validation, data, help --------------------------------------------------------

bool View::Valid(Command) {
  return true;
}
// Zero matches the empty GetData and SetData below. A class that carries data needs all three to
// agree on the size.
size_t View::DataSize() const {
  return 0;
}
void View::GetData(void*) {}
void View::SetData(const void*) {}

uint16_t View::GetHelpCtx() const {
  return GetState(kSfDragging) ? kHcDragging : helpCtx;
}

// --- Commands, tree ---------------------------------------------------------------

bool View::CommandEnabled(Command command) const {
  Program* p = GetProgram();
  // A view outside a program treats every command as enabled.
  return p ? p->CommandEnabled(command) : true;
}

void View::EnableCommand(Command command) {
  if (Program* p = GetProgram()) p->EnableCommand(command);
}

void View::DisableCommand(Command command) {
  if (Program* p = GetProgram()) p->DisableCommand(command);
}

Program* View::GetProgram() const {
  const View* v = this;
  while (v->owner_) v = v->owner_;
  // Null when the root of the tree is not a Program, as for a view not yet inserted; callers must
  // check.
  return dynamic_cast<Program*>(const_cast<View*>(v));
}

// The nearest modal view, starting with this one, or the root of the tree when none is modal.
View* View::TopView() const {
  View* v = const_cast<View*>(this);
  for (View* p = v; p; p = p->owner_) {
    if (p->GetState(kSfModal)) return p;
    v = p;
  }
  return v;
}

void* Message(View* receiver, uint16_t what, Command command, void* info) {
  // Lets callers pass Owner() without a check, as ScrollBar does.
  if (!receiver) return nullptr;
  Event ev;
  ev.what = what;
  ev.message.command = command;
  ev.message.infoPtr = info;
  receiver->HandleEvent(ev);
  // Non-null only if a handler cleared the event, and then normally the view that did so. An event
  // nobody took gives null, although infoPtr still holds `info`.
  return ev.what == kEvNothing ? ev.message.infoPtr : nullptr;
}

}  // namespace ui
