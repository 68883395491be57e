#pragma once
// The recipe details dialog: the modal form for the descriptive fields of a
// recipe (name, category, method, gravities, batch size, weeks of ageing).
//
// The recipe window owns a RecipeDetails record; it fills the dialog from it,
// runs the dialog (help context 12) and reads it back only on OK. OK is
// accepted only when every field passed its check: the name must hold more
// than blanks, the numeric fields must fill their pictures.
//
// RecipeDetails <-> table record: FillDetails formats the numbers of the
// recipe buffer (zero shows as an empty field) with the country's decimal
// mark; StoreDetails pads the texts to their field widths and converts the
// numbers back (an empty field is 0, the weeks truncated to a whole number;
// the country's mark or a point is the decimal mark, never a thousands
// separator).

#include <memory>

#include "input/picture_input_line.h"
#include "store/engine/engine.h"
#include "store/recipe_record.h"
#include "store/tables.h"
#include "ui/controls/history_store.h"
#include "ui/core/dialog.h"
#include "ui/core/pstring.h"

namespace recipes {

// The dialog's data record, in the order of the controls that carry data.
struct RecipeDetails {
  ui::PString<50> Name;
  ui::PString<15> Category;
  ui::PString<15> Method;
  ui::PString<5> StartGravity;
  ui::PString<5> FinishGravity;
  ui::PString<4> BatchSize;
  ui::PString<2> AgeWeeks;
};
static_assert(sizeof(RecipeDetails) == 51 + 16 + 16 + 6 + 6 + 5 + 3);

// History lists of the category and method lines.
inline constexpr uint8_t kCategoryHistory = 1;
inline constexpr uint8_t kMethodHistory = 2;
inline constexpr uint16_t kRecipeDetailsHelp = 12;

// The name line: a picture line that refuses, on OK, a name of blanks only.
class RecipeNameLine : public input::PictureInputLine {
 public:
  using input::PictureInputLine::PictureInputLine;
  bool Valid(ui::Command command) override;
};

// Builds the dialog (not shown), its numbers typed and shown with `mark`
// (the engine's decimal mark). OK also refuses a number too large for its
// table field, naming it, with the focus on its line. The history store
// must outlive the dialog.
std::unique_ptr<ui::Dialog> MakeRecipeDetailsDialog(ui::HistoryStore& history, char mark = '.');

// The recipe buffer's descriptive fields into `details`.
void FillDetails(const store::RecipeRecord& recipe, const store::Engine& engine,
                 RecipeDetails& details);
// `details` into the recipe buffer's descriptive fields.
void StoreDetails(const RecipeDetails& details, const store::Engine& engine,
                  store::RecipeRecord& recipe);
// The dialog's fields as the record builder takes them (store::RecipeRecordFrom);
// they refer to `details`, which must outlive them.
store::RecipeFields FieldsOf(const RecipeDetails& details);

}  // namespace recipes
