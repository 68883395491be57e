#include "recipes/recipe_window.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/number.h"
#include "recipes/commands.h"
#include "recipes/memo_lines.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_report.h"
#include "recipes/write_failure.h"
#include "store/engine/memo_file.h"
#include "store/log_listing.h"
#include "store/recipe_record.h"
#include "store/text.h"
#include "ui/core/desktop.h"
#include "ui/dialogs/message_box.h"

namespace recipes {

namespace {

constexpr std::string_view kTemplatePrefix = "Template";

// What a store returns when it wrote nothing and has told the brewer why;
// engine error numbers are all above 0.
constexpr int kRefused = -1;

// A letter or digit of the character set (CP 437): the accented letters
// 0x80-0x9A and 0xA0-0xA5 count, so the umlaut U of a German "Uber-Pils" is kept.
bool IsNameStart(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5);
}

// The five characters at `at` as a number that uses all of them, its
// decimal mark `mark`.
bool GravityAt(std::string_view text, size_t at, char mark, double* value) {
  std::string_view five = text.substr(at, 5);
  if (five.size() < 5) return false;
  return base::ParseNumber(five, mark, value);
}

// The windows showing stored recipe `id` (at most one, but a window opened
// before that rule is no reason to fail).
std::vector<RecipeWindow*> WindowsOfRecipe(Cookbook& cookbook, int32_t id) {
  std::vector<RecipeWindow*> found;
  ui::Desktop* desktop = cookbook.App().GetDesktop();
  if (!desktop || id == 0) return found;
  for (ui::View* v : desktop->Children())
    if (auto* w = dynamic_cast<RecipeWindow*>(v); w && w->RecipeId() == id) found.push_back(w);
  return found;
}

// After recipe `id` is deleted: its windows other than `deleting` close, and
// the windows of its log entries hear of it.
void RecipeGone(Cookbook& cookbook, int32_t id, const RecipeWindow* deleting) {
  for (RecipeWindow* w : WindowsOfRecipe(cookbook, id))
    if (w != deleting) w->RecipeDeleted();
  if (ui::Desktop* desktop = cookbook.App().GetDesktop())
    ui::Message(desktop, ui::kEvBroadcast, CmdRecipeDeleted, &id);
}

// Finds recipe `id` (by identifier) or, for 0, the one named `name`, and
// deletes it and then its list line; the recipe's other windows close
// (RecipeGone). A read or write that fails (a full
// disk, an I/O error) is told and changes neither: the mark is one byte,
// so the record is either deleted or as it was. False when it failed.
bool DeleteStored(Cookbook& cookbook, int32_t id, const std::string& name,
                  const RecipeWindow* deleting) {
  store::Engine& engine = cookbook.Engine();
  store::Tables& tables = cookbook.Tables();
  int rc = 0;
  std::string message;
  bool found = false;
  bool marked = false;
  std::string line;
  {
    store::HaltingOff quiet(engine);
    found = id != 0 ? tables.FindRecipe(id) : tables.FindRecipeByName(name);
    rc = engine.ErrorNumber();
    message = engine.ErrorMessage();
    if (found && rc == 0) {
      id = tables.recipe.ID_RCP;
      line = RecipeListLine(tables.recipe, cookbook.sortOrder);
      // A mark written whose commit failed reads as deleted: the list
      // follows what the table shows.
      rc = store::DeleteFoundRecipe(tables, &marked, &message);
    }
  }
  if (rc != 0) ShowWriteFailure(cookbook, rc, message);
  if (rc != 0 && !marked) return false;
  if (!found) {
    ui::MessageBox(cookbook.App(), "Error " + store::TrimRight(name) + " not found.",
                   ui::kMfError | ui::kMfOKButton);
    return true;
  }
  cookbook.recipeList.Remove(line);
  RecipeGone(cookbook, id, deleting);
  return true;
}

// Whether the memo can hold the text: a line longer than a stored line is
// stored in pieces (store::MemoLinePieces) and comes back whole, so only
// the count of stored lines, the pieces included, can be too high. A text
// of more would fail the memo write, and the engine's halt on it would end
// the program with the text unsaved. The brewer is told, and the window
// stays open with the cursor on the line at fault (the first one past the
// limit).
bool FitsMemo(Cookbook& cookbook, ui::Editor& editor) {
  if (size_t line = FirstLinePastMemo(editor.Text(), store::kMaxMemoLines)) {
    ui::MessageBox(cookbook.App(),
                   "The recipe text has more than " + std::to_string(store::kMaxMemoLines) +
                       " lines and cannot be stored.",
                   ui::kMfError | ui::kMfOKButton);
    editor.GoToLine(line - 1);
    return false;
  }
  return true;
}

// The brewing log entries of a recipe are not deleted with it: the question
// says how many there are, so the brewer is not surprised by them later.
bool ConfirmDeletion(Cookbook& cookbook, const std::string& name, int32_t recipeId) {
  int entries = 0;
  if (recipeId != 0) {
    // Only a count for the question: a log that cannot be read asks without it.
    store::HaltingOff quiet(cookbook.Engine());
    entries = cookbook.Tables().VisitRecipeLogs(recipeId, [] { return true; });
    if (cookbook.Engine().ErrorNumber() != 0) entries = 0;
  }
  std::string question = store::TrimRight(name) + " to be deleted.  ";
  if (entries > 0)
    question += "Its " + std::to_string(entries) +
                (entries == 1 ? " brewing log entry stays" : " brewing log entries stay") +
                " in the log.  ";
  return ui::MessageBox(cookbook.App(), question + "Proceed with deletion?",
                        ui::kMfConfirmation | ui::kMfYesNoCancel) == ui::CmdYes;
}

}  // namespace

