#pragma once
// The D line of an exchange file: one recipe as seven comma-separated fields,
// with no quoting and no escaping.
//
//   DPale Ale,Ale,5.0,4,All grain,1.048,1.012
//
// Fields: NAM_RCP, CAT_RCP, QTY_RCP (1 decimal), TME_AGE_WK (whole number),
// TXT_METHOD, AVG_SG and AVG_FG (3 decimals). Texts lose their trailing
// blanks and keep their leading ones; numbers carry no leading blanks.
//
// Numbers are always written with a point, whatever the country's decimal
// separator: a comma there would split the line into more fields than it
// has. Reading accepts the point and the country's separator alike.

#include <string>
#include <string_view>

#include "store/tables.h"

namespace exchange {

// The longest line the import reads; the rest of a longer line is passed over.
inline constexpr size_t kMaxLineLength = 255;
// The longest text line ("M" and the line): as much as one line of a memo
// text can be, stored in pieces, so a paragraph exported whole comes back
// whole.
inline constexpr size_t kMaxTextLineLength = 1 + 1024 * 253;

// The D line of `recipe`, without its line end. The file splits fields at
// commas and knows no quoting, so a comma in the name, category or method
// is written as a semicolon.
std::string RecipeLine(const store::RecipeRecord& recipe);
// Whether the name, category or method holds a comma.
bool HasCommaInFields(const store::RecipeRecord& recipe);

// Cuts the next field off the front of `rest`: the text up to the next comma,
// which goes with it. When no comma is left the field is empty and `rest`
// stays as it is (the last field is then the whole rest).
std::string NextField(std::string& rest);

// A D line's fields 1 to 7 as a recipe (the leading "D" is dropped). Texts
// are cut to their field widths (50, 15, 15); numbers read as the brewer
// would type them (leading blanks and "$" ignored, a point or `decimalMark`
// as the decimal separator, an empty number 0); the weeks take the whole
// part. The rest of the record stays as a new record has it: not deleted,
// ID_RCP 0, TXT_RCP 0 (no text).
store::RecipeRecord ParseRecipeLine(std::string_view line, char decimalMark);

// Whether `path` names a file whose name ends with ".ZEX", letter case ignored.
bool HasExchangeExtension(std::string_view path);

}  // namespace exchange
