/*
 * Drives the application: it feeds events to the views and shows what they paint. GetEvent leads
 * to NextEvent, which takes posted events first and otherwise has PollRaw idle, present the buffer
 * and wait for the backend. Nested loops that fetch through GetEvent share this path, so
 * stopping_, once set by a signal or a closed backend, ends the fetching at every depth. Command
 * changes only set commandsChanged_ and are broadcast together by the next Idle. Painting goes to
 * screen_ and reaches the device at the next Flush.
 */
#include "ui/core/program.h"

#include <algorithm>

namespace ui {
namespace {

// Window commands stay off until a window is selected and enables them.
CommandSet InitialCommands() {
  CommandSet s = CommandSet::All();
  s -= CommandSet{CmdZoom, CmdClose, CmdResize, CmdNext, CmdPrev};
  return s;
}

}  // namespace

// The Group base is initialised before the members, so backend is still filled when its size is
// read and is moved from only afterwards.
Program::Program(std::unique_ptr<Backend> backend)
    : Group(Rect(0, 0, backend->Size().x, backend->Size().y)),
      backend_(std::move(backend)),
      commands_(InitialCommands()) {
  screen_.Resize(Size().x, Size().y);
  SetScreen(&screen_);
  SetState(kSfSelected | kSfFocused | kSfActive, true);
}

Program::~Program() {
  // Children go while this is still a Program, so their destructors may
  // reach the application (commands, desktop).
  discarded_.clear();
  DestroyChildren();
  // These pointers only borrow children that the group owned and has just destroyed.
  desktop_ = nullptr;
  menuBar_ = nullptr;
  statusLine_ = nullptr;
}

void Program::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  Rect r = GetExtent();
  // On an 80 by 25 screen the desktop gets rows 1 to 23, the status line row 24 and the menu bar
  // row 0. A hook may return nullptr; the pointer then stays null, which is why later code tests
  // it.
  if (auto d = BuildDesktop({r.a.x, r.a.y + 1, r.b.x, r.b.y - 1})) {
    d->growMode = kGfGrowHiX | kGfGrowHiY;
    desktop_ = Insert(std::move(d));
  }
  if (auto s = BuildStatusLine({r.a.x, r.b.y - 1, r.b.x, r.b.y})) {
    // Top and bottom edge both follow the bottom of the screen, so the line keeps its height of
    // one row.
    s->growMode = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
    statusLine_ = Insert(std::move(s));
  }
  if (auto m = BuildMenuBar({r.a.x, r.a.y, r.b.x, r.a.y + 1})) {
    m->growMode = kGfGrowHiX;
    menuBar_ = Insert(std::move(m));
  }
  Redraw();
}

std::unique_ptr<Desktop> Program::BuildDesktop(const Rect& extent) {
  return std::make_unique<Desktop>(extent);
}

std::unique_ptr<MenuBar> Program::BuildMenuBar(const Rect& extent) {
  return std::make_unique<MenuBar>(extent, Menu{});
}

std::unique_ptr<StatusLine> Program::BuildStatusLine(const Rect& extent) {
  return std::make_unique<StatusLine>(extent, std::vector<StatusDef>{StatusDef{}});
}

Palette Program::AppPalette() const {
  return StandardAppPalette(backend_->Kind());
}

Palette Program::GetPalette() const {
  return AppPalette();
}

void Program::ReportOutOfMemory() {
  backend_->Beep();
}

void Program::Run() {
  Initialize();
  Execute();
}

Command Program::Execute() {
  SetState(kSfModal, true);
  Command result = Group::Execute();
  SetState(kSfModal, false);
  return result;
}

// Only quitting asks the children; other commands pass without a veto.
bool Program::Valid(Command command) {
  if (command == CmdQuit) return Group::Valid(command);
  return true;
}

// --- Events ------------------------------------------------------------------

void Program::GetEvent(Event& ev) {
  NextEvent(ev);
}

void Program::PutEvent(const Event& ev) {
  pending_.push_back(ev);
}

// Works byte by byte and drops control characters: "ab", a tab, "c", a line end and "d" arrive as
// a, b, c. The cast to uint8_t keeps bytes above 0x7F from turning negative and failing the test
// against 0x20.
void Program::TypePaste(const Event& paste) {
  if (!paste.paste) return;
  for (char c : *paste.paste) {
    const auto ch = static_cast<uint8_t>(c);
    if (ch == '\r' || ch == '\n') break;
    if (ch >= 0x20) PutEvent(Event::Key(KeyEvent{Key::Char, ch, kNoMod}));
  }
}

void Program::NextEvent(Event& ev) {
  // Views deleted while an event was handled go now, but only at the outer
  // loop: a nested loop may run inside a handler of the very view.
  if (modal_.empty()) discarded_.clear();
  ev = Event{};
  // Comes before the queue, so posted events are no longer delivered once the program is stopping.
  if (SafePoint()) return;
  if (!pending_.empty()) {
    ev = pending_.front();
    pending_.pop_front();
  } else {
    // PollRaw also returns false after a resize or a wait without result, and then the loop polls
    // again. A closed backend sets stopping_, which makes SafePoint end the loop.
    while (!SafePoint() && !PollRaw(ev)) {
    }
    if (stopping_) {
      ev = Event{};
      return;
    }
  }
  // Posted events pass through here as well, not just those from the backend.
  if (statusLine_ && (ev.what & (kEvKeyDown | kEvMouseDown))) statusLine_->Translate(ev);
}

