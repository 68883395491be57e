#pragma once
// Group: a view made of views. It owns its children, keeps them in one list
// that is both the insertion order (Tab order, data order) and the z-order
// (later = in front), and has at most one current (selected) child.
//
// Event dispatch:
//  - keyboard and command events: children with kOfPreProcess, then the
//    current child, then children with kOfPostProcess (phase() tells which);
//    the first to clear the event ends the walk.
//  - mouse events: the frontmost visible child under the mouse.
//  - broadcasts: every child, front to back, until one clears it.
// A view with kOfTopSelect (windows) moves in front when selected, which
// changes the z-order but is what the user expects of windows; dialog
// controls never do.
//
// Modal loops: Execute() fetches and handles events until EndModal(command)
// and then returns that command; ExecView(view) runs any view so, inserting
// it for the time of the loop when it has no owner (ownership stays with the
// caller).

#include <memory>
#include <vector>

#include "ui/core/view.h"

namespace ui {

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Takes ownership and puts `view` in front of all children (centring it
  // when its options ask for it); selects it when it is selectable and
  // visible. Returns the view.
  View* Insert(std::unique_ptr<View> view);
  template <class T>
  T* Insert(std::unique_ptr<T> view) {
    T* p = view.get();
    Insert(std::unique_ptr<View>(std::move(view)));
    return p;
  }
  // Puts `view` directly behind `target` (nullptr: behind all children).
  View* InsertBefore(std::unique_ptr<View> view, View* target);
  // Takes `view` out and gives it back to the caller (nullptr if not a child).
  std::unique_ptr<View> Remove(View* view);
  // Takes `view` out and destroys it before the application's outer loop
  // fetches its next event (the view's own handler may still be running).
  void Delete(View* view);

  const std::vector<View*>& Children() const { return order_; }
  // Children from back to front.
  View* First() const { return order_.empty() ? nullptr : order_.front(); }
  View* Last() const { return order_.empty() ? nullptr : order_.back(); }
  int IndexOf(const View* view) const;

  View* Current() const { return current_; }
  void SetCurrent(View* view);
  // Selects the next (forward) or previous selectable, visible child in
  // insertion order, wrapping. Returns false when there is none.
  bool SelectNext(bool forward);
  // Moves `view` directly in front of `target` in the z-order (nullptr: to
  // the very back) and redraws what changed.
  void PutInFrontOf(View* view, View* target);
  void BringToFront(View* view);

  // First child (front to back) for which `pred` holds.
  template <class Pred>
  View* FirstThat(Pred pred) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
      if (pred(*it)) return *it;
    return nullptr;
  }

  Phase phase() const { return phase_; }

  void HandleEvent(Event& ev) override;
  void Draw() override;
  void SetState(uint16_t flag, bool enable) override;
  bool Valid(Command command) override;
  size_t DataSize() const override;
  void GetData(void* record) override;
  void SetData(const void* record) override;
  uint16_t GetHelpCtx() const override;
  void ChangeBounds(const Rect& bounds) override;

  Command Execute() override;
  void EndModal(Command command) override;
  virtual Command ExecView(View& view);
  Command EndState() const { return endState_; }

  // Redraws every child that reaches into `screenRect` (absolute), and this
  // group's own background there; used after a child moved or went away.
  void Redraw(const Rect& screenRect);

 protected:
  // Screen the whole tree paints into; set on the root (the application).
  void SetScreen(ScreenBuffer* screen) { screen_ = screen; }
  ScreenBuffer* Screen() const;
  // Gives a removed view to the application for destruction after the event.
  virtual void Discard(std::unique_ptr<View> view);

  // Takes `view` out of the lists without redrawing; returns its ownership
  // when this group had it.
  std::unique_ptr<View> Detach(View* view);
  // Destroys all children, front to back, without redrawing.
  void DestroyChildren();

  Command endState_ = 0;

  const Group* AsGroup() const override { return this; }

 private:
  friend class View;
  void DispatchTo(View* child, Event& ev);
  // Inserts without taking ownership (ExecView of a caller-owned view).
  void InsertView(View* view, View* behind, std::unique_ptr<View> owned, bool select = true);
  // After the current child went away or hid: selects the frontmost
  // selectable, visible child.
  void ResetCurrent();
  Group* Root();

  std::vector<std::unique_ptr<View>> owned_;
  std::vector<View*> order_;  // insertion order == back-to-front z-order
  View* current_ = nullptr;
  Phase phase_ = Phase::Focused;
  ScreenBuffer* screen_ = nullptr;
  // Clip rectangle (absolute) applied to all writes of the tree while Redraw runs.
  Rect clip_{-100000, -100000, 100000, 100000};
  bool hasClip_ = false;
};

}  // namespace ui
