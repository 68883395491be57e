#pragma once
// View: a rectangle of the screen that draws itself and reacts to events.
//
// Protocol, step by step:
//  1. Geometry. A view's bounds are relative to its owner (a Group). Origin()
//     and Size() give them; Locate() moves or resizes and redraws what was
//     under the old and new place. ChangeBounds() is the override point for
//     views that lay out children.
//  2. Events. The owner calls HandleEvent() for the kinds in eventMask. A view
//     that consumes an event calls ClearEvent(); what it leaves travels on
//     (to post-process views, then to the owner's owner, then the
//     application). Keyboard and command events go to the focused chain,
//     mouse events to the topmost view under the mouse, broadcasts to every
//     view. Views that track the mouse loop on MouseEvent() until the button
//     is released.
//  3. Drawing. Draw() paints the whole view with WriteLine/WriteBuf/WriteChar/
//     WriteStr; the framework clips every write to the parts of the view that
//     are visible (inside every owner, not covered by a view in front). Call
//     DrawView() after a change; it draws only when the view is exposed.
//     Colours are numbers of the view's own table (GetPalette()), mapped up
//     the owner chain by MapColor()/GetColor().
//  4. State. SetState() changes one of the StateFlag bits (visible, selected,
//     focused, active, dragging, disabled, modal ...); overrides call the base
//     and then react (redraw, enable commands, broadcast focus changes).
//  5. Validation. Valid(command) asks whether the view agrees to `command`
//     (CmdValid right after construction, CmdQuit/CmdClose before going away,
//     CmdOK before a dialog accepts). The default agrees.
//  6. Data. DataSize()/GetData()/SetData() move the view's value to and from a
//     raw record (see pstring.h); a group concatenates its children's data in
//     insertion order. The default carries no data.
//
// Ownership: a Group owns the views inserted into it (std::unique_ptr). A view
// never deletes itself; Group::Delete() takes it off the screen at once and
// destroys it before the application fetches its next event at the outer loop.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/screen/commands.h"
#include "ui/screen/draw_buffer.h"
#include "ui/screen/event.h"
#include "ui/screen/geometry.h"
#include "ui/screen/palette.h"
#include "ui/screen/screen_buffer.h"

namespace ui {

class Group;
class Program;

enum StateFlag : uint16_t {
  kSfVisible = 0x0001,
  kSfCursorVis = 0x0002,
  kSfCursorIns = 0x0004,  // block cursor (insert/overwrite indication)
  kSfShadow = 0x0008,
  kSfActive = 0x0010,  // inside the active window
  kSfSelected = 0x0020,
  kSfFocused = 0x0040,
  kSfDragging = 0x0080,
  kSfDisabled = 0x0100,
  kSfModal = 0x0200,
  kSfDefault = 0x0400,
  kSfExposed = 0x0800,  // inserted into a group that is on screen
};

enum OptionFlag : uint16_t {
  kOfSelectable = 0x0001,
  kOfTopSelect = 0x0002,   // selecting brings it in front of its siblings (windows)
  kOfFirstClick = 0x0004,  // the click that selects it is also handled by it
  kOfFramed = 0x0008,
  kOfPreProcess = 0x0010,
  kOfPostProcess = 0x0020,
  kOfBuffered = 0x0040,
  kOfTileable = 0x0080,
  kOfCenterX = 0x0100,
  kOfCenterY = 0x0200,
  kOfCentered = 0x0300,  // 768: centred both ways on insertion
  kOfValidate = 0x0400,  // asked Valid(CmdReleasedFocus) before losing the focus
};

// How a view follows when its owner is resized.
enum GrowMode : uint8_t {
  kGfGrowLoX = 0x01,
  kGfGrowLoY = 0x02,
  kGfGrowHiX = 0x04,
  kGfGrowHiY = 0x08,
  kGfGrowAll = 0x0F,
  kGfGrowRel = 0x10,
};

// What DragView may do.
enum DragMode : uint8_t {
  kDmDragMove = 0x01,
  kDmDragGrow = 0x02,
  kDmLimitLoX = 0x10,
  kDmLimitLoY = 0x20,
  kDmLimitHiX = 0x40,
  kDmLimitHiY = 0x80,
  kDmLimitAll = 0xF0,
};

// Event phase of the owner while it dispatches a focused event.
enum class Phase : uint8_t { Focused, PreProcess, PostProcess };

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- Geometry -----------------------------------------------------------
  Point Origin() const { return origin_; }
  Point Size() const { return size_; }
  Rect GetBounds() const { return {origin_, origin_ + size_}; }
  Rect GetExtent() const { return {0, 0, size_.x, size_.y}; }
  // Bounds in absolute screen cells.
  Rect GetScreenBounds() const;
  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool MouseInView(Point global) const;
  bool ContainsMouse(const Event& ev) const;

  // Moves/resizes (clamped by SizeLimits) and redraws what changed.
  void Locate(Rect bounds);
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  // Sets the bounds without any redraw (used before insertion).
  void SetBounds(const Rect& bounds);
  // Override point for views that lay out children; the default SetBounds.
  virtual void ChangeBounds(const Rect& bounds);
  // Smallest and largest size; the default 0x0 to the owner's size.
  virtual void SizeLimits(Point& min, Point& max) const;
  // New bounds after the owner changed size by `delta`, following growMode.
  virtual void CalcBounds(Rect& bounds, Point delta) const;