// --- proposals ----------------------------------------------------------------

std::string ProposedName(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && !IsNameStart(static_cast<unsigned char>(text[start]))) ++start;
  size_t end = text.find('\r', start);
  if (end == std::string_view::npos) end = text.size();
  std::string name(text.substr(start, end - start));
  if (name.size() <= 51) name = store::TrimRight(name);
  if (name.size() > 50) name.resize(50);
  if (name.compare(0, kTemplatePrefix.size(), kTemplatePrefix) == 0) name.clear();
  return name;
}

void ProposedGravities(std::string_view text, char decimalMark, double* start, double* finish) {
  double values[2] = {0, 0};
  int found = 0;
  // A point in every country, as recipe texts have always been written.
  for (size_t at = 0; at + 3 <= text.size() && found < 2; ++at) {
    if (text[at] != '1' || text[at + 2] != '0') continue;
    const char mark = text[at + 1];
    if (mark != '.' && mark != decimalMark) continue;
    if (GravityAt(text, at, mark, &values[found])) {
      ++found;
      at += 2;
    }
  }
  if (values[0] < values[1]) std::swap(values[0], values[1]);
  *start = values[0];
  *finish = values[1];
}

// --- lookups ------------------------------------------------------------------

bool FindRecipeByName(Cookbook& cookbook, const std::string& name) {
  return cookbook.Tables().FindRecipeByName(name);
}

void DeleteRecipeByName(Cookbook& cookbook, const std::string& name) {
  int32_t id = 0;
  {
    store::HaltingOff quiet(cookbook.Engine());
    if (FindRecipeByName(cookbook, name)) id = cookbook.Tables().recipe.ID_RCP;
  }
  if (!ConfirmDeletion(cookbook, name, id)) return;
  DeleteStored(cookbook, 0, name, nullptr);
}

ui::Window* WindowOfRecipe(Cookbook& cookbook, const std::string& name) {
  int32_t id = 0;
  {
    // Only a lookup: a table that cannot be read is told when the window
    // that is then opened reads it.
    store::HaltingOff quiet(cookbook.Engine());
    if (FindRecipeByName(cookbook, name) && cookbook.Engine().ErrorNumber() == 0)
      id = cookbook.Tables().recipe.ID_RCP;
  }
  std::vector<RecipeWindow*> windows = WindowsOfRecipe(cookbook, id);
  return windows.empty() ? nullptr : windows.front();
}

// --- the window ---------------------------------------------------------------

RecipeWindow::RecipeWindow(Cookbook& cookbook, const ui::Rect& bounds, const std::string& text,
                           int number, Source source)
    : ui::EditWindow(bounds, source == Source::File ? text : std::string(), number,
                     cookbook.Editor()),
      cookbook_(cookbook) {
  helpCtx = kRecipeWindowHelp;
  // The window asks its own question before it closes.
  GetEditor()->confirmClose = false;
  if (source == Source::File) {
    if (!text.empty()) MarkModified();
  } else {
    storedName_ = text.substr(0, 50);
    LoadStoredRecipe();
  }
  cookbook_.App().EnableCommands(Cookbook::WindowCommands());
}

