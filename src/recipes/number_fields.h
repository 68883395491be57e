#pragma once
// The rules the brewer's dialogs share for numbers typed into them: whether
// a value fits the table field it goes to (the table would otherwise keep
// asterisks, and the figure would be lost), and the message for a gravity
// typed without its decimal mark.

#include <string>
#include <string_view>

namespace recipes {

// Whether a table field N width.decimals holds `value` (its text in fixed
// point is no wider than the field).
bool FitsNumberField(double value, int width, int decimals);

// Empty when `text` (a gravity as typed, `mark` its decimal mark) fits the
// N 5.3 field; otherwise "<label> <text> is too large: type it with the
// decimal mark, as 1.050.", the example being the text read as thousandths
// when that makes a gravity.
std::string GravityProblem(std::string_view label, std::string_view text, char mark);

}  // namespace recipes
