/*
 * Runs a modal pick list over a sorted list that it only reads. The constructors size the frame
 * from the longest text, the title and the header, and Build then places the controls inside it.
 * Typed keys edit one search text; after each edit the whole text is looked up again and the list
 * view's focus follows, with a flag for a text sorting after the last entry. The answer is
 * recorded when the OK command arrives, before the base dialog handles it, and a choice made in
 * the list is turned into that same command.
 */
#include "recipes/list_selection_dialog.h"

#include <algorithm>

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/core/scroll_bar.h"

namespace recipes {

namespace {

// Frame cells a title does not get: the corners, the close icon and the
// blanks around the title.
constexpr int kTitleFrame = 10;

uint8_t LongestText(const SelectionList& list) {
  // The width is kept in one byte: without the cap a text of 300 characters would wrap to 44
  // instead of giving 255.
  return static_cast<uint8_t>(std::min<size_t>(list.LongestText(), 255));
}

// The colour of the search line, an entry of the dialog's table.
constexpr uint8_t kSearchLineColor = 28;

}  // namespace

// --- the list view ----------------------------------------------------------

SelectionListBox::SelectionListBox(const ui::Rect& bounds, ui::ScrollBar* bar,
                                   const SelectionList& list)
    : ui::ListViewer(bounds, bar), list_(list) {
  // The range is taken once, here, so the list must not grow or shrink while the view exists.
  SetRange(static_cast<int>(list_.Count()));
}

std::string SelectionListBox::GetText(int item, int maxLen) const {
  if (item < 0 || static_cast<size_t>(item) >= list_.Count()) return {};
  const std::string& text = list_.At(static_cast<size_t>(item)).text;
  return text.substr(0, static_cast<size_t>(std::max(maxLen, 0)));
}

// An ordinary focus change ends the past-end state, so the highlight comes back as soon as the
// focus moves to a real entry.
void SelectionListBox::FocusItem(int item) {
  pastEnd_ = false;
  ui::ListViewer::FocusItem(item);
}

void SelectionListBox::FocusPosition(size_t position) {
  const size_t count = list_.Count();
  if (count == 0) return;
  if (position >= count) {
    // The base version is called directly and the flag set after it. The flag alone changes how
    // the rows look, hence the redraw.
    ui::ListViewer::FocusItem(static_cast<int>(count) - 1);
    pastEnd_ = true;
    DrawView();
    return;
  }
  FocusItem(static_cast<int>(position));
}

void SelectionListBox::Draw() {
  if (!pastEnd_) {
    ui::ListViewer::Draw();
    return;
  }
  // Past the last entry: the same rows with no entry highlighted.
  const bool active = GetState(ui::kSfSelected) && GetState(ui::kSfActive);
  const uint8_t normal = active ? MapColor(1) : MapColor(2);
  const int width = Size().x;
  for (int y = 0; y < Size().y; ++y) {
    const int item = TopItem() + y;
    ui::DrawBuffer b;
    b.MoveChar(0, ' ', normal, width);
    if (item < Range()) b.MoveStr(1, GetText(item, width - 1), normal);
    WriteLine(0, y, width, 1, b);
  }
}

// --- the dialog -------------------------------------------------------------

ui::Rect ListSelectionDialog::Adjusted(ui::Rect bounds, uint8_t width, std::string_view title,
                                       std::string_view header) {
  // A width of 8 counts as 11 and gives at least 16 columns, while a width of 10 stays 10 and
  // gives 15.
  const int w = width < 10 ? 11 : width;
  if (bounds.b.x - bounds.a.x < w + 5) bounds.b.x = bounds.a.x + w + 5;
  // Wide enough for the whole title between the close icon and the corner
  // ("Recipe Selectio" over a list of short names).
  const int titled = static_cast<int>(title.size()) + kTitleFrame;
  if (bounds.b.x - bounds.a.x < titled) bounds.b.x = bounds.a.x + titled;
  // And for the header's label (columns 1 to its length + 1) inside the
  // frame: a short list under a long header drew it over the right frame.
  const int headed = static_cast<int>(header.size()) + 3;
  if (!header.empty() && bounds.b.x - bounds.a.x < headed) bounds.b.x = bounds.a.x + headed;
  if (bounds.b.y - bounds.a.y < 11) bounds.b.y = bounds.a.y + 11;
  return bounds;
}

ListSelectionDialog::ListSelectionDialog(ui::Rect bounds, const std::string& title,
                                         uint16_t listOptions, const SelectionList& list,
                                         std::string_view header)
    : ui::Dialog(Adjusted(bounds, LongestText(list), title, header), title),
      list_(list),
      width_(LongestText(list)) {
  Build(listOptions, header);
}

// The base is built first, so the list is measured through the parameter before it is moved into
// the member. owned_ must stay declared before list_, which is bound to what it points to.
ListSelectionDialog::ListSelectionDialog(Owned, ui::Rect bounds, const std::string& title,
                                         uint16_t listOptions, std::unique_ptr<SelectionList> owned,
                                         std::string_view header)
    : ui::Dialog(Adjusted(bounds, LongestText(*owned), title, header), title),
      owned_(std::move(owned)),
      list_(*owned_),
      width_(LongestText(list_)) {
  Build(listOptions, header);
}

ListSelectionDialog::~ListSelectionDialog() = default;

// With 13 rows the list fills rows 3 to 8 and the buttons start at row 10. The order matters: the
// list view takes the scroll bar, and the label takes the list view.
void ListSelectionDialog::Build(uint16_t listOptions, std::string_view header) {
  searchLine_ = (listOptions & kSearchLine) != 0;
  const int h = Size().y - 4;
  const int b = Size().y - 3;
  const int w = width_;
  Insert(std::make_unique<ui::Button>(ui::Rect{1, b, 6, b + 2}, "Ok", ui::CmdOK, ui::kBfNormal));
  Insert(std::make_unique<ui::Button>(ui::Rect{6, b, 15, b + 2}, "Cancel", ui::CmdCancel,
                                      ui::kBfDefault));
  auto* bar = Insert(std::make_unique<ui::ScrollBar>(ui::Rect{w + 2, 3, w + 3, h}));
  // One column wider than the longest text, because rows are drawn from column 1 after a blank.
  listBox_ = Insert(std::make_unique<SelectionListBox>(ui::Rect{1, 3, w + 2, h}, bar, list_));
  if (!header.empty()) {
    const int len = static_cast<int>(header.size());
    Insert(std::make_unique<ui::Label>(ui::Rect{1, 2, len + 2, 3}, std::string(header), listBox_));
  }
  listBox_->Select();
}

// Stores a pointer into the list, not a copy of the entry, so the selection is good only while the
// list is unchanged.
void ListSelectionDialog::ChooseFocused() {
  const size_t count = list_.Count();
  if (count == 0) {
    selection_ = {};
    return;
  }
  size_t index = static_cast<size_t>(std::max(listBox_->Focused(), 0));
  if (listBox_->PastEnd() || index >= count) index = count - 1;
  selection_.entry = &list_.At(index);
  // The index stops at 32767: entry 40000 is stored with that index, and only the pointer still
  // tells which entry it is.
  selection_.index = static_cast<int16_t>(std::min<size_t>(index, INT16_MAX));
}

void ListSelectionDialog::Search() {
  listBox_->FocusPosition(list_.Search(searchText_));
  DrawSearchLine();
}

void ListSelectionDialog::DrawSearchLine() {
  if (!searchLine_ || width_ == 0) return;
  std::string shown = searchText_.substr(0, width_);
  // Padding to the full width wipes the character that Backspace has just removed.
  shown.resize(width_, ' ');
  WriteStr(1, 1, shown, kSearchLineColor);
}

void ListSelectionDialog::Draw() {
  ui::Dialog::Draw();
  DrawSearchLine();
}

void ListSelectionDialog::HandleEvent(ui::Event& ev) {
  // Worked out before the base dialog sees the event, and used to keep a plain space from the
  // controls so that it reaches the search text.
  const bool space = ev.what == ui::kEvKeyDown && ev.key.key == ui::Key::Char && ev.key.ch == ' ' &&
                     ev.key.mods == ui::kNoMod;
  if (ev.what == ui::kEvCommand) {
    const ui::Command c = ev.message.command;
    if (c == ui::CmdOK)
      ChooseFocused();
    else if (c == ui::CmdCancel || c == ui::CmdQuit)
      selection_ = {};
  }
  if (!space) ui::Dialog::HandleEvent(ev);
  // The selection is not set here: the posted OK command comes back through this method and
  // ChooseFocused runs then.
  if (ev.what == ui::kEvBroadcast && ev.message.command == ui::CmdListItemSelected &&
      ev.message.infoPtr == listBox_) {
    ClearEvent(ev);
    PutEvent(ui::Event::CommandEvent(ui::CmdOK));
    return;
  }
  if (ev.what != ui::kEvKeyDown) return;
  const ui::KeyEvent& k = ev.key;
  const bool plain = (k.mods & (ui::kCtrl | ui::kAlt)) == 0;
  if (k.key == ui::Key::Char && plain && k.ch >= 32) {
    // At full width the character is dropped, but the key still counts as used.
    if (searchText_.size() < width_) searchText_.push_back(static_cast<char>(k.ch));
  } else if (k.key == ui::Key::Backspace && plain) {
    if (!searchText_.empty()) searchText_.pop_back();
  } else {
    return;
  }
  Search();
  ClearEvent(ev);
}

void ListSelectionDialog::GetData(void* record) {
  *static_cast<ListSelection*>(record) = selection_;
}

// Replaces only the stored selection; the focus in the list stays where it is.
void ListSelectionDialog::SetData(const void* record) {
  selection_ = *static_cast<const ListSelection*>(record);
}

}  // namespace recipes
