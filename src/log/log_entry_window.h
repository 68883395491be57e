#pragma once
// LogEntryWindow, titled by its brew: shows and edits one brewing log entry (one
// brew of one recipe): dates started and bottled, starting and finishing
// gravity, Hop IBUs, free notes (the memo TXT_LOG) and, through the hop IBU
// worksheet, up to four hop additions (hop records carrying its ID_LOG).
//
// Life cycle: whoever opens it takes its number from the Cookbook; the
// constructor counts it (WindowOpened, LogWindowOpened), the destructor
// gives number and count back (WindowClosed). After construction the caller
// runs LoadFields() and inserts it into the desktop. The Cookbook and its
// tables must outlive the window.
//
// Commands while focused: 103 SaveEntry, 105 PrintEntry, 115 DeleteEntry and
// close, 119 hop worksheet, 120 beer labels; each is consumed. While it is
// the selected window it enables 119 and 120.
//
// Closing (and quitting) asks "Save Log Entry?" when the fields, the notes
// or the confirmed worksheet rows changed; the controls themselves are never asked to validate.
// After a confirmed deletion nothing is asked and nothing is written back.
// An entry has one window at a time (OpenLogWindow); when its recipe is
// deleted meanwhile the window stays, says so in its name line and still
// saves the entry under the recipe's identifier.

#include <array>
#include <cstdint>
#include <string>

#include "log/log_fields.h"
#include "log/log_ibu_input_line.h"
#include "log/memo_editor_view.h"
#include "recipes/cookbook.h"
#include "tools/hop_rows.h"
#include "ui/core/window.h"

namespace input {
class LogDateInputLine;
class PictureInputLine;
}  // namespace input

namespace ui {
class StaticText;
}

namespace logbook {

inline constexpr uint16_t kLogWindowHelpContext = 17;
// Narrower than this the fields stand one a line (they would reach the frame
// side by side).
inline constexpr int kFullLayoutWidth = 70;
// The smallest a log window can be made: every field, the name line and one
// line of notes inside the frame (the date lines end at column 33).
inline constexpr ui::Point kMinLogWindowSize{34, 12};
inline constexpr const char* kLogWindowTitle = "Log Details";

class LogEntryWindow : public ui::Window {
 public:
  // `logId` 0 opens a new entry of recipe `recipeId`; any other value opens
  // that entry, whose own recipe then counts.
  LogEntryWindow(recipes::Cookbook& cookbook, const ui::Rect& bounds, std::string title, int number,
                 int32_t recipeId, int32_t logId);
  ~LogEntryWindow() override;

  // Fills the controls from the entry's log record (empty for a new entry).
  void LoadFields();
  // Writes the entry (and, after the worksheet, its hop rows). False, with
  // nothing written, when a number does not fit its table field.
  virtual bool SaveEntry();
  // Asks, and on Yes deletes the entry, then its hop records, and its list
  // line. A failed read or write is told in an error box, never a halt;
  // false when the entry is still stored then (the window stays open).
  virtual bool DeleteEntry();
  // Offers to save changes first, then prints the entry as stored.
  virtual void PrintEntry();

  // The worksheet (command 119) and the labels (120).
  void RunHopWorksheet();
  void PrintLabels();

  int32_t RecipeId() const { return recipeId_; }
  int32_t LogId() const { return logId_; }
  bool HopsChanged() const { return hopsChanged_; }
  bool Deleted() const { return deleted_; }
  const tools::HopSheet& Sheet() const { return sheet_; }
  const std::string& RecipeName() const { return recipeName_; }
  MemoEditorView* Notes() const { return notes_; }
  LogIbuInputLine* IbuLine() const { return ibuLine_; }
  // The controls' texts now.
  LogFields ReadFields();
  const LogFields& Saved() const { return saved_; }
  // Fields or notes differ from what was last loaded or saved.
  bool Changed();

  // The title names the brew: "Dry Stout, 06/01/2026" as last loaded or
  // saved, "Dry Stout, new brew" before the first save. Cut to the frame in
  // the name, so that the date stays in sight.
  std::string GetTitle(int maxSize) const override;

  void HandleEvent(ui::Event& ev) override;
  // A window narrower than kFullLayoutWidth lays its fields out one a line;
  // it is never made smaller than kMinLogWindowSize.
  void ChangeBounds(const ui::Rect& bounds) override;
  void SizeLimits(ui::Point& min, ui::Point& max) const override;
  void SetState(uint16_t flag, bool enable) override;
  bool Valid(ui::Command command) override;
  ui::Palette GetPalette() const override;

 private:
  // A number the table field cannot hold, a date that is neither whole,
  // blank nor N/A, or notes the memo cannot keep, explained, with the view
  // at fault in *at (for the notes, the line at fault, from 0, in
  // *notesLine); empty when everything can be stored as shown.
  std::string FieldProblem(const LogFields& fields, ui::View** at, size_t* notesLine) const;

  // Titles the window with its recipe's name and `started`.
  void Retitle(std::string_view started);

  // Puts the fields and the name line where the window's width lets them be.
  void Arrange();

  // A field's label and input line, with their places in the full layout.
  struct FieldPlace {
    ui::View* label = nullptr;
    ui::View* line = nullptr;
    ui::Rect wideLabel{};
    ui::Rect wideLine{};
  };

  recipes::Cookbook& cookbook_;
  std::array<FieldPlace, 5> places_{};
  MemoEditorView* notes_ = nullptr;
  LogIbuInputLine* ibuLine_ = nullptr;
  ui::View* started_ = nullptr;
  ui::View* startGravity_ = nullptr;
  ui::View* bottled_ = nullptr;
  ui::View* finishGravity_ = nullptr;
  int32_t recipeId_;
  LogFields fields_{};
  LogFields saved_{};
  int32_t logId_;
  bool hopsChanged_ = false;
  // Confirmed worksheet rows differ from the stored ones.
  bool hopsDiffer_ = false;
  bool deleted_ = false;
  // Its recipe was deleted while the window was open (CmdRecipeDeleted):
  // the name line says so, and a save still stores the entry under the
  // recipe's identifier and tells the brewer.
  bool recipeGone_ = false;
  ui::StaticText* nameLine_ = nullptr;
  // The notes could not be read (told already): the window is not opened.
  bool unreadable_ = false;
  tools::HopSheet sheet_;
  uint32_t recordNo_ = 0;
  std::string recipeName_;
  std::string titleTail_;  // ", 06/01/2026" after the name in the title
};

}  // namespace logbook
