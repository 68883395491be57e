/*
 * Places a view inside its owner, draws it, and runs its default event, focus and drag behaviour.
 * A view holds an origin relative to its owner, so work that needs the whole tree (screen
 * positions, colours, the program, visibility) climbs the owner chain to the root. The Write calls
 * all end in WriteRow, which carries a row of cells up that chain, trims what is hidden on the way
 * and stores the rest in the root's screen. Changes of place or visibility go through Locate and
 * SetState, which first update the fields and then ask the owner to repaint what was uncovered.
 */
#include "ui/view.h"

#include <algorithm>
#include <array>

#include "ui/group.h"
#include "ui/program.h"

namespace ui {
namespace {

// Spans [from, to) of one screen row still to be written; a view covers at
// most a handful of them, so a small fixed array keeps writes allocation-free.
struct Spans {
  // Add refuses a span once n reaches kMax, so n stays within the array.
  static constexpr int kMax = 64;
  std::array<std::pair<int, int>, kMax> s;
  int n = 0;

  // Takes [from, to) out of each span. One span can turn into two, so the result is built in a
  // second list and copied back: [0, 10) cut by [3, 6) leaves [0, 3) and [6, 10).
  void Cut(int from, int to) {
    Spans out;
    for (int i = 0; i < n; ++i) {
      auto [a, b] = s[static_cast<size_t>(i)];
      if (to <= a || from >= b) {
        out.Add(a, b);
        continue;
      }
      if (a < from) out.Add(a, from);
      if (to < b) out.Add(to, b);
    }
    *this = out;
  }
  // Empty spans are dropped here, so Cut can pass on its leftovers unchecked.
  void Add(int a, int b) {
    if (a < b && n < kMax) s[static_cast<size_t>(n++)] = {a, b};
  }
  // Works in place: k never runs ahead of i, so no span is overwritten before it has been read.
  void Clip(int lo, int hi) {
    int k = 0;
    for (int i = 0; i < n; ++i) {
      auto [a, b] = s[static_cast<size_t>(i)];
      a = std::max(a, lo);
      b = std::min(b, hi);
      if (a < b) s[static_cast<size_t>(k++)] = {a, b};
    }
    n = k;
  }
  // Converts the spans from a view's columns to its owner's when dx is the view's origin.
  void Shift(int dx) {
    for (int i = 0; i < n; ++i) {
      s[static_cast<size_t>(i)].first += dx;
      s[static_cast<size_t>(i)].second += dx;
    }
  }
};

}  // namespace

View::View(const Rect& bounds) {
  SetBounds(bounds);
}

View::~View() = default;

// --- Geometry ----------------------------------------------------------------

Rect View::GetScreenBounds() const {
  Point a = MakeGlobal({0, 0});
  return {a, a + size_};
}

// Adds each origin up to and including the root's. A view at 2, 1 in an owner at 5, 3, itself in a
// root at 0, 0, has its corner at 7, 4. MakeLocal subtracts the same origins.
Point View::MakeGlobal(Point local) const {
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

// Looks at this view's own visible flag and area; hidden owners and views in front are not
// considered.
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

// The owner's size is the upper limit. Without an owner the limit is 0x7FFF each way.
void View::SizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  max = owner_ ? owner_->Size() : Point{0x7FFF, 0x7FFF};
}

// Works out new bounds after the owner's size has changed by delta. The owner must already have
// its new size, since the old one is recovered as total - d.
void View::CalcBounds(Rect& bounds, Point delta) const {
  bounds = GetBounds();
  Point s = owner_ ? owner_->Size() : Point{};
  auto grow = [&](int& v, int d, int total) {
    if (growMode & kGfGrowRel) {
      int old = total - d;
      // Scales the edge in proportion, rounding to nearest: edge 25 in an owner widened from 80 to
      // 120 gives (25 * 120 + 40) / 80 = 38. An old size of zero has no proportion, so the edge
      // stays put.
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
  // The top left corner is kept and the far edges give way. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp requires.
  bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), mn.x, std::max(mn.x, mx.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), mn.y, std::max(mn.y, mx.y));
}

// Changes place and size together, within SizeLimits, and repaints as little as it can. MoveTo,
// GrowTo and DragView all come through here. Bounds that end up unchanged cause no drawing.
void View::Locate(Rect bounds) {
  Point mn, mx;
  SizeLimits(mn, mx);
  bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), mn.x, std::max(mn.x, mx.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), mn.y, std::max(mn.y, mx.y));
  if (bounds == GetBounds()) return;
  // Must be read before ChangeBounds, which overwrites the origin and size it is computed from.
  Rect before = GetScreenBounds();
  ChangeBounds(bounds);
  if (!owner_ || !GetState(kSfVisible)) return;
  // Only what the view uncovered is redrawn from below; the view itself
  // draws once at its new place.
  Rect after = GetScreenBounds();
  // The uncovered area is what lies in before but outside keep, at most four strips. Moving a 10
  // by 5 view from 0, 0 to 2, 1 gives keep 2, 1 to 10, 5, so the top strip is 0, 0 to 10, 1 and
  // the left one 0, 1 to 2, 5. The side strips span just keep's rows, so corners are not painted
  // twice.
  Rect keep = before.Intersect(after);
  if (keep.Empty()) {
    owner_->Redraw(before);
  } else {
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

// Here x and y are the new width and height; the origin stays.
void View::GrowTo(int x, int y) {
  Locate({origin_.x, origin_.y, origin_.x + x, origin_.y + y});
}

// Runs its own event loop until the drag ends, and returns with ev cleared. A mouse press follows
// the mouse until release; any other starting event gives a keyboard drag that Enter accepts and
// Esc undoes. limits are in the owner's coordinates.
void View::DragView(Event& ev, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
  // The size is settled first because the position limits depend on it. With limits.a.x at 0 and a
  // width of 10, an unlimited left side allows p.x down to -9, which leaves one column inside.
  auto place = [&](Point p, Point s) {
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // Unless limited, a view may leave the area as long as one cell stays in.
    p.x = (mode & kDmLimitLoX) ? std::max(p.x, limits.a.x) : std::max(p.x, limits.a.x - s.x + 1);
    p.y = (mode & kDmLimitLoY) ? std::max(p.y, limits.a.y) : std::max(p.y, limits.a.y - s.y + 1);
    p.x = (mode & kDmLimitHiX) ? std::min(p.x, limits.b.x - s.x) : std::min(p.x, limits.b.x - 1);
    p.y = (mode & kDmLimitHiY) ? std::min(p.y, limits.b.y - s.y) : std::min(p.y, limits.b.y - 1);
    Locate({p, p + s});
  };

  SetState(kSfDragging, true);
  if (ev.what == kEvMouseDown) {
    Point where = owner_ ? owner_->MakeLocal(ev.mouse.where) : ev.mouse.where;
    if (mode & kDmDragMove) {
      // Keeps the grabbed cell under the mouse: with the origin at 10 and a press at 14 the offset
      // is -4, so a mouse at 20 puts the origin at 16.
      Point offset = origin_ - where;
      do {
        where = owner_ ? owner_->MakeLocal(ev.mouse.where) : ev.mouse.where;
        place(where + offset, size_);
      } while (MouseEvent(ev, kEvMouseMove));
    } else if (mode & kDmDragGrow) {
      // The same idea for the size: width 20 and a press at 29 give -9, so a mouse at 33 makes the
      // width 24.
      Point offset = size_ - where;
      do {
        where = owner_ ? owner_->MakeLocal(ev.mouse.where) : ev.mouse.where;
        place(origin_, where + offset);
      } while (MouseEvent(ev, kEvMouseMove));
    }
  } else {
    // Kept so that Esc can put the view back where the drag began.
    Rect saved = GetBounds();
    Program* program = GetProgram();
    for (;;) {
      GetEvent(ev);
      // Tested right after GetEvent, before the event is looked at, so that a stopping program
      // gets out of this loop without needing Enter or Esc.
      if (program && program->Stopping()) break;
      if (ev.what != kEvKeyDown) continue;
      const KeyEvent& k = ev.key;
      Point p = origin_;
      Point s = size_;
      // Shift turns the arrows from moving to resizing. The four jump keys do nothing while it is
      // held.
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
        case Key::Enter:
          SetState(kSfDragging, false);
          ClearEvent(ev);
          return;
        case Key::Esc:
          Locate(saved);
          SetState(kSfDragging, false);
          ClearEvent(ev);
          return;
        default:
          break;
      }
      // The arrow step counts just when the mode permits that kind of drag; otherwise dx and dy
      // are ignored.
      if (grow && (mode & kDmDragGrow)) {
        s.x += dx;
        s.y += dy;
      } else if (!grow && (mode & kDmDragMove)) {
        p.x += dx;
        p.y += dy;
      }
      place(p, s);
    }
  }
  SetState(kSfDragging, false);
  ClearEvent(ev);
}

