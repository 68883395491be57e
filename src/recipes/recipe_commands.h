#pragma once
// The recipe commands the application dispatches: opening editor windows,
// the Get Recipe, Get Template and Delete pick lists, and the sort order.

#include <string>

#include "recipes/cookbook.h"
#include "ui/core/window.h"
#include "ui/editor/editor_services.h"

namespace recipes {

inline constexpr uint16_t kRecipeSelectionHelp = 10;

// The editor-style windows OpenEditor makes.
enum class EditorKind {
  kClipboard,  // the clipboard window (no number, the whole desktop); its
               // editor becomes the clipboard, with undo off
  kFile,       // a recipe window on the file `name` (empty: a new recipe)
  kStored,     // a recipe window on the stored recipe `name`
  kTemplate,   // a template window on the template `name`
};

// Opens an editor-style window and inserts it into the desktop (hidden when
// not `visible`); nullptr when it could not be made usable. File, stored and
// template windows are counted and numbered (window n at (n-1, n-1), number
// 0 at (-1, -1)), help context 57. A stored recipe that already has a
// window is not opened again: that window comes to the front and is returned.
ui::Window* OpenEditor(Cookbook& cookbook, EditorKind kind, const std::string& name, bool visible);

// Get Recipe: a new recipe when none is stored, else the pick list and the
// chosen recipe's window.
void GetRecipe(Cookbook& cookbook);
// Get Template: the pick list of recipes named "Template..." and a template
// window for the one chosen.
void GetTemplate(Cookbook& cookbook);
// Delete when no recipe window took it: the pick list, then the deletion.
void DeleteFromList(Cookbook& cookbook);
// The sort order dialog; the recipe list is rebuilt when the order changed.
void ChooseSortOrder(Cookbook& cookbook);
// Fills `templates` with the stored recipes whose names begin with
// "Template" (case sensitive), in the display form of the sort order.
void BuildTemplateList(Cookbook& cookbook, EntryList& templates);

}  // namespace recipes