  // Lets the user move (kDmDragMove) or resize (kDmDragGrow) the view with the
  // mouse (ev is the mouse-down) or, for a key or command event, with the
  // keyboard: arrows move, Shift+arrows resize, Enter accepts, Esc restores.
  void DragView(Event& ev, uint8_t mode, Rect limits, Point minSize, Point maxSize);

  // --- Events -------------------------------------------------------------
  virtual void HandleEvent(Event& ev);
  // Marks `ev` handled by this view (infoPtr names the handler).
  void ClearEvent(Event& ev);
  // Next event from the application (nothing when there is no application).
  virtual void GetEvent(Event& ev);
  // Posts `ev` to be fetched next by the application.
  virtual void PutEvent(const Event& ev);
  // Fetches events until one of `mask` arrives (true) or the mouse button is
  // released (false). Used to follow a held mouse button.
  bool MouseEvent(Event& ev, uint16_t mask);
  // Runs this view as a modal loop; views that are not groups return CmdCancel.
  virtual Command Execute();
  // Ends the innermost modal loop this view is part of with `command`.
  virtual void EndModal(Command command);

  // --- Drawing ------------------------------------------------------------
  virtual void Draw();
  // Draws when exposed and updates the cursor.
  void DrawView();
  // True when some part of the view can show on the screen.
  bool Exposed() const;

  void WriteBuf(int x, int y, int w, int h, const Cell* cells);
  void WriteLine(int x, int y, int w, int h, const DrawBuffer& buf);
  // `color` is a colour number of this view's table.
  void WriteChar(int x, int y, uint8_t ch, uint8_t color, int count);
  void WriteStr(int x, int y, std::string_view text, uint8_t color);

  // --- Colours ------------------------------------------------------------
  virtual Palette GetPalette() const;
  // Colour number of this view's table -> PC attribute byte.
  uint8_t MapColor(uint8_t color) const;
  // Two colour numbers (low byte, high byte) mapped at once, for MoveCStr.
  uint16_t GetColor(uint16_t colors) const;

  // --- Cursor -------------------------------------------------------------
  void SetCursor(int x, int y);
  Point Cursor() const { return cursor_; }
  void ShowCursor() { SetState(kSfCursorVis, true); }
  void HideCursor() { SetState(kSfCursorVis, false); }
  void NormalCursor() { SetState(kSfCursorIns, false); }
  void BlockCursor() { SetState(kSfCursorIns, true); }

  // --- State --------------------------------------------------------------
  uint16_t State() const { return state_; }
  bool GetState(uint16_t flags) const { return (state_ & flags) == flags; }
  virtual void SetState(uint16_t flag, bool enable);
  void Show();
  void Hide();
  // Makes this view the current one of its owner (if selectable).
  void Select();
  // Brings the view in front of its siblings.
  void MakeFirst();
  bool Focus();

  // --- Validation, data, help ----------------------------------------------
  virtual bool Valid(Command command);
  virtual size_t DataSize() const;
  virtual void GetData(void* record);
  virtual void SetData(const void* record);
  virtual uint16_t GetHelpCtx() const;

  // --- Commands (through the application; all enabled without one) -------
  bool CommandEnabled(Command command) const;
  void EnableCommand(Command command);
  void DisableCommand(Command command);

  // --- Tree ---------------------------------------------------------------
  Group* Owner() const { return owner_; }
  // The application at the root of the tree, or nullptr.
  Program* GetProgram() const;
  // The innermost owner that runs a modal loop (or the application).
  View* TopView() const;

  // Public settings, as classic text-mode views expose them.
  uint16_t options = 0;
  uint16_t eventMask = kEvMouseDown | kEvKeyDown | kEvCommand | kEvBroadcast;
  uint8_t growMode = 0;
  uint8_t dragMode = kDmLimitLoY;
  uint16_t helpCtx = kHcNoContext;

 protected:
  // For Group: state changes of children and ownership.
  friend class Group;
  void SetOwner(Group* owner) { owner_ = owner; }
  // This view as a group (cheaper than a cast on every write).
  virtual const Group* AsGroup() const { return nullptr; }

 private:
  // DragView's two ways, with the bounds it was given.
  struct DragBounds;
  // Moves the view to p with size s, both clamped as the bounds ask.
  void PlaceDragged(const DragBounds& bounds, Point p, Point s);
  void DragByMouse(Event& ev, const DragBounds& bounds);
  void DragByKeys(Event& ev, const DragBounds& bounds);
  // Writes `cells` to row y from column x, clipped and occlusion-checked.
  void WriteRow(int x, int y, int w, const Cell* cells);
  void DrawUnderRect(const Rect& screenRect);
  void ResetCursor();

  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  Point cursor_;
  uint16_t state_ = kSfVisible;
};

// Sends `receiver` an event of kind `what` (kEvCommand or kEvBroadcast) with
// `command` and `info`; returns the handler's infoPtr when it was handled
// (the handling view unless it set another), else nullptr.
void* Message(View* receiver, uint16_t what, Command command, void* info = nullptr);

}  // namespace ui
