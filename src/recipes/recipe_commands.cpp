/*
 * Carries out the recipe commands: open, start from a template, delete, and change the sort order.
 * The picking commands share one path: a list is shown in the dialog, the chosen line is turned
 * back into a recipe name, and the name goes to OpenEditor or to the deletion. The cookbook's sort
 * order ties these steps together, because list lines are built and taken apart by it, so a
 * changed order needs a rebuilt recipe list.
 */
#include "recipes/recipe_commands.h"

#include "recipes/list_selection_dialog.h"
#include "recipes/recipe_list.h"
#include "recipes/recipe_window.h"
#include "recipes/sort_order_dialog.h"
#include "store/recipe_listing.h"
#include "ui/core/desktop.h"

namespace recipes {

namespace {

constexpr std::string_view kTemplatePrefix = "Template";

// Runs a recipe pick list; the chosen entry's recipe name, or empty.
bool PickRecipe(Cookbook& cookbook, const EntryList& list, std::string_view header,
                std::string* name) {
  // The right edge of 0 lies left of the left edge on purpose of sizing: the dialog widens the
  // rectangle to suit its texts.
  ListSelectionDialog dialog({5, 5, 0, 18}, "Recipe Selection", kSearchLine, list, header);
  dialog.options |= ui::kOfCentered;
  dialog.helpCtx = kRecipeSelectionHelp;
  if (cookbook.App().ExecView(dialog) == ui::CmdCancel) return false;
  const ListSelection& chosen = dialog.Selection();
  // Catches an end other than Cancel that chose nothing, such as OK on an empty list.
  if (!chosen.entry) return false;
  *name = NameOfEntry(chosen.entry->text, cookbook.sortOrder);
  return true;
}

const char* RecipeHeader(const Cookbook& cookbook) {
  return cookbook.sortOrder == kByCategory ? "Category         Name" : "Name";
}

}  // namespace

// Returns a window that the desktop or the program owns, or null when the new window is found not
// valid. A stored recipe that already has a window gets that one back, shown and selected only
// when `visible` is set.
ui::Window* OpenEditor(Cookbook& cookbook, EditorKind kind, const std::string& name, bool visible) {
  ui::Program& app = cookbook.App();
  std::unique_ptr<ui::Window> window;
  const ui::Desktop& desk = *app.GetDesktop();
  if (kind == EditorKind::kClipboard) {
    window =
        std::make_unique<ui::EditWindow>(desk.Room({0, 0}), std::string(), 0, cookbook.Editor());
  } else {
    if (kind == EditorKind::kStored) {
      if (ui::Window* open = WindowOfRecipe(cookbook, name)) {
        // A second window on the record would let one save undo the other.
        if (!visible) return open;
        open->Show();
        open->Select();
        return open;
      }
    }
    cookbook.WindowOpened();
    const int n = cookbook.TakeWindowNumber();
    // Each window number shifts the corner by one cell: window 1 asks for offset 0,0 and window 3
    // for 2,2.
    const ui::Rect bounds = desk.Room({n - 1, n - 1});
    if (kind == EditorKind::kTemplate)
      window = std::make_unique<TemplateWindow>(cookbook, bounds, name, n);
    else
      window = std::make_unique<RecipeWindow>(
          cookbook, bounds, name, n,
          kind == EditorKind::kStored ? RecipeWindow::Source::Stored : RecipeWindow::Source::File);
  }
  std::unique_ptr<ui::View> valid = app.ValidView(std::move(window));
  if (!valid) return nullptr;
  // Taken before ownership moves on below; the pointer stays good because the view itself does not
  // move.
  auto* result = static_cast<ui::Window*>(valid.get());
  if (kind == EditorKind::kClipboard) {
    ui::FileEditor* editor = static_cast<ui::EditWindow*>(result)->GetEditor();
    cookbook.Editor().clipboard = editor;
    editor->SetUndoEnabled(false);
  }
  result->helpCtx = kRecipeWindowHelp;
  if (!visible) result->Hide();
  if (ui::Desktop* desktop = app.GetDesktop())
    desktop->Insert(std::move(valid));
  else
    app.Insert(std::move(valid));
  return result;
}

void GetRecipe(Cookbook& cookbook) {
  // With nothing to pick from, an unnamed editor window opens instead of an empty list.
  if (cookbook.recipeList.Empty()) {
    OpenEditor(cookbook, EditorKind::kFile, std::string(), true);
    return;
  }
  std::string name;
  if (PickRecipe(cookbook, cookbook.recipeList, RecipeHeader(cookbook), &name))
    OpenEditor(cookbook, EditorKind::kStored, name, true);
}

void BuildTemplateList(Cookbook& cookbook, EntryList& templates) {
  std::vector<store::RecipeListing> found;
  // A failed read halts (halting on); when the handler returns, the list
  // offers the templates read before it.
  (void)store::ListRecipesNamedFrom(cookbook.Tables(), kTemplatePrefix, &found);
  // The lines must be built with the same sort order that PickRecipe uses to get the name back.
  // Insert drops a line whose text is already there.
  for (const store::RecipeListing& recipe : found)
    templates.Insert({static_cast<int32_t>(recipe.recordNo),
                      RecipeListLine(recipe.category, recipe.name, cookbook.sortOrder)});
}

void GetTemplate(Cookbook& cookbook) {
  EntryList templates;
  BuildTemplateList(cookbook, templates);
  std::string name;
  if (PickRecipe(cookbook, templates, "Name", &name))
    OpenEditor(cookbook, EditorKind::kTemplate, name, true);
}

// The recipe is passed on by name, not by the entry's record number. Cancelling, or OK on an empty
// list, deletes nothing.
void DeleteFromList(Cookbook& cookbook) {
  std::string name;
  if (PickRecipe(cookbook, cookbook.recipeList, RecipeHeader(cookbook), &name))
    DeleteRecipeByName(cookbook, name);
}

void ChooseSortOrder(Cookbook& cookbook) {
  const int before = cookbook.sortOrder;
  uint16_t order = static_cast<uint16_t>(before);
  std::unique_ptr<ui::Dialog> dialog = MakeSortOrderDialog();
  if (cookbook.App().ExecuteDialog(*dialog, &order) == ui::CmdCancel) return;
  // Any value other than kByName counts as kByCategory, so the cookbook holds one of the two.
  cookbook.sortOrder = order == kByName ? kByName : kByCategory;
  if (cookbook.sortOrder != before) BuildRecipeList(cookbook);
}

}  // namespace recipes
