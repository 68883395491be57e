#pragma once
// Numbers to and from text without the process locale: the decimal mark is
// always given by the caller ('.' or ','), so a terminal, a test or a child
// process that sets LC_NUMERIC changes nothing the program reads or writes.
// Reading follows the C library's strtod in the "C" locale, writing its
// printf, character for character, with the given mark for the point.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// What ReadNumber found at the start of a text.
struct NumberRead {
  // The value; 0 when no number starts the text. A value too large for a
  // double is plus or minus infinity, one too small for any is 0 (signed).
  double value = 0;
  // Characters read, white space before the number included; 0 = none.
  size_t used = 0;
  // Too large, or too small for a normal double (0 or subnormal from digits
  // that are not all zero): what strtod reports with ERANGE.
  bool outOfRange = false;
};

// Reads the longest number at the start of `text`, as strtod does: white
// space (" \t\n\v\f\r") first, then an optional sign, then decimal digits
// with at most one `decimalMark` and an optional exponent ("e-3"), or a
// hexadecimal number ("0x1.8p3", the mark as its point), or "inf",
// "infinity", "nan", "nan(chars)" in any letter case. With ',' as the mark
// a '.' ends the number, as in the comma countries.
NumberRead ReadNumber(std::string_view text, char decimalMark);

// True when the whole text is one number in ReadNumber's sense (white space
// before it allowed, none after); *value is then set, else left alone.
bool ParseNumber(std::string_view text, char decimalMark, double* value);

// printf's "%.*f": `decimals` digits after the mark (a negative count reads
// as 6, as printf's does), correctly rounded; "inf", "-inf", "nan", "-nan".
std::string FixedNumber(double value, int decimals, char decimalMark);

// printf's "%.*g": `significant` digits (0 reads as 1, a negative count as
// 6), the shorter of fixed and exponent form, trailing zeros dropped.
std::string GeneralNumber(double value, int significant, char decimalMark);

}  // namespace base
