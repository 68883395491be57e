#include "store/engine/field_codec.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/number.h"

namespace store {
namespace {

std::string_view SkipLeadingBlanks(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

// A number too wide becomes a full row of asterisks, which EncodeField takes as the sign of
// overflow. With width 3, "42" gives " 42" and "1234" gives "***".
std::string RightAligned(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Fills exactly width bytes and adds no closing NUL; a longer text is cut without notice.
void PutText(const std::string& text, int width, char* out) {
  size_t n = text.size() < static_cast<size_t>(width) ? text.size() : static_cast<size_t>(width);
  std::memcpy(out, text.data(), n);
  std::memset(out + n, ' ', static_cast<size_t>(width) - n);
}

}  // namespace

std::string StoredNumber(double value, int width, int decimals) {
  // The longest number text a field was ever given room for: longer ones
  // are stars whatever the width.
  constexpr size_t kNumberRoom = 399;
  std::string digits = base::FixedNumber(value, decimals, '.');
  if (digits.size() > kNumberRoom) return std::string(static_cast<size_t>(width), '*');
  return RightAligned(digits, width);
}

std::string StoredInteger(int64_t value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%" PRId64, value);
  return RightAligned(buf, width);
}

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr uint64_t kMaxExactMantissa = uint64_t{1} << 53;

// A plain fixed-point text ([+-]digits[.digits], a digit at least) whose
// digits make an integer below 2^53 and whose decimals are at most 22: then
// the digits and the power of ten are both exact doubles, and their quotient,
// rounded once by the division, is the correctly rounded value that the
// general reader returns too. False for every other text (left to that
// reader), never a different value.
bool ParseFixedPoint(std::string_view text, double* value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t mantissa = 0;
  int decimals = 0;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      // Tested after each digit, so the next multiplication starts below 2^53 and cannot overflow
      // 64 bits.
      if (mantissa >= kMaxExactMantissa) return false;
      digit = true;
      // This limit also keeps the index into the table of powers in range.
      if (point && ++decimals > kMaxExactPower) return false;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digit) return false;
  // "-12.50" arrives here as mantissa 1250 with 2 decimals; 1250 / 100 gives 12.5, and the sign is
  // put on last.
  const double v = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
  *value = negative ? -v : v;
  return true;
}

}  // namespace

bool ParseStoredReal(std::string_view text, double* value) {
  *value = 0;
  std::string_view rest = SkipLeadingBlanks(text);
  if (rest.empty()) return false;
  // What the table format stores takes the exact short way; the general
  // reader is left the rest (exponents, very long digit strings), which
  // keeps every result as it was.
  if (ParseFixedPoint(rest, value)) return true;
  // Only the characters of a plain decimal number: the general reader
  // alone would also take "inf", "nan" and hexadecimal texts.
  bool digit = false;
  for (char c : rest) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
      return false;
  }
  if (!digit) return false;
  // Tables write their numbers with a point in every country.
  const base::NumberRead read = base::ReadNumber(rest, '.');
  if (read.used != rest.size() || read.outOfRange) return false;
  *value = read.value;
  return true;
}

bool ParseStoredInteger(std::string_view text, int64_t* value) {
  *value = 0;
  std::string_view rest = SkipLeadingBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  // Blanks alone, or a sign with nothing after it, are no number.
  if (i == rest.size()) return false;
  int64_t v = 0;
  for (; i < rest.size(); ++i) {
    char c = rest[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The limit is the largest unsigned 32-bit value, tested at each digit so that v cannot
    // overflow. It bounds the size without the sign, so callers still check for negative or
    // smaller ranges.
    if (v > 4294967295LL) return false;
  }
  *value = negative ? -v : v;
  return true;
}

void DecodeField(const FieldDescriptor& field, MemberType type, std::string_view raw, void* member,
                 const DateTexts& dates) {
  switch (type) {
    case MemberType::kText: {
      auto* text = static_cast<std::string*>(member);
      if (field.type == 'D') {
        // Padded to 8 characters, so a short field still gives the date conversion a text of full
        // length.
        std::string stored(raw.substr(0, 8));
        stored.resize(8, ' ');
        *text = dates.StoredToDate(stored);
        if (text->size() > 10) text->resize(10);
      } else {
        text->assign(raw.data(), raw.size());
      }
      return;
    }
    case MemberType::kReal: {
      double v;
      ParseStoredReal(raw, &v);
      *static_cast<double*>(member) = v;
      return;
    }
    case MemberType::kInteger: {
      int64_t v;
      // The parser accepts 3000000000, which a signed 32-bit member cannot hold; it becomes 0
      // rather than a wrapped negative number.
      if (!ParseStoredInteger(raw, &v) || v < INT32_MIN || v > INT32_MAX) v = 0;
      *static_cast<int32_t*>(member) = static_cast<int32_t>(v);
      return;
    }
    case MemberType::kUnsigned: {
      int64_t v;
      // Only the sign needs a test here, as the parser already stops at the largest unsigned
      // value.
      if (!ParseStoredInteger(raw, &v) || v < 0) v = 0;
      *static_cast<uint32_t*>(member) = static_cast<uint32_t>(v);
      return;
    }
    case MemberType::kLogical: {
      // A blank or any other letter reads as false.
      char c = raw.empty() ? ' ' : raw[0];
      *static_cast<bool*>(member) = c == 'T' || c == 't' || c == 'Y' || c == 'y';
      return;
    }
  }
}

// False means a number did not fit, and then nothing has been written to out. Texts and dates do
// not fail here; they are cut or padded to the width.
bool EncodeField(const FieldDescriptor& field, MemberType type, const void* member, char* out,
                 const DateTexts& dates) {
  std::string text;
  switch (type) {
    case MemberType::kText: {
      const auto& value = *static_cast<const std::string*>(member);
      PutText(field.type == 'D' ? dates.DateToStored(value) : value, field.width, out);
      return true;
    }
    case MemberType::kReal:
      text = StoredNumber(*static_cast<const double*>(member), field.width, field.decimals);
      break;
    case MemberType::kInteger:
      text = StoredInteger(*static_cast<const int32_t*>(member), field.width);
      break;
    case MemberType::kUnsigned:
      text = StoredInteger(*static_cast<const uint32_t*>(member), field.width);
      break;
    case MemberType::kLogical:
      PutText(*static_cast<const bool*>(member) ? "T" : "F", field.width, out);
      return true;
  }
  // No formatted number contains an asterisk, so a full row can only mean overflow. A field of
  // width 0 would compare equal to an empty row, hence the test of the width first.
  if (field.width > 0 && text == std::string(static_cast<size_t>(field.width), '*')) return false;
  PutText(text, field.width, out);
  return true;
}

// Gives a member the value of an empty field: numbers 0, logicals false, and texts blanks to the
// full field width, just as DecodeField would read them from a blank record. Dates take the blank
// form of the current date settings.
void ClearMember(const FieldDescriptor& field, MemberType type, void* member,
                 const DateTexts& dates) {
  switch (type) {
    case MemberType::kText:
      if (field.type == 'D')
        *static_cast<std::string*>(member) = BlankDate(dates.Settings());
      else
        static_cast<std::string*>(member)->assign(static_cast<size_t>(field.width), ' ');
      return;
    case MemberType::kReal:
      *static_cast<double*>(member) = 0;
      return;
    case MemberType::kInteger:
      *static_cast<int32_t*>(member) = 0;
      return;
    case MemberType::kUnsigned:
      *static_cast<uint32_t*>(member) = 0;
      return;
    case MemberType::kLogical:
      *static_cast<bool*>(member) = false;
      return;
  }
}

}  // namespace store