RecipeWindow::~RecipeWindow() {
  cookbook_.WindowClosed(Number());
}

void RecipeWindow::LoadStoredRecipe() {
  store::Engine& engine = cookbook_.Engine();
  store::Tables& tables = cookbook_.Tables();
  bool found = false;
  {
    store::HaltingOff quiet(engine);
    found = FindRecipeByName(cookbook_, storedName_);
  }
  if (engine.ErrorNumber() != 0) {
    ShowEngineFailure(cookbook_);
    unreadable_ = true;
    return;
  }
  if (!found) {
    ui::MessageBox(cookbook_.App(), store::TrimRight(storedName_) + " not found.",
                   ui::kMfError | ui::kMfOKButton);
    return;
  }
  std::string text;
  if (int rc = store::ReadRecordNotes(engine, store::kRecipeArea, engine.RecNo(),
                                      tables.recipe.TXT_RCP, &text);
      rc != 0) {
    // Opened with an empty text, the window would offer to store that over
    // the block number the record still holds, and the text would be gone
    // for good; unopened, the record stays as it is for a repair.
    ui::MessageBox(cookbook_.App(),
                   "Recipe " + std::to_string(tables.recipe.ID_RCP) + "'s text cannot be read: " +
                       MemoReadProblem(rc, engine.ErrorMessage(), "ZYMORCP.DBT"),
                   ui::kMfError | ui::kMfOKButton);
    unreadable_ = true;
    return;
  }
  ui::FileEditor& editor = *GetEditor();
  editor.SetUndoEnabled(false);
  recipeId_ = tables.recipe.ID_RCP;
  FillDetails(tables.recipe, engine, details_);
  editor.LoadText(text);
  editor.SetUndoEnabled(true);
  MarkSaved();
}

void RecipeWindow::MakeUnstored() {
  storedName_.clear();
  recipeId_ = 0;
  storedText_.reset();
  MarkModified();
}

std::string RecipeWindow::GetTitle(int maxSize) const {
  if (recipeId_ == 0) return ui::EditWindow::GetTitle(maxSize);
  std::string title = store::TrimRight(storedName_);
  if (maxSize >= 0 && title.size() > static_cast<size_t>(maxSize))
    title.resize(static_cast<size_t>(maxSize));
  return title;
}

void RecipeWindow::MarkSaved() {
  GetEditor()->SetModified(false);
  storedText_ = GetEditor()->Text();
}

void RecipeWindow::MarkModified() {
  GetEditor()->SetModified(true);
}

void RecipeWindow::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvMouseDown && (ev.mouse.buttons & ui::kButtonRight)) {
    if (recipeId_ != 0) OpenRecipeLog();
    ClearEvent(ev);
    return;
  }
  ui::EditWindow::HandleEvent(ev);
  if (ev.what != ui::kEvCommand) return;
  switch (ev.message.command) {
    case CmdSave:
      ClearEvent(ev);
      SaveRecipe();
      break;
    case CmdDelete:
      ClearEvent(ev);
      // A deletion that failed keeps the window and its text.
      if (DeleteRecipe()) Close();
      break;
    case CmdOpenLog:
      ClearEvent(ev);
      if (recipeId_ != 0) OpenRecipeLog();
      break;
    case CmdPrint:
      ClearEvent(ev);
      PrintRecipe();
      break;
    default:
      break;
  }
}

void RecipeWindow::SetState(uint16_t flag, bool enable) {
  ui::EditWindow::SetState(flag, enable);
  if ((flag & ui::kSfSelected) == 0) return;
  // The tools that read the recipe's text follow Save to File.
  for (ui::Command command : {ui::CmdSaveToFile, CmdRecipeFigures, CmdScaleRecipe}) {
    if (enable)
      EnableCommand(command);
    else
      DisableCommand(command);
  }
}

bool RecipeWindow::TextChanged() const {
  const ui::FileEditor& editor = *GetEditor();
  if (editor.Modified()) return true;
  // Save to File clears the editor's flag: what counts for the book is
  // whether the text differs from the stored one.
  return storedText_ ? editor.Text() != *storedText_ : !editor.Text().empty();
}

