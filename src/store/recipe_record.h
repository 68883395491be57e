#pragma once
// A recipe as the windows, the exports and the imports store and read it:
// the record built from a window's fields (a pure function), the writes of
// a save, a deletion and an import, and the walk of every stored recipe.
//
// The writes run with the engine's halting off and return 0 or the engine's
// error number with its message in `*message`. A text goes to the memo file
// first and is committed there before the record that points to it is
// written, so a failure at any point leaves the recipe as it was: its record
// names its old text, and at worst the new text's blocks stay unused in the
// memo file. On success the recipe area is selected, on the record written,
// in identifier order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/tables.h"

namespace store {

// A recipe's descriptive fields as a window holds them: texts as typed,
// numbers as typed with the country's decimal mark or a point.
struct RecipeFields {
  std::string_view name;
  std::string_view category;
  std::string_view method;
  std::string_view startGravity;
  std::string_view finishGravity;
  std::string_view batchSize;
  std::string_view ageWeeks;
};

// `stored` with `fields` put in: the texts blank-filled (and cut) to their
// field widths (name 50, category and method 15); the numbers read with
// `mark` or a point as the decimal mark and no thousands separator, an empty
// one 0, the weeks cut to a whole number. Identifier, text block and deletion
// mark stay those of `stored`.
RecipeRecord RecipeRecordFrom(const RecipeRecord& stored, const RecipeFields& fields, char mark);

// An editor's text as the memo lines that store it: the lines between its
// carriage returns, the part after the last one included (an empty line
// when the text ends with a line break), so that reading them back and
// joining them with carriage returns gives the text again.
std::vector<std::string> RecipeTextLines(std::string_view text);

// Writes `record` over the stored recipe whose identifier is record.ID_RCP
// (its first record in identifier order), with `textLines` as its new text
// when given; without them the record keeps the text block it carries.
// `*recordNo` is the record written. A recipe no longer stored is 212.
int ReplaceRecipe(Tables& tables, RecipeRecord record, const std::vector<std::string>* textLines,
                  uint32_t* recordNo, std::string* message);

// Appends `record` (its identifier taken by the caller from NextRecipeId and
// checked against kMostRecipeId) as a new recipe, with `textLines` as its
// text when given (none: no text). `*recordNo` is the new record.
int AppendRecipe(Tables& tables, RecipeRecord record, const std::vector<std::string>* textLines,
                 uint32_t* recordNo, std::string* message);

// Marks the recipe that the last recipe seek found (FindRecipe,
// FindRecipeByName) deleted. The mark is one byte: after a failure the
// record is either deleted or as it was, and `*marked` tells which, read
// back from the table.
int DeleteFoundRecipe(Tables& tables, bool* marked, std::string* message);

// Calls `visit` with each stored recipe in the recipe buffer (the blank
// record and those marked deleted left out), in name order (the name index:
// its first 25 characters, then record order); false stops the walk. The
// visit may use the other tables: the walk goes on in the recipe area where
// it was. 0 or the engine's error number, halting as the caller has set it;
// a failed step ends the walk there. Leaves the recipe area selected in
// name order.
int VisitRecipesByName(Tables& tables, const RecordVisit& visit);

}  // namespace store
