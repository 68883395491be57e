#pragma once
// History: the small "▐↓▌" button right of an input line that opens the
// line's history list (HistoryStore list `historyId`) over the line.
//
// It opens on a left click on it, or on Down while its input line has the
// focus. Before opening, the line's text is recorded in the list; the list
// then shows most recent first in a HistoryWindow placed over the line and
// run modally in the dialog. Choosing an entry (Enter, double click) puts it
// into the line with the whole text selected; Esc, the close icon or a click
// outside the list leave the line as it was.
//
// The line's text is also recorded when a button is pressed in the dialog
// (CmdRecordHistory) and when the line loses the focus.
//
// The store and the linked line must outlive the History view; the line is
// a sibling in the same dialog.

#include <array>
#include <cstdint>

#include "ui/controls/history_store.h"
#include "ui/controls/input_line.h"
#include "ui/controls/list_viewer.h"
#include "ui/core/window.h"

namespace ui {

// The list inside the history window: the entries of one history list.
class HistoryViewer : public ListViewer {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* vScrollBar, const HistoryStore& store,
                uint8_t historyId);
  std::string GetText(int item, int maxLen) const override;
  Palette GetPalette() const override;

 private:
  const HistoryStore& store_;
  uint8_t historyId_;
};

// The modal window that shows a HistoryViewer; ends with CmdOK when an entry
// is chosen (the chosen entry is Selection()), CmdCancel otherwise.
class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, const HistoryStore& store, uint8_t historyId);
  std::string Selection() const;
  HistoryViewer* Viewer() const { return viewer_; }

  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;

 private:
  const HistoryStore& store_;
  uint8_t historyId_;
  HistoryViewer* viewer_ = nullptr;
};

class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, uint8_t historyId, HistoryStore& store);

  uint8_t HistoryId() const { return historyId_; }
  // Records the line's text and runs the list; true when an entry was chosen.
  bool OpenList();

  void Draw() override;
  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;

 protected:
  // Where the history window opens, in the owner's coordinates.
  virtual Rect ListBounds() const;

 private:
  void Record();

  InputLine* link_;
  uint8_t historyId_;
  HistoryStore& store_;
};

// History button colours (arrow, sides), entries of the dialog's table.
inline constexpr std::array<uint8_t, 2> kHistoryPalette{kDcHistoryArrow, kDcHistorySides};
// The history window as a window table mapping into the dialog's table:
// frame passive/active/icons, scroll bar page/controls, list text, list focus.
inline constexpr std::array<uint8_t, 8> kHistoryWindowPalette{kDcInputNormal,
                                                              kDcInputNormal,
                                                              kDcInputArrows,
                                                              kDcHistoryScrollBarPage,
                                                              kDcHistoryScrollBarControls,
                                                              kDcInputNormal,
                                                              kDcInputSelected,
                                                              kDcReserved};
// The list inside it uses the window's list text and list focus entries.
inline constexpr std::array<uint8_t, 5> kHistoryViewerPalette{kWcScrollerNormal, kWcScrollerNormal,
                                                              kWcScrollerSelected,
                                                              kWcScrollerNormal, kWcScrollerNormal};

}  // namespace ui
