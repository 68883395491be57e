/*
 * Runs a tree of views: passes events, state, data and resizing down to the children and runs
 * modal loops. order_ holds every child and drives drawing, dispatch and data layout, while owned_
 * holds just those the group must free, so a caller-owned view shown by ExecView is in the first
 * list alone. Screen pointer and clip rectangle are read from the root, so one Redraw limits
 * painting for the whole tree.
 */
#include "ui/core/group.h"

#include <algorithm>

#include "ui/core/program.h"

namespace ui {

Group::Group(const Rect& bounds) : View(bounds) {
  // The parent's DispatchTo drops whatever is not in this mask, so the group lets every type
  // through and leaves the filtering to its children's masks.
  eventMask = 0xFFFF;
}

Group::~Group() {
  DestroyChildren();
}

void Group::DestroyChildren() {
  // Front to back, the way windows leave the screen; no redraw while the
  // tree is being taken apart.
  current_ = nullptr;
  // Detach takes the view out of both lists before it is destroyed. A view the group does not own
  // comes back as an empty pointer and is merely unhooked.
  while (!order_.empty()) {
    View* v = order_.back();
    std::unique_ptr<View> owned = Detach(v);
    v->SetOwner(nullptr);
    owned.reset();
  }
}

Group* Group::Root() {
  Group* g = this;
  while (g->Owner()) g = g->Owner();
  return g;
}

ScreenBuffer* Group::Screen() const {
  return const_cast<Group*>(this)->Root()->screen_;
}

int Group::IndexOf(const View* view) const {
  auto it = std::find(order_.begin(), order_.end(), view);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void Group::InsertView(View* view, View* behind, std::unique_ptr<View> owned, bool select) {
  // Centring replaces the view's own origin: a 31 wide view in an 80 wide group gets x = (80 - 31)
  // / 2 = 24.
  if (view->options & kOfCenterX) {
    int x = (Size().x - view->Size().x) / 2;
    view->SetBounds({x, view->Origin().y, x + view->Size().x, view->Origin().y + view->Size().y});
  }
  if (view->options & kOfCenterY) {
    int y = (Size().y - view->Size().y) / 2;
    view->SetBounds({view->Origin().x, y, view->Origin().x + view->Size().x, y + view->Size().y});
  }
  view->SetOwner(this);
  if (owned) owned_.push_back(std::move(owned));
  // Inserting at the index of `behind` pushes that view one place forward: [A, B] with B as
  // `behind` becomes [A, view, B]. A null or foreign `behind` puts the view in front.
  int at = behind ? IndexOf(behind) : -1;
  if (at < 0)
    order_.push_back(view);
  else
    order_.insert(order_.begin() + at, view);
  if (GetState(kSfActive) && !view->GetState(kSfActive)) view->SetState(kSfActive, true);
  if (view->GetState(kSfVisible)) {
    view->DrawView();
    // Picks the frontmost eligible child, so a view inserted behind another eligible one does not
    // become current.
    if (select && (view->options & kOfSelectable) && !view->GetState(kSfDisabled)) ResetCurrent();
  }
}

View* Group::Insert(std::unique_ptr<View> view) {
  if (!view) return nullptr;
  View* p = view.get();
  InsertView(p, nullptr, std::move(view));
  return p;
}

View* Group::InsertBefore(std::unique_ptr<View> view, View* target) {
  if (!view) return nullptr;
  View* p = view.get();
  // Behind `target`; with no target behind everything.
  InsertView(p, target ? target : First(), std::move(view));
  return p;
}

// Also returns null for a child the group does not own, so null does not prove that nothing was
// taken out.
std::unique_ptr<View> Group::Detach(View* view) {
  int i = IndexOf(view);
  if (i < 0) return nullptr;
  order_.erase(order_.begin() + i);
  std::unique_ptr<View> result;
  for (auto it = owned_.begin(); it != owned_.end(); ++it) {
    if (it->get() == view) {
      result = std::move(*it);
      owned_.erase(it);
      break;
    }
  }
  if (current_ == view) current_ = nullptr;
  return result;
}

std::unique_ptr<View> Group::Remove(View* view) {
  if (IndexOf(view) < 0) return nullptr;
  bool visible = view->GetState(kSfVisible);
  // Taken while the owner link still exists, as the absolute position depends on it.
  Rect where = view->GetScreenBounds();
  bool wasCurrent = current_ == view;
  if (wasCurrent) {
    if (view->GetState(kSfFocused)) view->SetState(kSfFocused, false);
    view->SetState(kSfSelected, false);
    current_ = nullptr;
  }
  std::unique_ptr<View> owned = Detach(view);
  view->SetOwner(nullptr);
  if (visible) Redraw(where);
  if (wasCurrent) ResetCurrent();
  return owned;
}

void Group::Delete(View* view) {
  std::unique_ptr<View> owned = Remove(view);
  if (owned) Discard(std::move(owned));
}

// Without a program the parameter is the last owner, and the view dies as this call ends.
void Group::Discard(std::unique_ptr<View> view) {
  // The view may be the one whose handler is still on the stack: the
  // application frees it before fetching the next event.
  if (Program* p = GetProgram()) p->discarded_.push_back(std::move(view));
}

// The old view loses focus before selection; the new one is selected first and focused only while
// this group has the focus itself.
void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  if (old) {
    if (old->GetState(kSfFocused)) old->SetState(kSfFocused, false);
    old->SetState(kSfSelected, false);
  }
  current_ = view;
  if (view) {
    view->SetState(kSfSelected, true);
    if (GetState(kSfFocused)) view->SetState(kSfFocused, true);
  }
}

void Group::ResetCurrent() {
  View* v = FirstThat([](View* c) {
    return c->GetState(kSfVisible) && (c->options & kOfSelectable) && !c->GetState(kSfDisabled);
  });
  SetCurrent(v);
}

bool Group::SelectNext(bool forward) {
  int n = static_cast<int>(order_.size());
  if (n == 0) return false;
  // With no current child the start lies just outside the list, so the first step lands on index 0
  // going forward or n - 1 going back.
  int start = current_ ? IndexOf(current_) : (forward ? -1 : n);
  for (int i = 1; i <= n; ++i) {
    // Adding n keeps the index from being negative: one step back from index 0 of 3 gives -1 % 3 =
    // -1, then (-1 + 3) % 3 = 2.
    int idx = ((start + (forward ? i : -i)) % n + n) % n;
    View* v = order_[static_cast<size_t>(idx)];
    if (v == current_) return false;
    if (v->GetState(kSfVisible) && (v->options & kOfSelectable) && !v->GetState(kSfDisabled)) {
      return v->Focus();
    }
  }
  return false;
}

void Group::PutInFrontOf(View* view, View* target) {
  if (view == target || IndexOf(view) < 0) return;
  order_.erase(order_.begin() + IndexOf(view));
  // Looked up after the erase, which may have shifted the target: moving A in front of B in [A, B,
  // C] leaves [B, C], at = 1, and gives [B, A, C].
  int at = target ? IndexOf(target) + 1 : 0;
  if (at < 0) at = 0;
  order_.insert(order_.begin() + at, view);
  if (view->GetState(kSfVisible)) Redraw(view->GetScreenBounds());
}

void Group::BringToFront(View* view) {
  if (IndexOf(view) < 0 || order_.back() == view) return;
  order_.erase(order_.begin() + IndexOf(view));
  order_.push_back(view);
  // Moving forward uncovers nothing, so painting the view itself is enough.
  view->DrawView();
}

void Group::DispatchTo(View* child, Event& ev) {
  if (!child) return;
  // Broadcasts still reach a disabled child.
  if (child->GetState(kSfDisabled) && (ev.what & (kEvMouse | kEvKeyDown | kEvCommand))) return;
  if (ev.what & child->eventMask) child->HandleEvent(ev);
}

void Group::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.what == kEvNothing) return;
  if (ev.what & (kEvKeyDown | kEvCommand)) {
    // A copy: handlers may insert or remove views.
    std::vector<View*> children = order_;
    phase_ = Phase::PreProcess;
    for (View* v : children) {
      if (ev.what == kEvNothing) break;
      if (v->options & kOfPreProcess) DispatchTo(v, ev);
    }
    phase_ = Phase::Focused;
    if (ev.what != kEvNothing && current_) DispatchTo(current_, ev);
    phase_ = Phase::PostProcess;
    for (View* v : children) {
      if (ev.what == kEvNothing) break;
      // An earlier handler may have removed this view, so the copy is checked against the live
      // list.
      if ((v->options & kOfPostProcess) && IndexOf(v) >= 0) DispatchTo(v, ev);
    }
    phase_ = Phase::Focused;
  } else if (ev.what & kEvMouse) {
    phase_ = Phase::Focused;
    View* target = FirstThat([&](View* v) { return v->ContainsMouse(ev); });
    // If the frontmost hit is disabled or masks the event out, the views behind it do not get it
    // either.
    DispatchTo(target, ev);
  } else if (ev.what & kEvBroadcast) {
    std::vector<View*> children = order_;
    for (auto it = children.rbegin(); it != children.rend() && ev.what != kEvNothing; ++it)
      if (IndexOf(*it) >= 0) DispatchTo(*it, ev);
  }
}

