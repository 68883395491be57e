#pragma once
// Text and number helpers shared by the tables, the dialogs, the reports and
// the exchange file. Texts are CP 437 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Drops trailing blanks and trailing NUL characters.
std::string TrimRight(std::string_view text);
// Appends blanks until the text is at least `length` long.
std::string PadRight(std::string_view text, size_t length);
// A month/day/year date text as its 8-character year-month-day key (characters
// 7-10, 1-2 and 4-5 of the text blank-filled to 10); a blank date gives 8 blanks.
std::string DateKey(std::string_view date);
// Puts (width - length) div 2 blanks in front of a text shorter than width.
std::string CenterText(std::string_view text, int width);

// The number in fixed point with `decimals` decimals, right-aligned in `width`
// (never cut: a wider number takes the room it needs). `point` replaces the
// decimal point (dialogs pass the country's separator, reports '.').
std::string NumberToText(double value, int width, int decimals, char point = '.');
// An integer right-aligned in `width`.
std::string IntegerToText(long value, int width);

// Reads a number as the brewer typed it: dollar signs and `thousands` removed,
// leading blanks and "+" skipped, a leading "-" negates, `point` read as the
// decimal point, the number ends before the first character that cannot
// continue it, an empty text gives 0.
double TextToNumber(std::string_view text, char point = '.', char thousands = ',');
// A number as a dialog line holds it: `mark` or a point, whichever stands in
// the text, is the decimal mark, and no thousands separator is read (the
// number pictures allow none, and reading the point as one turned 1.048
// into 1048 in the comma countries).
double TypedNumber(std::string_view text, char mark);
// The same for whole-number fields: the value truncated toward zero.
long TextToInteger(std::string_view text, char point = '.', char thousands = ',');

// Rounds to the nearest integer, halves away from zero.
long RoundHalfAway(double value);

// Alcohol by volume in percent, one decimal: (sg - fg) x 1290, rounded to an
// integer, divided by 10. Callers show it only when both gravities are set.
double AlcoholByVolume(double startingGravity, double finishingGravity);

// The alcohol a report prints: none when a gravity is unknown (0) or the
// content would be negative (gravities stored before they were checked:
// 0.500 typed for 1.050).
std::optional<double> ReportedAlcohol(double startingGravity, double finishingGravity);

}  // namespace store
