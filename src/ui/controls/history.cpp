/*
 * Lets an input line be filled from texts entered before. History writes the line's text to the
 * store, then runs a HistoryWindow modally in its owner; the HistoryViewer inside reads the same
 * list, and the chosen entry is copied back into the line. All three share the store and a list
 * id, with index 0 the newest entry. Recording has to come before the window is built, because the
 * viewer counts the entries only in its constructor.
 */
#include "ui/controls/history.h"

#include <algorithm>

#include "ui/core/group.h"
#include "ui/core/scroll_bar.h"

namespace ui {

// ---- HistoryViewer -------------------------------------------------------

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* vScrollBar, const HistoryStore& store,
                             uint8_t historyId)
    : ListViewer(bounds, vScrollBar), store_(store), historyId_(historyId) {
  SetRange(store_.Count(historyId_));
  // The most recent entry is the one just recorded; the one before is the
  // likelier pick.
  if (Range() > 1) FocusItem(1);
}

std::string HistoryViewer::GetText(int item, int maxLen) const {
  std::string_view s = store_.Entry(historyId_, item);
  // A negative maxLen would turn into a huge size_t and return the whole entry, so it is raised to
  // 0.
  return std::string(s.substr(0, static_cast<size_t>(std::max(maxLen, 0))));
}

Palette HistoryViewer::GetPalette() const {
  return kHistoryViewerPalette;
}

// ---- HistoryWindow -------------------------------------------------------

HistoryWindow::HistoryWindow(const Rect& bounds, const HistoryStore& store, uint8_t historyId)
    : Window(bounds, std::string(), kWnNoNumber), store_(store), historyId_(historyId) {
  flags = kWfClose;
  ScrollBar* bar = StandardScrollBar(kSbVertical | kSbHandleKeyboard);
  // The standard scroll bar sits on the right frame line.
  Rect r = GetExtent().Grown(-1, -1);
  // The scroll bar must exist first, as the viewer is built with a pointer to it.
  auto viewer = std::make_unique<HistoryViewer>(r, bar, store_, historyId_);
  viewer_ = Insert(std::move(viewer));
}

Palette HistoryWindow::GetPalette() const {
  return kHistoryWindowPalette;
}

std::string HistoryWindow::Selection() const {
  // Copied, because the view returned by Entry points into the store's records, which a later Add
  // may move or erase. With an empty list the result is an empty string.
  return std::string(store_.Entry(historyId_, viewer_->Focused()));
}

void HistoryWindow::HandleEvent(Event& ev) {
  // Handled ahead of the base class, so that closing ends the modal run with a result. The window
  // is a local of OpenList, which waits for that result.
  if (GetState(kSfModal)) {
    if (ev.what == kEvMouseDown && !ContainsMouse(ev)) {
      EndModal(CmdCancel);
      ClearEvent(ev);
      return;
    }
    if (ev.what == kEvCommand &&
        (ev.message.command == CmdClose || ev.message.command == CmdCancel)) {
      EndModal(CmdCancel);
      ClearEvent(ev);
      return;
    }
  }
  Window::HandleEvent(ev);
  if (!GetState(kSfModal)) return;
  if (ev.what == kEvKeyDown && ev.key.Is(Key::Esc)) {
    EndModal(CmdCancel);
    ClearEvent(ev);
  } else if (ev.what == kEvBroadcast && ev.message.command == CmdListItemSelected &&
             ev.message.infoPtr == viewer_) {
    // With no entries there is nothing to choose; CmdCancel then keeps OpenList from overwriting
    // the line with an empty text.
    EndModal(viewer_->Range() > 0 ? CmdOK : CmdCancel);
    ClearEvent(ev);
  }
}

// ---- History -------------------------------------------------------------

History::History(const Rect& bounds, InputLine* link, uint8_t historyId, HistoryStore& store)
    : View(bounds), link_(link), historyId_(historyId), store_(store) {
  // The linked line has the focus when Down is typed, so this view gets the key only in the
  // post-process phase, after the line.
  options |= kOfPostProcess;
  eventMask |= kEvBroadcast;
}

Palette History::GetPalette() const {
  return kHistoryPalette;
}

void History::Draw() {
  DrawBuffer b;
  b.MoveChar(0, ' ', MapColor(2), Size().x);
  b.MoveChar(0, 0xDE, MapColor(2), 1);  // right half block
  b.MoveChar(1, 0x19, MapColor(1), 1);  // down arrow
  b.MoveChar(2, 0xDD, MapColor(2), 1);  // left half block
  WriteLine(0, 0, Size().x, Size().y, b);
}

void History::Record() {
  // Recording often does no harm: the store ignores blank text and moves a repeated entry to the
  // newest place.
  if (link_) store_.Add(historyId_, link_->Text());
}

Rect History::ListBounds() const {
  // Needs a non-null link_, which OpenList checks first. A line at (22,4)-(31,5) gives
  // (21,3)-(32,12): one cell more on each side and nine rows, seven of them inside the frame. The
  // result is then clipped to the inside of the owner's frame.
  Rect r = link_->GetBounds();
  r.a.x -= 1;
  r.b.x += 1;
  r.a.y -= 1;
  r.b.y += 7;
  if (Group* owner = Owner()) {
    Rect limit = owner->GetExtent().Grown(-1, -1);
    r = r.Intersect(limit);
  }
  return r;
}

bool History::OpenList() {
  Group* owner = Owner();
  if (!link_ || !owner) return false;
  // The focused control may refuse to let go (a line that validates on leaving).
  if (!link_->GetState(kSfFocused) && !link_->Focus()) return false;
  // Makes the current text entry 0, which is why the viewer starts on entry 1.
  Record();
  Rect r = ListBounds();
  if (r.Empty()) return false;
  HistoryWindow win(r, store_, historyId_);
  // Help over the list is the help of the dialog it picks for.
  win.helpCtx = owner->GetHelpCtx();
  // An empty line recorded nothing: the newest entry is the likelier pick.
  if (link_->Text().find_first_not_of(' ') == std::string::npos) win.Viewer()->FocusItem(0);
  Command result = owner->ExecView(win);
  if (result != CmdOK) return false;
  link_->SetText(win.Selection());
  return true;
}

void History::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  const bool clicked = ev.what == kEvMouseDown && (ev.mouse.buttons & kButtonLeft);
  const bool downInLine =
      ev.what == kEvKeyDown && ev.key.Is(Key::Down) && link_ && link_->GetState(kSfFocused);
  if (clicked || downInLine) {
    // Cleared before the list runs its own event loop, and also when the list then fails to open.
    ClearEvent(ev);
    OpenList();
  } else if (ev.what == kEvBroadcast) {
    const Command c = ev.message.command;
    // Other controls announce a lost focus too, so the sender is compared with the linked line.
    if (c == CmdRecordHistory || (c == CmdReleasedFocus && ev.message.infoPtr == link_)) Record();
  }
}

}  // namespace ui