// --- Events ------------------------------------------------------------------

void View::HandleEvent(Event& ev) {
  // A click on a selectable view that is neither selected nor disabled tries to focus it first.
  if (ev.what == kEvMouseDown && !(state_ & (kSfSelected | kSfDisabled)) &&
      (options & kOfSelectable)) {
    // The click is used up by the focus change unless kOfFirstClick is set, in which case it stays
    // live for the view to act on. It is also used up when the focus was refused.
    if (!Focus() || !(options & kOfFirstClick)) ClearEvent(ev);
  }
}

// Marks the event as handled and leaves this view in infoPtr, which is how Message can tell its
// caller who answered.
void View::ClearEvent(Event& ev) {
  ev.what = kEvNothing;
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

// Waits for an event in mask, dropping others, and returns false once the button is released. This
// makes it the condition of a do-while drag loop.
bool View::MouseEvent(Event& ev, uint16_t mask) {
  Program* program = GetProgram();
  do {
    GetEvent(ev);
    // Without a program this must stop at once: a view with no owner gets empty events, and the
    // loop would never end.
    if (!program || program->Stopping()) return false;
  } while (!(ev.what & (mask | kEvMouseUp)));
  return ev.what != kEvMouseUp;
}

Command View::Execute() {
  return CmdCancel;
}

void View::EndModal(Command command) {
  View* top = TopView();
  // Passes the command to the nearest modal view. The test against this stops the call from
  // recursing forever when the view is itself the top one.
  if (top && top != this) top->EndModal(command);
}

// --- Drawing -----------------------------------------------------------------

void View::Draw() {
  DrawBuffer b;
  b.MoveChar(0, ' ', MapColor(1), size_.x);
  WriteLine(0, 0, size_.x, size_.y, b);
}

// Skips the drawing work when nothing could reach a screen. Views in front are not considered
// until WriteRow.
void View::DrawView() {
  if (Exposed()) Draw();
}

// True when the view has an area, it and its whole owner chain are visible, and the root is a
// group with a screen.
bool View::Exposed() const {
  if (size_.x <= 0 || size_.y <= 0) return false;
  const View* v = this;
  for (; v->owner_; v = v->owner_)
    if (!v->GetState(kSfVisible)) return false;
  // The loop above stops on reaching the root without testing it, so it is tested here.
  if (!v->GetState(kSfVisible)) return false;
  const Group* root = v->AsGroup();
  return root && root->screen_;
}

// Writes w cells, with cells[0] belonging at local column x even when that column is clipped away.
// For a view at column 5 of a root at 0, writing [0, 10) becomes [5, 15); a sibling in front over
// [8, 12) leaves [5, 8) and [12, 15), and screen column 12 shows cells[7].
void View::WriteRow(int x, int y, int w, const Cell* cells) {
  if (w <= 0 || y < 0 || y >= size_.y) return;
  // Redraws clipped to a small area touch most rows of a view for nothing:
  // reject those before looking for views in front.
  {
    // Position of the row's first cell on the screen, found by adding origins up to the root.
    Point g{x, y};
    const View* top = this;
    for (; top->owner_; top = top->owner_) g = g + top->origin_;
    g = g + top->origin_;
    const Group* rootGroup = top->AsGroup();
    if (!rootGroup || !rootGroup->screen_) return;
    if (rootGroup->hasClip_) {
      const Rect& c = rootGroup->clip_;
      if (g.y < c.a.y || g.y >= c.b.y || g.x >= c.b.x || g.x + w <= c.a.x) return;
    }
  }
  Spans spans;
  spans.Add(x, x + w);
  spans.Clip(0, size_.x);
  int row = y;
  const View* v = this;
  while (spans.n > 0) {
    if (!v->GetState(kSfVisible)) return;
    // At the top of each round the spans and row are in v's own coordinates, so v's size can clip
    // them directly.
    spans.Clip(0, v->size_.x);
    if (row < 0 || row >= v->size_.y) return;
    Group* g = v->owner_;
    if (!g) break;
    // From here the spans and row are in the owner's coordinates, the same ones the siblings'
    // origins use.
    spans.Shift(v->origin_.x);
    row += v->origin_.y;
    // Views in front of `v` (later in the owner's list) hide what is under them.
    const auto& order = g->order_;
    auto it = std::find(order.begin(), order.end(), v);
    if (it != order.end()) {
      for (++it; it != order.end() && spans.n > 0; ++it) {
        const View* front = *it;
        if (!front->GetState(kSfVisible)) continue;
        if (row < front->origin_.y || row >= front->origin_.y + front->size_.y) continue;
        spans.Cut(front->origin_.x, front->origin_.x + front->size_.x);
      }
    }
    v = g;
  }
  if (spans.n == 0) return;
  const Group* root = v->AsGroup();
  if (!root || !root->screen_) return;
  ScreenBuffer& screen = *root->screen_;
  // `v` is the root: its origin is the screen's origin.
  spans.Shift(v->origin_.x);
  row += v->origin_.y;
  if (row < 0 || row >= screen.Height()) return;
  int lo = 0, hi = screen.Width();
  // A redraw limited to an area narrows the writable columns further; rows outside it are left
  // alone.
  if (root->hasClip_) {
    if (row < root->clip_.a.y || row >= root->clip_.b.y) return;
    lo = std::max(lo, root->clip_.a.x);
    hi = std::min(hi, root->clip_.b.x);
  }
  spans.Clip(lo, hi);
  // Screen column sx shows cells[sx - screenX].
  int screenX = MakeGlobal({x, 0}).x;
  for (int i = 0; i < spans.n; ++i) {
    auto [a, b] = spans.s[static_cast<size_t>(i)];
    for (int sx = a; sx < b; ++sx) screen.At(sx, row) = cells[sx - screenX];
  }
}

// Rows lie w cells apart in the array, so the caller's w must be the full row length and not a
// clipped one.
void View::WriteBuf(int x, int y, int w, int h, const Cell* cells) {
  for (int r = 0; r < h; ++r) WriteRow(x, y + r, w, cells + static_cast<size_t>(r) * w);
}

void View::WriteLine(int x, int y, int w, int h, const DrawBuffer& buf) {
  // The buffer holds no more than kMaxWidth cells; a greater width would read past its end. The
  // same row is repeated h times.
  w = std::min(w, DrawBuffer::kMaxWidth);
  for (int r = 0; r < h; ++r) WriteRow(x, y + r, w, buf.Data());
}

void View::WriteChar(int x, int y, uint8_t ch, uint8_t color, int count) {
  DrawBuffer b;
  b.MoveChar(0, ch, MapColor(color), count);
  WriteRow(x, y, std::min(count, DrawBuffer::kMaxWidth), b.Data());
}

void View::WriteStr(int x, int y, std::string_view text, uint8_t color) {
  DrawBuffer b;
  int n = b.MoveStr(0, text, MapColor(color));
  WriteRow(x, y, n, b.Data());
}

// --- Colours -------------------------------------------------------------------

Palette View::GetPalette() const {
  return {};
}

// Turns a palette index into a screen attribute by looking it up in each palette up to the root.
// Indexes count from 1: colour 2 in a palette of 6, 7 becomes 7, and the next palette up is then
// read at its seventh entry. An index out of range or a zero entry gives kErrorAttribute.
uint8_t View::MapColor(uint8_t color) const {
  int c = color;
  for (const View* v = this; v; v = v->owner_) {
    Palette p = v->GetPalette();
    if (p.empty()) continue;
    if (c < 1 || c > static_cast<int>(p.size())) return kErrorAttribute;
    c = p[static_cast<size_t>(c - 1)];
    if (c == 0) return kErrorAttribute;
  }
  return static_cast<uint8_t>(c);
}

// Maps two colours packed in one value. A zero high byte means there is no second colour and stays
// zero, where MapColor could return the error attribute.
uint16_t View::GetColor(uint16_t colors) const {
  uint16_t lo = MapColor(static_cast<uint8_t>(colors & 0xFF));
  uint16_t hi = (colors >> 8) ? MapColor(static_cast<uint8_t>(colors >> 8)) : 0;
  return static_cast<uint16_t>(hi << 8 | lo);
}

// --- Cursor, state ---------------------------------------------------------------

void View::SetCursor(int x, int y) {
  cursor_ = {x, y};
}

// The flag is changed before anything is drawn, because drawing reads it. Without an owner, or
// when nothing changed, there is nobody to repaint or notify.
void View::SetState(uint16_t flag, bool enable) {
  uint16_t before = state_;
  if (enable)
    state_ |= flag;
  else
    state_ &= static_cast<uint16_t>(~flag);
  if (!owner_ || before == state_) return;
  if (flag & kSfVisible) {
    if (enable) {
      DrawView();
    } else {
      // The view is already marked hidden, so the owner's repaint shows what was behind it. A
      // hidden view must not remain current, so the owner picks again.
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
  // Brought to the front before it becomes current.
  if (options & kOfTopSelect) MakeFirst();
  owner_->SetCurrent(this);
}

void View::MakeFirst() {
  if (owner_) owner_->BringToFront(this);
}

// Focuses the owners from the outside in, then this view. It fails if an owner fails, or if the
// current sibling has kOfValidate and its Valid rejects losing the focus.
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
  // With no program to ask, commands count as enabled.
  Program* p = GetProgram();
  return p ? p->CommandEnabled(command) : true;
}

void View::EnableCommand(Command command) {
  if (Program* p = GetProgram()) p->EnableCommand(command);
}

void View::DisableCommand(Command command) {
  if (Program* p = GetProgram()) p->DisableCommand(command);
}

// Null when the root of the tree is not a Program, for example while the view has not been
// inserted; callers test for it.
Program* View::GetProgram() const {
  const View* v = this;
  while (v->owner_) v = v->owner_;
  return dynamic_cast<Program*>(const_cast<View*>(v));
}

// Returns the nearest modal view, starting with this one, or the root if none is modal.
View* View::TopView() const {
  View* v = const_cast<View*>(this);
  for (View* p = v; p; p = p->owner_) {
    if (p->GetState(kSfModal)) return p;
    v = p;
  }
  return v;
}

// Sends an event directly to receiver and returns what the handler left in infoPtr, normally the
// view that called ClearEvent. Null means nobody handled it or there was no receiver.
void* Message(View* receiver, uint16_t what, Command command, void* info) {
  if (!receiver) return nullptr;
  Event ev;
  ev.what = what;
  ev.message.command = command;
  ev.message.infoPtr = info;
  receiver->HandleEvent(ev);
  return ev.what == kEvNothing ? ev.message.infoPtr : nullptr;
}

}  // namespace ui
