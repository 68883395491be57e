#pragma once
// RecipeWindow: a desktop editor window holding one recipe, its text in the
// editor and, out of sight until the user saves, its descriptive fields
// (RecipeDetails) and its identity in the recipe table (RecipeId).
//
// Construction (the caller has done the window bookkeeping of cookbook.h and
// passes the number it took; the destructor gives it back):
//  - File: `text` is a file name, loaded by the editor (empty: a new recipe);
//    a named file counts as modified.
//  - Stored: `text` is a recipe name, looked up in the name index; found, its
//    text and fields are loaded; not found, "<name> not found." is shown and
//    the window opens empty (StoredName kept, RecipeId 0).
//  - TemplateWindow: loaded as Stored, then made a new, modified recipe.
//
// While focused the window takes CmdSave (SaveRecipe), CmdDelete
// (DeleteRecipe, then closes), CmdOpenLog and the right mouse button
// (OpenRecipeLog, only for a stored recipe) and CmdPrint (PrintRecipe); all
// else is the editor window's. Closing a modified text asks "Save?" through
// the editor message function: Yes saves (and closes whatever the save did),
// No forgets the changes, Cancel keeps the window open, and so does a save
// that did not happen (Esc in the details dialog), which stops an exit too.
//
// Table access selects its work area first. A read or write that fails
// while loading, saving or deleting (disk full, I/O error, a damaged memo
// file) is told in an error box (write_failure.h) and never ends the
// program: a failed save or delete keeps the window open with its text; a
// stored text that cannot be read keeps the window from opening (Valid
// refuses it), so no save can store an empty text over the one the table
// still points to.

#include <cstdint>
#include <optional>
#include <string>

#include "recipes/cookbook.h"
#include "recipes/recipe_details_dialog.h"
#include "ui/editor/editor_window.h"

namespace recipes {

inline constexpr uint16_t kRecipeWindowHelp = 57;

class RecipeWindow : public ui::EditWindow {
 public:
  enum class Source { File, Stored };
  RecipeWindow(Cookbook& cookbook, const ui::Rect& bounds, const std::string& text, int number,
               Source source);
  ~RecipeWindow() override;

  std::string GetTitle(int maxSize) const override;
  void HandleEvent(ui::Event& ev) override;
  // Save to File is this window's while it is the selected one: it goes with
  // the selection to a log window or the clipboard and comes back with it.
  void SetState(uint16_t flag, bool enable) override;
  bool Valid(ui::Command command) override;

  virtual void MarkSaved();
  virtual void MarkModified();
  // Asks for the details (proposing a name and gravities for a new recipe)
  // and stores the recipe: a new record, or after "Replace ...?" the stored
  // one in place. A new recipe under a name already stored asks "A recipe
  // named ... is already stored. Replace it?": Yes stores over that record,
  // No returns to the details, Cancel stops; while that recipe has a window
  // it is not replaced (told, back to the details). True when the recipe was
  // stored; false (nothing written) for Cancel, Esc or a refused question.
  virtual bool SaveRecipe();
  // The text differs from the stored one (or, never stored, is not empty),
  // whatever Save to File did to the editor's own flag.
  bool TextChanged() const;
  // Deletes this window's own recipe (by RecipeId) after confirmation;
  // nothing for a recipe that is not stored. False when the deletion failed
  // (a full disk, an I/O error: told in an error box, the recipe still
  // stored); the window then stays open with its text.
  virtual bool DeleteRecipe();
  // Its recipe was deleted elsewhere (the Delete pick list): the window
  // forgets the record and closes, after "Save?" when its text changed
  // (Yes stores it as a new recipe; Cancel keeps it open, unstored).
  void RecipeDeleted();
  virtual void OpenRecipeLog();
  virtual void PrintRecipe();
  // Details to propose at the first save of a recipe never stored, in place
  // of those its text suggests (a scaled copy proposes its original's).
  void SetProposedDetails(const RecipeDetails& details) { proposed_ = details; }

  const std::string& StoredName() const { return storedName_; }
  const RecipeDetails& Details() const { return details_; }
  int32_t RecipeId() const { return recipeId_; }
  ui::Editor& TextEditor() const { return *GetEditor(); }

 protected:
  void LoadStoredRecipe();
  void MakeUnstored();
  Cookbook& cookbook_;

 private:
  // Proposals from the text for a recipe never stored.
  void ProposeDetails();
  // "Replace ...?"; on Yes StoreOver, its number in `*rc`. False on No.
  bool StoreReplacing(int* rc);
  // Stores the details over the recipe the last seek found, and the text
  // when it changed or that record holds another recipe's; StoreNew as a new
  // record, with the text. The record is built from the details alone
  // (store::RecipeRecordFrom) and then written (store/recipe_record.h). Both
  // return 0 or the engine's error number, its message in saveFailure_; on
  // failure the recipe list is left as it was. StoreNew writes nothing when
  // the identifiers are used up (kMostRecipeId): it says so and returns -1.
  int StoreOver();
  // The identifier of the stored recipe whose whole name is `name`, 0 when none.
  int32_t StoredNameId(const std::string& name);
  int StoreNew();
  // After a store: on success Saved() and true; on failure the error box
  // and false, the window left modified with its text.
  bool Stored(int rc);
  void Saved();

  std::string saveFailure_;
  std::string storedName_;
  // The text as the table holds it; none for a recipe never stored.
  std::optional<std::string> storedText_;
  RecipeDetails details_{};
  std::optional<RecipeDetails> proposed_;
  int32_t recipeId_ = 0;
  // The stored recipe could not be read (told already): the window is not
  // to be opened.
  bool unreadable_ = false;
};

// A new recipe started from a stored template.
class TemplateWindow : public RecipeWindow {
 public:
  TemplateWindow(Cookbook& cookbook, const ui::Rect& bounds, const std::string& name, int number);
};

// The name a new recipe's text proposes: from the first letter or digit to
// the line end, trailing blanks removed when short enough, at most 50
// characters; empty when it starts with "Template".
std::string ProposedName(std::string_view text);
// Up to two gravities the text mentions ("1.0" and the four characters from
// there forming a number; "1,0" too where the country's decimal mark is a
// comma, as its brewers write them), the larger first; 0 for none.
void ProposedGravities(std::string_view text, char decimalMark, double* start, double* finish);

// Makes the record whose whole name is `name` current (among those sharing
// its 25-character key; the first of them when none matches in full).
// Leaves the recipe area selected in name order. False when no key matches.
bool FindRecipeByName(Cookbook& cookbook, const std::string& name);
// "<name> to be deleted.  Proceed with deletion?", then deletes the recipe
// found by name and drops its line from the recipe list. Its window closes
// (RecipeWindow::RecipeDeleted) and its log windows hear CmdRecipeDeleted.
// The same follows a deletion from the recipe's own window.
void DeleteRecipeByName(Cookbook& cookbook, const std::string& name);
// The window already showing the stored recipe `name` (as the name index
// finds it), or nullptr: a recipe has one window at a time.
ui::Window* WindowOfRecipe(Cookbook& cookbook, const std::string& name);

}  // namespace recipes