bool RecipeWindow::Valid(ui::Command command) {
  if (command == ui::CmdValid) return !unreadable_ && ui::EditWindow::Valid(command);
  if (!TextChanged()) return true;
  ui::EditorMessageArgs args;
  int code = ui::kEdSaveUntitled;
  if (!storedName_.empty()) {
    code = ui::kEdSaveModify;
    args.fileName = store::TrimRight(storedName_);
  }
  switch (cookbook_.Editor().Ask(code, args)) {
    case ui::CmdYes:
      // A save that did not happen (a text that cannot be stored, Cancel
      // or Esc in the details dialog, a refused replacement) keeps the
      // window open with its text, and stops the exit.
      return SaveRecipe();
    case ui::CmdNo:
      MarkSaved();
      return true;
    default:
      return false;
  }
}

// --- saving -------------------------------------------------------------------

void RecipeWindow::ProposeDetails() {
  if (proposed_) {
    details_ = *proposed_;
    return;
  }
  details_ = RecipeDetails{};
  ui::FileEditor& editor = *GetEditor();
  const std::string text = editor.Text();
  details_.Name = ProposedName(text);
  double start = 0;
  double finish = 0;
  const char point = cookbook_.Engine().DecimalMark();
  ProposedGravities(text, point, &start, &finish);
  if (start != 0) details_.StartGravity = store::NumberToText(start, 5, 3, point);
  if (finish != 0) details_.FinishGravity = store::NumberToText(finish, 5, 3, point);
  editor.ScrollTo(0, 0);
}

bool RecipeWindow::SaveRecipe() {
  if (TextChanged() && !FitsMemo(cookbook_, *GetEditor())) {
    return false;
  }
  if (storedName_.empty()) ProposeDetails();
  store::Tables& tables = cookbook_.Tables();
  int32_t sameName = 0;
  for (;;) {
    std::unique_ptr<ui::Dialog> dialog =
        MakeRecipeDetailsDialog(cookbook_.History(), cookbook_.Engine().DecimalMark());
    dialog->helpCtx = kRecipeDetailsHelp;
    if (cookbook_.App().ExecuteDialog(*dialog, &details_) == ui::CmdCancel) return false;
    dialog.reset();
    if (recipeId_ != 0) break;
    // A second record of a stored name could never be reached: the list
    // shows one line and opening finds the older record.
    sameName = StoredNameId(details_.Name.Str());
    if (sameName == 0) break;
    // Stored over while it has a window, the recipe would have two again.
    if (!WindowsOfRecipe(cookbook_, sameName).empty()) {
      ui::MessageBox(cookbook_.App(),
                     store::TrimRight(details_.Name.Str()) +
                         " is open in another window. Close that window to replace it, or "
                         "choose another name.",
                     ui::kMfError | ui::kMfOKButton);
      continue;
    }
    const ui::Command answer =
        ui::MessageBox(cookbook_.App(),
                       "A recipe named " + store::TrimRight(details_.Name.Str()) +
                           " is already stored. Replace it?",
                       ui::kMfWarning | ui::kMfYesNoCancel);
    if (answer == ui::CmdYes) break;
    if (answer != ui::CmdNo) return false;
  }

  if (sameName != 0 && tables.FindRecipe(sameName)) return Stored(StoreOver());
  if (recipeId_ != 0 && tables.FindRecipe(recipeId_)) {
    int rc = 0;
    if (!StoreReplacing(&rc)) return false;
    return Stored(rc);
  }
  // A recipe deleted meanwhile is stored anew rather than over another one.
  return Stored(StoreNew());
}

bool RecipeWindow::Stored(int rc) {
  if (rc == kRefused) return false;
  if (rc != 0) {
    // The window keeps its text and stays modified; the tables are as
    // before this save.
    ShowWriteFailure(cookbook_, rc, saveFailure_);
    return false;
  }
  Saved();
  return true;
}

int32_t RecipeWindow::StoredNameId(const std::string& name) {
  store::Tables& tables = cookbook_.Tables();
  if (!tables.FindRecipeByName(name)) return 0;
  return store::TrimRight(tables.recipe.NAM_RCP) == store::TrimRight(name) ? tables.recipe.ID_RCP
                                                                           : 0;
}

