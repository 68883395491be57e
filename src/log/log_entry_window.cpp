#include "log/log_entry_window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "input/date_check.h"
#include "input/log_date_input_line.h"
#include "input/number_input_line.h"
#include "log/log_report.h"
#include "recipes/commands.h"
#include "recipes/memo_lines.h"
#include "recipes/number_fields.h"
#include "recipes/recipe_report.h"
#include "recipes/write_failure.h"
#include "store/engine/memo_file.h"
#include "store/log_listing.h"
#include "store/log_save.h"
#include "store/text.h"
#include "tools/beer_labels.h"
#include "tools/hop_worksheet.h"
#include "ui/controls/label.h"
#include "ui/controls/static_text.h"
#include "ui/core/program.h"
#include "ui/core/scroll_bar.h"
#include "ui/dialogs/message_box.h"

namespace logbook {
namespace {

// Whole IBUs, 0 to 999 (the table keeps hundredths: store::kIbuPerStoredUnit).
constexpr const char* kIbuPicture = "[#][#][#]";

// The first nine entries fall in the blue window range of the application
// table, the rest in the dialog range, so the controls draw as in a dialog
// while frame, notes and scroll bars look like a window.
constexpr std::array<uint8_t, 32> kLogWindowPalette{8,  9,  10, 11, 12, 9,  8,  9,  9,  41, 42,
                                                    43, 44, 45, 46, 47, 48, 49, 57, 58, 52, 53,
                                                    54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

LogEntryWindow::LogEntryWindow(recipes::Cookbook& cookbook, const ui::Rect& bounds,
                               std::string title, int number, int32_t recipeId, int32_t logId)
    : ui::Window(bounds, std::move(title), number),
      cookbook_(cookbook),
      recipeId_(recipeId),
      logId_(logId) {
  helpCtx = kLogWindowHelpContext;
  store::Engine& engine = cookbook_.Engine();
  store::Tables& tables = cookbook_.Tables();
  // An entry deleted meanwhile opens empty and is saved as a new one.
  store::LogEntryRead entry;
  const int readFailure = store::ReadLogEntry(tables, logId_, recipeId_, &entry);
  // Taken now: reading the notes below sets the engine's error anew.
  const std::string readMessage = readFailure != 0 ? engine.ErrorMessage() : std::string();
  if (entry.stored) {
    recipeId_ = entry.recipeId;
    recordNo_ = entry.recordNo;
  }
  recipeName_ = entry.recipeFound ? entry.recipeName : std::string("Unknown");

  const store::DateTexts& dates = engine.Dates();
  // Made at their places in the full-width layout; Arrange moves them for a
  // narrower window.
  auto* started = Insert(std::make_unique<input::LogDateInputLine>(ui::Rect{18, 4, 30, 5}, dates));
  auto* startedLabel =
      Insert(std::make_unique<ui::Label>(ui::Rect{4, 4, 17, 5}, "Date Started", started));
  const char mark = engine.DecimalMark();
  auto* sg = Insert(std::make_unique<input::NumberInputLine>(ui::Rect{61, 4, 68, 5}, 5,
                                                             input::kGravityPicture, mark));
  auto* sgLabel =
      Insert(std::make_unique<ui::Label>(ui::Rect{43, 4, 60, 5}, "Starting Gravity", sg));
  auto* bottled = Insert(std::make_unique<input::LogDateInputLine>(ui::Rect{18, 5, 30, 6}, dates));
  auto* bottledLabel =
      Insert(std::make_unique<ui::Label>(ui::Rect{4, 5, 17, 6}, "Date Bottled", bottled));
  auto* fg = Insert(std::make_unique<input::NumberInputLine>(ui::Rect{61, 5, 68, 6}, 5,
                                                             input::kGravityPicture, mark));
  auto* fgLabel =
      Insert(std::make_unique<ui::Label>(ui::Rect{42, 5, 60, 6}, "Finishing Gravity", fg));
  ibuLine_ = Insert(std::make_unique<LogIbuInputLine>(ui::Rect{18, 6, 24, 7}, 4, kIbuPicture));
  started_ = started;
  startGravity_ = sg;
  bottled_ = bottled;
  finishGravity_ = fg;
  auto* ibuLabel = Insert(std::make_unique<ui::Label>(ui::Rect{8, 6, 17, 7}, "Hop IBUs", ibuLine_));
  // Top to bottom in the narrow layout.
  places_ = {{{startedLabel, started},
              {bottledLabel, bottled},
              {sgLabel, sg},
              {fgLabel, fg},
              {ibuLabel, ibuLine_}}};
  for (FieldPlace& f : places_) {
    f.wideLabel = f.label->GetBounds();
    f.wideLine = f.line->GetBounds();
  }

  const int w = Size().x;
  const int h = Size().y;
  auto vBar = std::make_unique<ui::ScrollBar>(ui::Rect{w - 4, 9, w - 3, h - 2});
  vBar->options |= ui::kOfPostProcess;
  vBar->growMode = ui::kGfGrowLoX | ui::kGfGrowHiX | ui::kGfGrowHiY;
  auto* vScroll = Insert(std::move(vBar));
  auto hBar = std::make_unique<ui::ScrollBar>(ui::Rect{4, h - 2, w - 4, h - 1});
  hBar->options |= ui::kOfPostProcess;
  hBar->growMode = ui::kGfGrowLoY | ui::kGfGrowHiY | ui::kGfGrowHiX;
  auto* hScroll = Insert(std::move(hBar));
  notes_ = Insert(std::make_unique<MemoEditorView>(ui::Rect{4, 9, w - 4, h - 2}, hScroll, vScroll,
                                                   nullptr, cookbook_.Editor(), engine, "ZYMOLOG",
                                                   store::kLogArea, recordNo_, tables.log.TXT_LOG));
  Insert(std::make_unique<ui::Label>(ui::Rect{4, 8, 14, 9}, "Log Notes", notes_));
  nameLine_ = Insert(
      std::make_unique<ui::StaticText>(ui::Rect{5, 2, 55, 3}, "Recipe Name: " + recipeName_));

  Retitle(recordNo_ != 0 ? entry.record.DTE_ST : std::string());
  Arrange();
  started->Select();
  cookbook_.WindowOpened();
  cookbook_.LogWindowOpened();
  // An entry that cannot be read would be saved from empty fields over what
  // the table holds: it does not open.
  if (readFailure != 0) {
    unreadable_ = true;
    ui::MessageBox(cookbook_.App(),
                   "Log entry " + std::to_string(logId_) +
                       " cannot be read: " + recipes::WriteFailureText(readFailure, readMessage),
                   ui::kMfError | ui::kMfOKButton);
  } else if (int rc = notes_->ReadFailure(); rc != 0) {
    // Shown with empty notes, the entry would store them over the block
    // number its record still holds on the next save: it does not open.
    unreadable_ = true;
    ui::MessageBox(cookbook_.App(),
                   "Log entry " + std::to_string(logId_) + "'s notes cannot be read: " +
                       recipes::MemoReadProblem(rc, notes_->ReadMessage(), "ZYMOLOG.DBT"),
                   ui::kMfError | ui::kMfOKButton);
  }
}

LogEntryWindow::~LogEntryWindow() {
  cookbook_.WindowClosed(Number());
}

void LogEntryWindow::Retitle(std::string_view started) {
  const std::string date = store::TrimRight(started);
  // A stored entry without a day ("  /  /    ") is not a new brew.
  const bool dated = date.find_first_not_of(" /.-") != std::string::npos;
  titleTail_ = recordNo_ == 0 ? ", new brew" : dated ? ", " + date : ", no date";
  SetTitle(recipeName_ + titleTail_);
}

std::string LogEntryWindow::GetTitle(int maxSize) const {
  const size_t room = maxSize > 0 ? static_cast<size_t>(maxSize) : 0;
  if (Title().size() <= room || room <= titleTail_.size() + 1) return ui::Window::GetTitle(maxSize);
  return store::TrimRight(std::string_view(recipeName_).substr(0, room - titleTail_.size())) +
         titleTail_;
}

void LogEntryWindow::Arrange() {
  const int w = Size().x;
  if (w >= kFullLayoutWidth) {
    nameLine_->ChangeBounds({5, 2, w - 1, 3});
    for (const FieldPlace& f : places_) {
      f.label->ChangeBounds(f.wideLabel);
      f.line->ChangeBounds(f.wideLine);
    }
    return;
  }
  // One field a line, labels right-aligned before a column of input lines,
  // and the name on the two lines above them, so a long name wraps instead
  // of going out of sight.
  constexpr int kLineColumn = 21;
  nameLine_->ChangeBounds({2, 1, w - 1, 3});
  int row = 3;
  for (const FieldPlace& f : places_) {
    const int labelWidth = f.wideLabel.Width();
    f.label->ChangeBounds({kLineColumn - 1 - labelWidth, row, kLineColumn - 1, row + 1});
    f.line->ChangeBounds({kLineColumn, row, kLineColumn + f.wideLine.Width(), row + 1});
    ++row;
  }
}

void LogEntryWindow::ChangeBounds(const ui::Rect& bounds) {
  ui::Window::ChangeBounds(bounds);
  Arrange();
}

void LogEntryWindow::SizeLimits(ui::Point& min, ui::Point& max) const {
  ui::Window::SizeLimits(min, max);
  min.x = std::max(min.x, kMinLogWindowSize.x);
  min.y = std::max(min.y, kMinLogWindowSize.y);
}

ui::Palette LogEntryWindow::GetPalette() const {
  return kLogWindowPalette;
}

LogFields LogEntryWindow::ReadFields() {
  LogFields fields{};
  GetData(&fields);
  return fields;
}

bool LogEntryWindow::Changed() {
  fields_ = ReadFields();
  return std::memcmp(&fields_, &saved_, sizeof(LogFields)) != 0 || notes_->Modified() ||
         hopsDiffer_;
}

void LogEntryWindow::LoadFields() {
  std::memset(&fields_, 0, sizeof fields_);
  store::Engine& engine = cookbook_.Engine();
  store::LogRecord log;
  if (logId_ != 0 && recordNo_ != 0 &&
      store::ReadLogRecord(cookbook_.Tables(), recordNo_, &log) == 0) {
    const char point = engine.DecimalMark();
    fields_.DateStarted = log.DTE_ST;
    fields_.StartGravity = store::NumberToText(log.ST_GRAV, 5, 3, point);
    fields_.DateBottled = log.DTE_END;
    fields_.FinishGravity = store::NumberToText(log.END_GRAV, 5, 3, point);
    const long ibus = store::RoundHalfAway(log.QTY_HOP_IBU * store::kIbuPerStoredUnit);
    if (ibus != 0) fields_.HopIbus = std::to_string(ibus);
  }
  saved_ = fields_;
  Retitle(saved_.DateStarted.Str());
  // A day no calendar has (stored before dates were checked) shows blank,
  // so the next save mends the table; until then the entry counts as
  // changed, and closing it asks.
  const std::string blank = store::BlankDate(engine.Dates().Settings());
  std::string dropped;
  for (auto [field, label] : {std::pair{&fields_.DateStarted, "Date Started"},
                              std::pair{&fields_.DateBottled, "Date Bottled"}}) {
    const std::string text = field->Str();
    if (input::DateProblem(label, text, engine.Dates()).empty()) continue;
    dropped += std::string(dropped.empty() ? "" : " and ") + label + " " + store::TrimRight(text);
    *field = blank;
  }
  SetData(&fields_);
  if (!dropped.empty())
    ui::MessageBox(cookbook_.App(),
                   "Log entry " + std::to_string(logId_) + " holds no calendar day in " + dropped +
                       ": shown empty.",
                   ui::kMfWarning | ui::kMfOKButton);
}

std::string LogEntryWindow::FieldProblem(const LogFields& fields, ui::View** at,
                                         size_t* notesLine) const {
  store::Engine& engine = cookbook_.Engine();
  const char mark = engine.DecimalMark();
  // A part date would be stored as no date, and a day the month does not
  // have as it stands, for a table no other reader can read.
  const store::DateTexts& dates = engine.Dates();
  struct Check {
    ui::View* line;
    std::string problem;
  } checks[] = {
      {started_, input::DateProblem("Date Started", fields.DateStarted.Str(), dates)},
      {startGravity_,
       recipes::GravityProblem("Starting Gravity", fields.StartGravity.View(), mark)},
      {bottled_, input::DateProblem("Date Bottled", fields.DateBottled.Str(), dates)},
      {finishGravity_,
       recipes::GravityProblem("Finishing Gravity", fields.FinishGravity.View(), mark)},
  };
  for (const Check& c : checks) {
    if (c.problem.empty()) continue;
    *at = c.line;
    return c.problem;
  }
  *at = nullptr;
  // The memo file refuses a text of more lines, which would stop the
  // program; and one line of the reader's limit goes to the empty line
  // every stored text ends with, so one more would not come back. A line
  // longer than a stored line counts as the pieces it is stored in
  // (store::MemoLinePieces); it comes back whole.
  if (notes_->Modified()) {
    constexpr size_t kMostLines = store::kMaxMemoLines - 1;
    size_t lines = 0;
    if (size_t line = recipes::FirstLinePastMemo(notes_->Text(), kMostLines, &lines)) {
      *at = notes_;
      *notesLine = line - 1;
      return "Log Notes of " + std::to_string(lines) + " lines cannot be stored (at most " +
             std::to_string(kMostLines) + ").";
    }
  }
  *at = nullptr;
  return {};
}

bool LogEntryWindow::SaveEntry() {
  store::Engine& engine = cookbook_.Engine();
  store::Tables& tables = cookbook_.Tables();
  fields_ = ReadFields();
  ui::View* fault = nullptr;
  size_t notesLine = 0;
  if (std::string problem = FieldProblem(fields_, &fault, &notesLine); !problem.empty()) {
    ui::MessageBox(cookbook_.App(), problem, ui::kMfError | ui::kMfOKButton);
    if (fault) fault->Select();
    if (fault == notes_) notes_->GoToLine(notesLine);
    return false;
  }

  bool append = logId_ == 0;
  uint32_t over = 0;
  int32_t notesBlock = 0;
  if (!append) {
    store::LogEntryRead stored;
    if (store::ReadLogEntry(tables, logId_, recipeId_, &stored) != 0) {
      recipes::ShowEngineFailure(cookbook_);
      return false;
    }
    if (stored.stored) {
      over = stored.recordNo;
      notesBlock = stored.record.TXT_LOG;
    } else {
      // Deleted meanwhile (from another window): it is stored anew, notes
      // and hop rows included, rather than over whatever record took its
      // place.
      ui::MessageBox(cookbook_.App(),
                     "This log entry was deleted meanwhile; it is saved as a new entry.",
                     ui::kMfInformation | ui::kMfOKButton);
      append = true;
      notes_->SetModified(true);
      sheet_.recordNo = {};
      hopsChanged_ = true;
    }
  }
  int32_t id = logId_;
  if (append) {
    id = tables.NextLogId();
    // Told before the notes are written, so no memo block is left that no
    // record points to.
    if (id > store::kMostLogId) {
      ui::MessageBox(cookbook_.App(),
                     recipes::IdentifiersUsedUpText("log entry", store::kMostLogId),
                     ui::kMfError | ui::kMfOKButton);
      return false;
    }
  }
  // A failed write is told and the window stays as it is; the tables are as
  // they were before this save.
  if (notes_->Modified()) {
    if (notes_->SaveMemo() != 0) {
      recipes::ShowEngineFailure(cookbook_);
      return false;
    }
    notesBlock = notes_->MemoBlock();
  }

  const char point = engine.DecimalMark();
  const store::LogRecord record = store::LogRecordFrom(
      {fields_.DateStarted.Str(), fields_.StartGravity.Str(), fields_.DateBottled.Str(),
       fields_.FinishGravity.Str(), fields_.HopIbus.Str()},
      {id, recipeId_, notesBlock, point, store::BlankDate(engine.Dates().Settings())});
  // The record and its hop rows are stored as one: a failure leaves the
  // entry and its rows as they were before this save.
  std::vector<store::HopRowSave> rows;
  if (hopsChanged_) rows = tools::HopRowSaves(sheet_, point);
  std::string message;
  uint32_t saved = 0;
  if (int rc = store::SaveLogEntry(tables, over, record, rows, &saved, &message); rc != 0) {
    recipes::ShowWriteFailure(cookbook_, rc, message);
    // The notes were stored into a memo the record never took up.
    notes_->SetModified(true);
    return false;
  }
  logId_ = id;
  recordNo_ = saved;
  if (hopsChanged_) {
    for (size_t row = 0; row < rows.size(); ++row) sheet_.recordNo[row] = rows[row].recordNo;
    hopsChanged_ = false;
    hopsDiffer_ = false;
  }
  saved_ = fields_;
  Retitle(saved_.DateStarted.Str());
  notes_->SetModified(false);
  // The entry keeps the identifier of its deleted recipe, as it always has
  // (its report and the log list show the name as unknown): the brewer is
  // told rather than left to wonder where it went.
  ui::MessageBox(cookbook_.App(),
                 recipeGone_ ? "Log Entry has been saved. Its recipe " + recipeName_ +
                                   " is deleted; the entry stays in the log without it."
                             : std::string("Log Entry has been saved"),
                 ui::kMfInformation | ui::kMfOKButton);
  return true;
}

bool LogEntryWindow::DeleteEntry() {
  if (logId_ == 0) return true;
  if (ui::MessageBox(cookbook_.App(), "Log entry to be deleted.  Proceed with deletion?",
                     ui::kMfConfirmation | ui::kMfYesNoCancel) != ui::CmdYes)
    return true;
  store::LogEntryDeletion deletion;
  store::DeleteLogEntry(cookbook_.Tables(), logId_, &deletion);
  if (deletion.entryError != 0)
    recipes::ShowWriteFailure(cookbook_, deletion.entryError, deletion.entryMessage);
  if (!deletion.gone) return false;
  sheet_.Clear();
  deleted_ = true;
  if (deletion.rowsError != 0)
    recipes::ShowWriteFailure(cookbook_, deletion.rowsError, deletion.rowsMessage);
  return true;
}

void LogEntryWindow::PrintEntry() {
  if (Changed()) {
    ui::Command answer = ui::MessageBox(cookbook_.App(), "Save Log Entry?",
                                        ui::kMfConfirmation | ui::kMfYesNoCancel);
    if (answer == ui::CmdNo) return;
    if (answer == ui::CmdYes && !SaveEntry()) return;
  }
  if (PrintLogReport(cookbook_, logId_, recipeId_)) recipes::TellPrinted(cookbook_);
}

void LogEntryWindow::RunHopWorksheet() {
  tools::WorksheetResult result =
      tools::RunHopWorksheet(cookbook_, sheet_, logId_, recipeId_, hopsChanged_);
  if (!result.confirmed) return;
  hopsChanged_ = true;
  // Rows that differ from the stored ones are a change of the entry even
  // when the Hop IBUs figure comes out the same (only a name changed).
  tools::HopSheet stored;
  tools::LoadHopRows(cookbook_.Tables(), logId_, stored);
  hopsDiffer_ = std::memcmp(&stored.rows, &sheet_.rows, sizeof stored.rows) != 0;
  if (result.ibuText) {
    ibuLine_->SetText(*result.ibuText);
    ibuLine_->DrawView();
  } else {
    // The figure could not be worked out (the error box said why): the
    // brewer types it in the field it was meant for.
    ibuLine_->Select();
  }
}

void LogEntryWindow::PrintLabels() {
  // An entry never saved has no batch number or dates to print.
  if (logId_ == 0) {
    if (ui::MessageBox(cookbook_.App(), "Save Log Entry before printing its labels?",
                       ui::kMfConfirmation | ui::kMfYesNoCancel) != ui::CmdYes ||
        !SaveEntry())
      return;
  }
  tools::PrintLabels(cookbook_, logId_, recipeId_);
}

void LogEntryWindow::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvBroadcast && ev.message.command == recipes::CmdRecipeDeleted &&
      ev.message.infoPtr != nullptr &&
      *static_cast<const int32_t*>(ev.message.infoPtr) == recipeId_) {
    // Not consumed: every window of the recipe's entries hears it.
    recipeGone_ = true;
    nameLine_->SetText("Recipe Name: " + recipeName_ + " (deleted)");
  }
  if (ev.what == ui::kEvCommand) {
    switch (ev.message.command) {
      case recipes::CmdSave:
        ClearEvent(ev);
        SaveEntry();
        return;
      case recipes::CmdPrint:
        ClearEvent(ev);
        PrintEntry();
        return;
      case recipes::CmdDelete:
        ClearEvent(ev);
        // A deletion that failed keeps the window and what it shows.
        if (DeleteEntry()) Close();
        return;
      case recipes::CmdHopWorksheet:
        ClearEvent(ev);
        RunHopWorksheet();
        return;
      case recipes::CmdBeerLabels:
        ClearEvent(ev);
        PrintLabels();
        return;
      default:
        break;
    }
  }
  ui::Window::HandleEvent(ev);
}

void LogEntryWindow::SetState(uint16_t flag, bool enable) {
  ui::Window::SetState(flag, enable);
  if ((flag & ui::kSfSelected) != 0) {
    if (enable) {
      EnableCommand(recipes::CmdHopWorksheet);
      EnableCommand(recipes::CmdBeerLabels);
    } else {
      DisableCommand(recipes::CmdHopWorksheet);
      DisableCommand(recipes::CmdBeerLabels);
    }
  }
}

bool LogEntryWindow::Valid(ui::Command command) {
  if (command == ui::CmdValid) return !unreadable_;
  if (deleted_) return true;
  if (!Changed()) return true;
  switch (
      ui::MessageBox(cookbook_.App(), "Save Log Entry?", ui::kMfInformation | ui::kMfYesNoCancel)) {
    case ui::CmdYes:
      return SaveEntry();
    case ui::CmdNo:
      notes_->SetModified(false);
      return true;
    default:
      return false;
  }
}

}  // namespace logbook
