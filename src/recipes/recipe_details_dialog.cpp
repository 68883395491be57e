/*
 * Builds the details form, checks it on OK and converts between a recipe record and the
 * fixed-width texts the form edits. FillDetails formats a record into RecipeDetails, the dialog
 * reads and writes those texts, and StoreDetails hands them through FieldsOf to the record
 * builder. The same decimal mark has to be used for filling, typing, checking and storing. The
 * form's data-carrying lines are inserted in the order of the RecipeDetails members, so a change
 * to one side needs the same change to the other.
 */
#include "recipes/recipe_details_dialog.h"

#include "input/number_input_line.h"
#include "recipes/number_fields.h"
#include "store/text.h"
#include "ui/controls/button.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/controls/static_text.h"
#include "ui/dialogs/message_box.h"

namespace recipes {

namespace {

// The zero test is made on the value before rounding, so only an exact 0 gives an empty field. A
// gravity of 1.05 at width 5 with 3 decimals gives "1.050", or "1,050" with a comma as the mark.
std::string NumberOrEmpty(double value, int width, int decimals, char point) {
  return value == 0 ? std::string() : store::NumberToText(value, width, decimals, point);
}

// Every line fills its picture (the dialog's own check), then every number
// fits the field it is stored in: the table would keep asterisks for one
// that does not, and the figure would be lost. The line at fault takes the
// focus.
class RecipeDetailsDialog : public ui::Dialog {
 public:
  explicit RecipeDetailsDialog(char mark)
      : ui::Dialog(ui::Rect{0, 5, 78, 17}, "ZYMO Recipe Details"), mark_(mark) {}

  // The three pointers do not own their lines. They are null until MakeRecipeDetailsDialog sets
  // them, and Valid uses them without a null test on OK, so they must be set before the dialog
  // runs.
  input::NumberInputLine* sg = nullptr;
  input::NumberInputLine* fg = nullptr;
  input::NumberInputLine* batch = nullptr;

  bool Valid(ui::Command command) override {
    if (!ui::Dialog::Valid(command)) return false;
    // Leaving by Cancel stores nothing, and CmdValid asks about the dialog itself, not its data;
    // neither needs the numbers to fit.
    if (command == ui::CmdCancel || command == ui::CmdValid) return true;
    // All three problems are worked out before one is shown; an empty text means the line passed.
    // The batch size is stored 4 wide with 1 decimal, so 99.9 fits, while 150 can be typed in four
    // characters but needs five as 150.0.
    struct Check {
      input::NumberInputLine* line;
      std::string problem;
    } checks[] = {
        {sg, GravityProblem("Starting Gravity", sg->Text(), mark_)},
        {fg, GravityProblem("Finishing Gravity", fg->Text(), mark_)},
        {batch, FitsNumberField(store::TypedNumber(batch->Text(), mark_), 4, 1)
                    ? std::string()
                    : "Recipe makes " + store::TrimRight(batch->Text()) +
                          " gallons is too large (at most 99" + mark_ + "9)."},
    };
    for (const Check& c : checks) {
      if (c.problem.empty()) continue;
      // Only the first problem in table order is told for each OK; a second one shows up at the
      // next try.
      ui::MessageBox(*this, c.problem, ui::kMfError | ui::kMfOKButton);
      c.line->Select();
      return false;
    }
    return true;
  }

