#pragma once
// ListSelectionDialog: the one pick list of the program. A modal dialog that
// shows a sorted list of entries under an optional column header, lets the
// user jump through it by typing the beginning of an entry, and leaves the
// chosen entry in Selection(). It only reads the list, which the caller owns
// and keeps alive (and unchanged) while the dialog exists.
//
// Use:
//   ListSelectionDialog d({5, 5, 0, 18}, "Get Recipe", kSearchLine,
//                         cookbook.recipeList, header);
//   d.options |= ui::kOfCentered;
//   d.helpCtx = ...;
//   if (app.ExecView(d) == ui::CmdOK && d.Selection().entry) ...
//
// Geometry: the rectangle is widened to Width + 5 columns (Width = the longest
// display text, at least 11 unless exactly 10) and to 11 rows when smaller;
// the list view shows (height - 7) entries.
//
// Keys: the controls first (arrows and pages move in the list, Tab to the
// buttons, Esc cancels), except the space bar, which always goes to the
// search. An unused printable key is appended to the search text (up to
// Width characters), Backspace shortens it, and after either the entry
// equal to the search text, or the first one sorting after it, is focused.
// Past the last entry nothing is highlighted and OK picks the last entry.
//
// Ending: OK (button, Enter in the list, double click) sets Selection() to the
// focused entry; Cancel, Esc and quit set it to (none, -1), as does OK on an
// empty list. The dialog's data record is the ListSelection.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "recipes/entry_list.h"
#include "ui/controls/list_viewer.h"
#include "ui/core/dialog.h"

namespace recipes {

// The options value that gives the dialog its search line (every use has it).
inline constexpr uint16_t kSearchLine = 8;

// A sorted list as the dialog reads it. Search returns the position of the
// entry whose text equals `text`, or where it would be inserted, in the
// list's own order.
class SelectionList {
 public:
  virtual ~SelectionList() = default;
  virtual size_t Count() const = 0;
  virtual const ListEntry& At(size_t position) const = 0;
  virtual size_t Search(std::string_view text) const = 0;
  // The length of the longest display text; a list that keeps it says so
  // without the walk of every entry done here.
  virtual size_t LongestText() const {
    size_t longest = 0;
    for (size_t i = 0, n = Count(); i < n; ++i) longest = std::max(longest, At(i).text.size());
    return longest;
  }
};

// Adapts any list with EntryList's operations (Count, At returning a
// ListEntry, Search(text, bool*)) without copying it.
template <class List>
class SelectionListOf final : public SelectionList {
 public:
  explicit SelectionListOf(const List& list) : list_(list) {}
  size_t Count() const override { return list_.Count(); }
  const ListEntry& At(size_t position) const override { return list_.At(position); }
  size_t Search(std::string_view text) const override { return list_.Search(text, nullptr); }
  size_t LongestText() const override {
    if constexpr (requires(const List& l) { l.LongestText(); })
      return list_.LongestText();
    else
      return SelectionList::LongestText();
  }

 private:
  const List& list_;
};

struct ListSelection {
  const ListEntry* entry = nullptr;
  int16_t index = -1;
};

class SelectionListBox;

class ListSelectionDialog : public ui::Dialog {
 public:
  ListSelectionDialog(ui::Rect bounds, const std::string& title, uint16_t listOptions,
                      const SelectionList& list, std::string_view header);
  template <class List>
  requires(!std::is_base_of_v<SelectionList, List>)
      ListSelectionDialog(ui::Rect bounds, const std::string& title, uint16_t listOptions,
                          const List& list, std::string_view header)
      : ListSelectionDialog(Owned{}, bounds, title, listOptions,
                            std::make_unique<SelectionListOf<List>>(list), header) {}
  ~ListSelectionDialog() override;

 private:
  struct Owned {};
  ListSelectionDialog(Owned, ui::Rect bounds, const std::string& title, uint16_t listOptions,
                      std::unique_ptr<SelectionList> owned, std::string_view header);

 public:
  const ListSelection& Selection() const { return selection_; }
  uint8_t Width() const { return width_; }
  const std::string& SearchText() const { return searchText_; }
  SelectionListBox* ListBox() const { return listBox_; }

  void HandleEvent(ui::Event& ev) override;
  void Draw() override;
  size_t DataSize() const override { return sizeof(ListSelection); }
  void GetData(void* record) override;
  void SetData(const void* record) override;

 private:
  static ui::Rect Adjusted(ui::Rect bounds, uint8_t width, std::string_view title,
                           std::string_view header);
  void Build(uint16_t listOptions, std::string_view header);
  void ChooseFocused();
  void Search();
  void DrawSearchLine();

  std::unique_ptr<SelectionList> owned_;
  const SelectionList& list_;
  uint8_t width_ = 0;
  bool searchLine_ = false;
  ListSelection selection_;
  std::string searchText_;
  SelectionListBox* listBox_ = nullptr;
};

// The list view of the dialog: one column of the list's display texts.
class SelectionListBox : public ui::ListViewer {
 public:
  SelectionListBox(const ui::Rect& bounds, ui::ScrollBar* bar, const SelectionList& list);
  std::string GetText(int item, int maxLen) const override;
  // Focuses `position`; the position after the last entry focuses the last
  // one without highlighting it.
  void FocusPosition(size_t position);
  bool PastEnd() const { return pastEnd_; }
  void FocusItem(int item) override;
  void Draw() override;

 private:
  const SelectionList& list_;
  bool pastEnd_ = false;
};

}  // namespace recipes