// Paints back to front, so that views in front overwrite those behind. Under a clip, children that
// miss it are skipped.
void Group::Draw() {
  Group* root = Root();
  for (View* v : order_) {
    if (!v->GetState(kSfVisible)) continue;
    if (root->hasClip_ && v->GetScreenBounds().Intersect(root->clip_).Empty()) continue;
    v->Draw();
  }
}

void Group::Redraw(const Rect& screenRect) {
  Group* root = Root();
  if (!root->screen_) return;
  Rect saved = root->clip_;
  bool had = root->hasClip_;
  // A nested call narrows the clip instead of replacing it: columns 0..40 with a request for
  // 30..60 leave 30..40.
  root->clip_ = had ? saved.Intersect(screenRect) : screenRect;
  root->hasClip_ = true;
  if (!root->clip_.Empty() && Exposed()) Draw();
  root->clip_ = saved;
  root->hasClip_ = had;
}

// Active and dragging go to every child, while focus follows the current child alone.
void Group::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kSfActive | kSfDragging)) {
    for (View* v : order_) v->SetState(flag & (kSfActive | kSfDragging), enable);
  }
  if ((flag & kSfFocused) && current_) current_->SetState(kSfFocused, enable);
}

// Giving up the focus concerns only the current child, and only if it has kOfValidate; other
// commands need the consent of every child.
bool Group::Valid(Command command) {
  if (command == CmdReleasedFocus)
    return !current_ || !(current_->options & kOfValidate) || current_->Valid(command);
  std::vector<View*> children = order_;
  for (View* v : children)
    if (!v->Valid(command)) return false;
  return true;
}