 private:
  char mark_;
};

}  // namespace

bool RecipeNameLine::Valid(ui::Command command) {
  // The blank check is left out here, so that a form with no name yet can be opened and can be
  // cancelled.
  if (command == ui::CmdCancel || command == ui::CmdValid)
    return input::PictureInputLine::Valid(command);
  if (store::TrimRight(Text()).empty()) {
    // The line is selected before the box appears, and its content is marked afterwards, so that
    // the next key typed replaces the blanks.
    Select();
    ui::MessageBox(*this, "Recipe Name is required.", ui::kMfError | ui::kMfOKButton);
    SelectAll(true);
    return false;
  }
  return input::PictureInputLine::Valid(command);
}

// The input lines go in as name, category, method, the two gravities, batch size and age, with
// maximum lengths 50, 15, 15, 5, 5, 4 and 2, which match the PString sizes of RecipeDetails.
// Labels, history buttons, push buttons and static texts have no member in that record.
std::unique_ptr<ui::Dialog> MakeRecipeDetailsDialog(ui::HistoryStore& history, char mark) {
  auto d = std::make_unique<RecipeDetailsDialog>(mark);
  auto* name = d->Insert(std::make_unique<RecipeNameLine>(ui::Rect{2, 3, 54, 4}, 50, "*50@"));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{1, 2, 13, 3}, "Recipe Name", name));

  auto* category = d->Insert(std::make_unique<ui::InputLine>(ui::Rect{56, 3, 73, 4}, 15));
  d->Insert(
      std::make_unique<ui::History>(ui::Rect{73, 3, 76, 4}, category, kCategoryHistory, history));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{55, 2, 64, 3}, "Category", category));

  auto* method = d->Insert(std::make_unique<ui::InputLine>(ui::Rect{2, 5, 19, 6}, 15));
  d->Insert(std::make_unique<ui::History>(ui::Rect{19, 5, 22, 6}, method, kMethodHistory, history));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{1, 4, 15, 5}, "Recipe Method", method));

  // The line is kept on the dialog as well as inserted, because Valid needs to read it and move
  // the focus to it.
  d->sg = d->Insert(std::make_unique<input::NumberInputLine>(ui::Rect{41, 5, 48, 6}, 5,
                                                             input::kGravityPicture, mark));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{23, 5, 40, 6}, "Starting Gravity", d->sg));
  d->fg = d->Insert(std::make_unique<input::NumberInputLine>(ui::Rect{69, 5, 76, 6}, 5,
                                                             input::kGravityPicture, mark));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{50, 5, 68, 6}, "Finishing Gravity", d->fg));

  d->batch = d->Insert(std::make_unique<input::NumberInputLine>(ui::Rect{15, 7, 21, 8}, 4,
                                                                "[{#, }][#,.][#,.][#,]", mark));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{1, 7, 14, 8}, "Recipe makes", d->batch));
  // Age is a plain picture line that takes no decimal mark, since the weeks are whole numbers. It
  // is also missing from the size checks in Valid.
  auto* age =
      d->Insert(std::make_unique<input::PictureInputLine>(ui::Rect{45, 7, 49, 8}, 2, "[{#, }][#]"));
  d->Insert(std::make_unique<ui::Label>(ui::Rect{31, 7, 44, 8}, "Age Beer for", age));

  d->Insert(std::make_unique<ui::Button>(ui::Rect{54, 9, 64, 11}, "OK", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{66, 9, 76, 11}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{22, 7, 30, 8}, "gallons."));
  d->Insert(std::make_unique<ui::StaticText>(ui::Rect{50, 7, 56, 8}, "weeks."));
  // Selected last, once every control is in place, so that the form opens with the cursor on the
  // name.
  name->Select();
  return d;
}

void FillDetails(const store::RecipeRecord& recipe, const store::Engine& engine,
                 RecipeDetails& details) {
  const char point = engine.DecimalMark();
  // The texts are padded to their full widths, so code that shows or compares the name trims it
  // first.
  details.Name = store::PadRight(recipe.NAM_RCP, 50);
  details.Category = store::PadRight(recipe.CAT_RCP, 15);
  details.Method = store::PadRight(recipe.TXT_METHOD, 15);
  details.StartGravity = NumberOrEmpty(recipe.AVG_SG, 5, 3, point);
  details.FinishGravity = NumberOrEmpty(recipe.AVG_FG, 5, 3, point);
  details.BatchSize = NumberOrEmpty(recipe.QTY_RCP, 4, 1, point);
  details.AgeWeeks = NumberOrEmpty(recipe.TME_AGE_WK, 2, 0, point);
}

void StoreDetails(const RecipeDetails& details, const store::Engine& engine,
                  store::RecipeRecord& recipe) {
  // The present record goes in as the base for the new one, and the result then replaces it as a
  // whole.
  recipe = store::RecipeRecordFrom(recipe, FieldsOf(details), engine.DecimalMark());
}

store::RecipeFields FieldsOf(const RecipeDetails& details) {
  // The values are matched by position: three texts, then four numbers still in text form.
  // Swapping two of them would still compile.
  return {details.Name.View(),         details.Category.View(),      details.Method.View(),
          details.StartGravity.View(), details.FinishGravity.View(), details.BatchSize.View(),
          details.AgeWeeks.View()};
}

}  // namespace recipes