bool RecipeWindow::StoreReplacing(int* rc) {
  store::Tables& tables = cookbook_.Tables();
  const std::string question = "Replace " + store::TrimRight(tables.recipe.NAM_RCP) + "?";
  if (ui::MessageBox(cookbook_.App(), question, ui::kMfWarning | ui::kMfYesNoCancel) != ui::CmdYes)
    return false;
  *rc = StoreOver();
  return true;
}

int RecipeWindow::StoreOver() {
  store::Tables& tables = cookbook_.Tables();
  const store::RecipeRecord& stored = tables.recipe;
  // The record may hold another text than this window's (a recipe of the
  // same name replaced): the text is always written then.
  const bool writeText = stored.ID_RCP != recipeId_ || TextChanged();
  const std::string oldLine = RecipeListLine(stored, cookbook_.sortOrder);
  const store::RecipeRecord record =
      store::RecipeRecordFrom(stored, FieldsOf(details_), cookbook_.Engine().DecimalMark());
  const std::vector<std::string> lines =
      writeText ? store::RecipeTextLines(GetEditor()->Text()) : std::vector<std::string>();
  uint32_t recordNo = 0;
  if (int rc = store::ReplaceRecipe(tables, record, writeText ? &lines : nullptr, &recordNo,
                                    &saveFailure_))
    return rc;
  cookbook_.recipeList.Remove(oldLine);
  cookbook_.recipeList.Insert(
      {static_cast<int32_t>(recordNo), RecipeListLine(tables.recipe, cookbook_.sortOrder)});
  return 0;
}

int RecipeWindow::StoreNew() {
  store::Tables& tables = cookbook_.Tables();
  const int32_t id = tables.NextRecipeId();
  // Told before the memo is written: a text stored for a record that cannot
  // be appended would stay in the memo file, used by nothing.
  if (id > store::kMostRecipeId) {
    ui::MessageBox(cookbook_.App(), IdentifiersUsedUpText("recipe", store::kMostRecipeId),
                   ui::kMfError | ui::kMfOKButton);
    return kRefused;
  }
  store::RecipeRecord fresh;
  fresh.ID_RCP = id;
  const store::RecipeRecord record =
      store::RecipeRecordFrom(fresh, FieldsOf(details_), cookbook_.Engine().DecimalMark());
  const std::vector<std::string> lines = store::RecipeTextLines(GetEditor()->Text());
  uint32_t recordNo = 0;
  if (int rc = store::AppendRecipe(tables, record, &lines, &recordNo, &saveFailure_)) return rc;
  cookbook_.recipeList.Insert(
      {static_cast<int32_t>(recordNo), RecipeListLine(tables.recipe, cookbook_.sortOrder)});
  return 0;
}

void RecipeWindow::Saved() {
  MarkSaved();
  storedName_ = details_.Name.Str();
  recipeId_ = cookbook_.Tables().recipe.ID_RCP;
  if (ui::Desktop* desktop = cookbook_.App().GetDesktop())
    ui::Message(desktop, ui::kEvBroadcast, ui::CmdUpdateTitle);
}

// --- delete, log, print -------------------------------------------------------

bool RecipeWindow::DeleteRecipe() {
  if (recipeId_ == 0) return true;
  if (!ConfirmDeletion(cookbook_, storedName_, recipeId_)) return true;
  return DeleteStored(cookbook_, recipeId_, storedName_, this);
}

void RecipeWindow::RecipeDeleted() {
  // What the window shows is no longer stored: closing asks about changes
  // as for any unstored text, and a save stores it as a new recipe.
  recipeId_ = 0;
  Close();
}

void RecipeWindow::OpenRecipeLog() {
  if (recipeId_ == 0 || !cookbook_.openRecipeLog) return;
  cookbook_.Tables().FindRecipe(recipeId_);
  cookbook_.openRecipeLog(recipeId_);
}

void RecipeWindow::PrintRecipe() {
  PrintRecipeReport(cookbook_, recipeId_, GetEditor()->Text());
}

// --- templates ----------------------------------------------------------------

TemplateWindow::TemplateWindow(Cookbook& cookbook, const ui::Rect& bounds, const std::string& name,
                               int number)
    : RecipeWindow(cookbook, bounds, name, number, Source::Stored) {
  MakeUnstored();
}

}  // namespace recipes