size_t Group::DataSize() const {
  size_t n = 0;
  for (View* v : order_) n += v->DataSize();
  return n;
}

// Children write one after another: sizes 2 and 4 land at offsets 0 and 2. Changing the z-order
// therefore changes the record layout.
void Group::GetData(void* record) {
  auto* p = static_cast<uint8_t*>(record);
  for (View* v : order_) {
    v->GetData(p);
    p += v->DataSize();
  }
}

void Group::SetData(const void* record) {
  const auto* p = static_cast<const uint8_t*>(record);
  for (View* v : order_) {
    v->SetData(p);
    p += v->DataSize();
  }
}

uint16_t Group::GetHelpCtx() const {
  uint16_t h = current_ ? current_->GetHelpCtx() : kHcNoContext;
  return h != kHcNoContext ? h : View::GetHelpCtx();
}

void Group::ChangeBounds(const Rect& bounds) {
  Point delta = Point{bounds.Width(), bounds.Height()} - Size();
  SetBounds(bounds);
  // Children are placed relative to this group, so a pure move asks nothing of them.
  if (delta == Point{0, 0}) return;
  for (View* v : order_) {
    Rect r;
    v->CalcBounds(r, delta);
    v->ChangeBounds(r);
  }
}

// An endState_ of 0 means keep running. When Valid refuses the command, the outer loop clears it
// and carries on. A stopping program leaves with CmdCancel, without handling the event just
// fetched or asking Valid.
Command Group::Execute() {
  Program* program = GetProgram();
  do {
    endState_ = 0;
    do {
      Event ev;
      GetEvent(ev);
      if (program && program->Stopping()) {
        endState_ = CmdCancel;
        break;
      }
      HandleEvent(ev);
      if (program && ev.what == kEvKeyDown && ev.key.key == Key::Paste) program->TypePaste(ev);
    } while (endState_ == 0);
  } while (!(program && program->Stopping()) && !Valid(endState_));
  return endState_;
}

void Group::EndModal(Command command) {
  if (GetState(kSfModal))
    endState_ = command;
  else
    View::EndModal(command);
}

Command Group::ExecView(View& view) {
  Program* program = GetProgram();
  CommandSet saved = program ? program->GetCommands() : CommandSet{};
  View* saveCurrent = current_;
  bool borrowed = view.Owner() == nullptr;
  view.SetState(kSfModal, true);
  if (borrowed) InsertView(&view, nullptr, nullptr, false);
  // The view behind keeps its selection (a window stays the selected one
  // under a dialog or an open menu); it only gives up the focus.
  if (saveCurrent && saveCurrent != &view && saveCurrent->GetState(kSfFocused))
    saveCurrent->SetState(kSfFocused, false);
  // Set directly, because SetCurrent would deselect the view behind; the insertion above skips
  // selecting for the same reason.
  current_ = &view;
  view.SetState(kSfSelected, true);
  if (GetState(kSfFocused)) view.SetState(kSfFocused, true);
  if (program) program->PushModal(&view);

  Command result = view.Execute();

  if (program) program->PopModal();
  if (view.GetState(kSfFocused)) view.SetState(kSfFocused, false);
  view.SetState(kSfSelected, false);
  view.SetState(kSfModal, false);
  // The loop may have closed the earlier current view, so it is restored only if still a child.
  // Doing this before Remove keeps Remove from choosing a new current view.
  current_ =
      (saveCurrent && IndexOf(saveCurrent) >= 0 && saveCurrent != &view) ? saveCurrent : nullptr;
  if (borrowed) Remove(&view);
  if (current_ && GetState(kSfFocused)) current_->SetState(kSfFocused, true);
  if (!current_) ResetCurrent();
  // Undoes changes made to the enabled commands during the loop.
  if (program) program->SetCommands(saved);
  return result;
}

}  // namespace ui