bool Program::PollRaw(Event& ev) {
  // While a button is held, every pass checks whether a repeat is due, also
  // when the backend only moved its clock.
  auto autoDue = [&] {
    int64_t now = backend_->NowMs();
    if (!heldButtons_ || now < nextAutoMs_) return false;
    ev = Event{};
    ev.what = kEvMouseAuto;
    ev.mouse.where = lastMouse_;
    ev.mouse.buttons = heldButtons_;
    // Counted from now and not from the time it was due, so delays do not pile up repeats: one due
    // at 1000 but seen at 1120 gives a single event and the next at 1170.
    nextAutoMs_ = now + kAutoRepeatMs;
    return true;
  };
  // Polls without waiting first, so the idle step and Flush are skipped while input is queued up.
  std::optional<Event> raw = backend_->Poll(0);
  if (!raw) {
    if (autoDue()) return true;
    Idle();
    Flush();
    if (backend_->Closed()) {
      stopping_ = true;
      return false;
    }
    // With a button held the wait is cut to the time left until the next repeat: due at 1050, now
    // 1030, gives 20. The max avoids a negative value when it is already overdue.
    int timeout = -1;
    if (heldButtons_)
      timeout = static_cast<int>(std::max<int64_t>(0, nextAutoMs_ - backend_->NowMs()));
    raw = backend_->Poll(timeout);
    if (!raw) {
      if (backend_->Closed()) {
        stopping_ = true;
        return false;
      }
      return autoDue();
    }
  }
  if (raw->what == kEvResize) {
    // A resize is used up here and does not reach the views as an event.
    Resize(backend_->Size());
    return false;
  }
  ev = *raw;
  if (ev.what & kEvMouse) TranslateMouse(ev);
  return true;
}

bool Program::SafePoint() {
  if (!stopping_ && stopSignal_ == 0) {
    if (int signal = backend_->PendingSignal()) {
      // Recorded before the hook runs, so a SafePoint call inside OnStopSignal does not start it
      // again. stopping_ follows after the hook, which can thus still run code that checks
      // Stopping().
      stopSignal_ = signal;
      OnStopSignal(signal);
      stopping_ = true;
    }
  }
  return stopping_;
}

void Program::OnStopSignal(int) {}

void Program::TranslateMouse(Event& ev) {
  int64_t now = backend_->NowMs();
  ui::MouseEvent& m = ev.mouse;
  switch (ev.what) {
    case kEvMouseDown: {
      // Presses at 1000 and 1300 on one cell with the same buttons are 300 ms apart and make a
      // double click. The time is then set far back, so a third press at 1500 counts as a first
      // one.
      bool twice = now - lastDownMs_ <= kDoubleClickMs && m.where == lastDownWhere_ &&
                   m.buttons == lastDownButtons_;
      m.doubleClick = twice;
      // A third press starts counting again.
      lastDownMs_ = twice ? -100000 : now;
      lastDownWhere_ = m.where;
      lastDownButtons_ = m.buttons;
      heldButtons_ |= m.buttons;
      nextAutoMs_ = now + kAutoDelayMs;
      break;
    }
    case kEvMouseUp:
      // A release that names no button clears them all; otherwise only the named ones go, so 3
      // held and 1 released leaves 2.
      heldButtons_ = m.buttons ? static_cast<uint8_t>(heldButtons_ & ~m.buttons) : 0;
      break;
    case kEvMouseMove:
      // Fills in the held buttons when the backend reports a move without them; the menus rely on
      // this to recognise dragging.
      if (m.buttons == 0) m.buttons = heldButtons_;
      break;
    default:
      break;
  }
  lastMouse_ = m.where;
}

void Program::Idle() {
  if (statusLine_) statusLine_->Update();
  if (commandsChanged_) {
    // Cleared before the broadcast, so a command changed by a handler of this message is announced
    // in the next idle step instead of being lost.
    commandsChanged_ = false;
    Message(this, kEvBroadcast, CmdCommandSetChanged, nullptr);
  }
}

void Program::HandleEvent(Event& ev) {
  HandleCommand(ev);
}

void Program::HandleCommand(Event& ev) {
  if (ev.what == kEvKeyDown && ev.key.key == Key::Char && ev.key.mods == kAlt && ev.key.ch >= '1' &&
      ev.key.ch <= '9' && desktop_) {
    Event msg;
    msg.what = kEvBroadcast;
    msg.message.command = CmdSelectWindowNum;
    msg.message.infoLong = ev.key.ch - '0';
    desktop_->HandleEvent(msg);
    // A window that took the number has cleared the message. If none did, the key goes on to the
    // normal dispatch.
    if (msg.what == kEvNothing) {
      ClearEvent(ev);
      return;
    }
  }
  Group::HandleEvent(ev);
  if (ev.what == kEvCommand && ev.message.command == CmdQuit) {
    EndModal(CmdQuit);
    ClearEvent(ev);
  }
}

