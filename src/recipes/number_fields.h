#pragma once
// The rules the brewer's dialogs share for numbers typed into them: whether
// a value fits the table field it goes to (the table would otherwise keep
// asterisks, and the figure would be lost), and the message for a gravity
// typed without its decimal mark or outside what a gravity can be.

#include <string>
#include <string_view>

namespace recipes {

// Whether a table field N width.decimals holds `value` (its text in fixed
// point is no wider than the field).
bool FitsNumberField(double value, int width, int decimals);

// The gravities a brewer's wort, beer or cider can have, in thousandths:
// below, the alcohol figures turn negative; above, it is a typing slip.
inline constexpr long kLowestGravity = 990;
inline constexpr long kHighestGravity = 1200;

// Empty when `text` (a gravity as typed, `mark` its decimal mark) is empty,
// 0 (unknown) or a gravity from 0.990 to 1.200. A figure too wide for the
// N 5.3 field gives "<label> <text> is too large: type it with the decimal
// mark, as 1.050.", the example being the text read as thousandths when that
// makes a gravity; any other gives "<label> <text> is not a gravity: type
// one from 0.990 to 1.200, or leave it empty." (in the mark given).
std::string GravityProblem(std::string_view label, std::string_view text, char mark);

}  // namespace recipes