// --- Views ---------------------------------------------------------------------

Command Program::ExecView(View& view) {
  if (desktop_) return desktop_->ExecView(view);
  return Group::ExecView(view);
}

// Takes ownership, so a view that fails its check is destroyed on return.
std::unique_ptr<View> Program::ValidView(std::unique_ptr<View> view) {
  if (!view) {
    ReportOutOfMemory();
    return nullptr;
  }
  if (!view->Valid(CmdValid)) return nullptr;
  return view;
}

View* Program::InsertWindow(std::unique_ptr<View> window) {
  std::unique_ptr<View> v = ValidView(std::move(window));
  if (!v) return nullptr;
  return desktop_ ? desktop_->Insert(std::move(v)) : Insert(std::move(v));
}

Command Program::ExecuteDialog(View& dialog, void* data) {
  if (!dialog.Valid(CmdValid)) return CmdCancel;
  if (data) dialog.SetData(data);
  Command result = ExecView(dialog);
  if (result != CmdCancel && data) dialog.GetData(data);
  return result;
}

uint16_t Program::GetHelpCtx() const {
  View* m = ModalView();
  // The comparison prevents endless recursion, since ModalView returns the program itself when no
  // modal view is open.
  if (m != this) return m->GetHelpCtx();
  return Group::GetHelpCtx();
}

View* Program::ModalView() const {
  return modal_.empty() ? const_cast<Program*>(this) : modal_.back();
}

// Keeps a removed view alive until NextEvent runs with no modal view open, or until the program is
// destroyed.
void Program::Discard(std::unique_ptr<View> view) {
  discarded_.push_back(std::move(view));
}

// --- Commands --------------------------------------------------------------------

void Program::EnableCommand(Command command) {
  if (commands_.Has(command)) return;
  commands_.Enable(command);
  commandsChanged_ = true;
}

void Program::DisableCommand(Command command) {
  if (!commands_.Has(command)) return;
  commands_.Disable(command);
  commandsChanged_ = true;
}

void Program::EnableCommands(const CommandSet& commands) {
  // Built on a copy so that SetCommands can compare: enabling what is already enabled causes no
  // broadcast.
  CommandSet next = commands_;
  next.Enable(commands);
  SetCommands(next);
}

void Program::DisableCommands(const CommandSet& commands) {
  CommandSet next = commands_;
  next.Disable(commands);
  SetCommands(next);
}

void Program::SetCommands(const CommandSet& commands) {
  if (commands == commands_) return;
  commands_ = commands;
  commandsChanged_ = true;
}

// --- Device ------------------------------------------------------------------------

void Program::Flush() {
  // Goes first because the cursor's place and shape are part of the buffer that is presented.
  PlaceCursor();
  backend_->Present(screen_);
}

void Program::Redraw() {
  // Blanks the buffer so that cells no view paints do not keep old contents.
  for (int y = 0; y < screen_.Height(); ++y)
    for (int x = 0; x < screen_.Width(); ++x) screen_.At(x, y) = Cell{};
  Draw();
}

void Program::Suspend() {
  backend_->Suspend();
}

void Program::Resume() {
  backend_->Resume();
  Redraw();
  Flush();
}

void Program::Resize(Point size) {
  size.x = std::max(size.x, 1);
  // Three rows leave one each for menu bar, desktop and status line.
  size.y = std::max(size.y, 3);
  // The buffer gets its new size before the views do, so they never paint beyond it.
  screen_.Resize(size.x, size.y);
  ChangeBounds({0, 0, size.x, size.y});
  Redraw();
}

void Program::PlaceCursor() {
  // Every early return below leaves the cursor hidden.
  screen_.cursorShape = CursorShape::Hidden;
  View* v = this;
  // Follows the current child of each group down to the innermost view, the one whose cursor
  // counts.
  while (auto* g = dynamic_cast<Group*>(v)) {
    if (!g->Current()) break;
    v = g->Current();
  }
  if (v == this || !v->GetState(kSfCursorVis | kSfFocused)) return;
  Point c = v->Cursor();
  if (!v->GetExtent().Contains(c)) return;
  // The cursor shows only where the view itself is not covered.
  Cell probe = {0xFF, 0x00};
  Point g = v->MakeGlobal(c);
  if (!screen_.Extent().Contains(g)) return;
  Cell saved = screen_.At(g.x, g.y);
  // The cell is first made different from the probe; otherwise one that already held the probe's
  // value would look visible. The view then writes the probe the normal way, and it arrives only
  // if nothing covers the view there.
  screen_.At(g.x, g.y) = Cell{0x00, 0x00};
  v->WriteBuf(c.x, c.y, 1, 1, &probe);
  bool visible = screen_.At(g.x, g.y) == probe;
  // Put back on both outcomes, so the probe never reaches the device.
  screen_.At(g.x, g.y) = saved;
  if (!visible) return;
  screen_.cursor = g;
  screen_.cursorShape = v->GetState(kSfCursorIns) ? CursorShape::Block : CursorShape::Underline;
}

}  // namespace ui
