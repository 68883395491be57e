/*
 * Turns dates from one shape into another: the eight stored characters YYYYMMDD, the display text
 * in a country's form, and a day number for arithmetic. Reading a part, checking a date and adding
 * days first bring the text to month/day/year with CanonicalDate, so that fixed positions work for
 * every form; IntoForm goes the opposite way for new dates. DateSortText, StoredToDate and
 * DateToStored skip that step and move characters by position, so they rely on two-character
 * months and days. The free functions depend on their arguments alone, while DateTexts adds the
 * form setting and the clock, which supplies the century for two-digit years.
 */
#include "store/engine/date_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "base/calendar.h"
#include "io/errors.h"

namespace store {
namespace {

// Characters from 1-based position `from`, `count` of them (or to the end),
// blank-filled when the text is shorter: positional parsing never reads past
// the text.
std::string Part(const std::string& text, size_t from, size_t count = std::string::npos) {
  // Tested before substr, which throws when its start lies beyond the end; a `from` of 0 would
  // wrap around in `from - 1`.
  if (from < 1 || from > text.size())
    return count == std::string::npos ? "" : std::string(count, ' ');
  std::string part = text.substr(from - 1, count);
  if (count != std::string::npos && part.size() < count) part.append(count - part.size(), ' ');
  return part;
}

// The whole text as a number; 0 when it is not one (blanks around it are
// allowed, as a numeric conversion of the run-time library would).
int NumberOf(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t end = text.size();
  while (end > i && text[end - 1] == ' ') --end;
  // Blanks alone give 0, as a lone sign does below, so a caller cannot tell an empty part from
  // "00".
  if (i == end) return 0;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') {
    negative = text[i] == '-';
    ++i;
    if (i == end) return 0;
  }
  long value = 0;
  for (size_t k = i; k < end; ++k) {
    if (text[k] < '0' || text[k] > '9') return 0;
    value = value * 10 + (text[k] - '0');
    // Anything above 1000000000 counts as no number, which keeps the returned value within an int.
    if (value > 1000000000L) return 0;
  }
  return static_cast<int>(negative ? -value : value);
}

// Right-aligned in `width` with blanks then made "0", as the date operations
// write every number.
std::string Zeroed(int64_t value, int width) {
  char buffer[32];
  // The width is a minimum: 7 in width 2 becomes " 7" and then "07", while a longer number keeps
  // all its digits.
  std::snprintf(buffer, sizeof buffer, "%*lld", width, static_cast<long long>(value));
  std::string text = buffer;
  for (char& c : text) {
    if (c == ' ') c = '0';
  }
  return text;
}

char Separator(DateForm form) {
  switch (form) {
    case kDateAmerican:
    case kDateBritish:
      return '/';
    case kDateAnsi:
      return '.';
    case kDateItalian:
      return '-';
    default:
      return '.';
  }
}

}  // namespace

DateForm FormFromCountry(int countryCode) {
  switch (countryCode) {
    case 33:
      return kDateFrench;
    case 34:
      return kDateSpanish;
    case 39:
      return kDateItalian;
    case 44:
      return kDateBritish;
    case 49:
      return kDateGerman;
    default:
      return kDateAmerican;
  }
}

std::string BlankDate(const DateSettings& settings) {
  char sep = Separator(settings.form);
  std::string blank = std::string("  ") + sep + "  " + sep + (settings.century ? "    " : "  ");
  return blank;
}

std::string CanonicalDate(const std::string& text, DateForm form) {
  // The last of "/", ".", "-" found in the text counts.
  char sep = 0;
  for (char candidate : {'/', '.', '-'}) {
    if (text.find(candidate) != std::string::npos) sep = candidate;
  }
  if (sep == 0) return text;
  size_t firstSep = text.find(sep);
  size_t secondSep = text.find(sep, firstSep + 1);
  std::string parts[3];
  parts[0] = text.substr(0, firstSep);
  // With a single separator the third part stays empty and the padding below makes it "00":
  // American "12/31" becomes "12/31/00".
  if (secondSep == std::string::npos) {
    parts[1] = text.substr(firstSep + 1);
  } else {
    parts[1] = text.substr(firstSep + 1, secondSep - firstSep - 1);
    parts[2] = text.substr(secondSep + 1);
  }
  for (std::string& part : parts) {
    // Callers read the month at characters 1-2 and the day at 4-5, so "1/2/1992" has to become
    // "01/02/1992" before the parts are joined.
    if (part.size() < 2) part.insert(0, 2 - part.size(), '0');
  }
  std::string joined;
  if (form == kDateAmerican) {
    joined = parts[0] + "/" + parts[1] + "/" + parts[2];
  } else if (form == kDateAnsi) {
    // The ANSI form has the year first: "1992.12.31" splits into 1992, 12, 31 and is joined as
    // "12/31/1992".
    joined = parts[1] + "/" + parts[2] + "/" + parts[0];
  } else {
    joined = parts[1] + "/" + parts[0] + "/" + parts[2];
  }
  return joined.substr(0, 10);
}

int64_t DayNumber(int year, int month, int day) {
  // Fliegel-Van Flandern style with a March-based year; calendar switch at
  // 15 October 1582.
  int64_t y = year;
  int64_t m = month;
  int64_t d = day;
  // `a` is 1 for January and February and 0 otherwise. Those two months become months 10 and 11 of
  // the previous year, which puts the leap day at the very end of the counted year.
  int64_t a = (14 - m) / 12;
  y = y + 4800 - a;
  m = m + 12 * a - 3;
  bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  // Floor division keeps years before -4800 sane.
  auto floorDiv = [](int64_t n, int64_t k) { return n >= 0 ? n / k : -((-n + k - 1) / k); };
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31 for
  // April, 61 for May.
  int64_t jdn = d + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4) - 32083;
  // Drops the leap days of full centuries except every fourth. For 15 October 1582 the Julian sum
  // is 2299171, and -63 + 15 + 38 brings it to 2299161, right after 2299160 for 4 October, so the
  // count has no gap at the switch.
  if (gregorian) jdn = jdn - floorDiv(y, 100) + floorDiv(y, 400) + 38;
  return jdn;
}

void FromDayNumber(int64_t dayNumber, int* year, int* month, int* day) {
  auto floorDiv = [](int64_t n, int64_t k) { return n >= 0 ? n / k : -((-n + k - 1) / k); };
  int64_t b;
  int64_t c;
  // Must match the switch date in DayNumber, otherwise dates around it would not survive the way
  // there and back.
  if (dayNumber >= 2299161) {  // 15 October 1582
    int64_t a = dayNumber + 32044;
    // 146097 days make 400 Gregorian years, so `b` is the number of whole centuries and `c` the
    // days left within the current one. The Julian branch has no century rule and leaves `b` at 0.
    b = floorDiv(4 * a + 3, 146097);
    c = a - floorDiv(146097 * b, 4);
  } else {
    b = 0;
    c = dayNumber + 32082;
  }
  // 1461 days make four years: `d` is the year within the century (or the whole Julian count) and
  // `e` the day within the year, 0 being 1 March.
  int64_t d = floorDiv(4 * c + 3, 1461);
  int64_t e = c - floorDiv(1461 * d, 4);
  // Here m runs from 0 for March to 11 for February, so floorDiv(m, 10) is 1 just for January and
  // February and moves them into the next calendar year.
  int64_t m = floorDiv(5 * e + 2, 153);
  *day = static_cast<int>(e - floorDiv(153 * m + 2, 5) + 1);
  *month = static_cast<int>(m + 3 - 12 * floorDiv(m, 10));
  *year = static_cast<int>(100 * b + d - 4800 + floorDiv(m, 10));
}

int DateMonth(const std::string& text, DateForm form) {
  return NumberOf(Part(CanonicalDate(text, form), 1, 2));
}

int DateDay(const std::string& text, DateForm form) {
  return NumberOf(Part(CanonicalDate(text, form), 4, 2));
}

int DateYear(const std::string& text, DateForm form) {
  return NumberOf(Part(CanonicalDate(text, form), 7));
}

// The year keeps its written width, so two results compare correctly only when both years have the
// same number of digits.
std::string DateSortText(const std::string& text, DateForm form) {
  if (form == kDateAnsi) return text;
  if (form == kDateAmerican) return Part(text, 7) + "." + Part(text, 1, 2) + "." + Part(text, 4, 2);
  return Part(text, 7) + "." + Part(text, 4, 2) + "." + Part(text, 1, 2);
}

std::string StoredToDate(const std::string& stored, const DateSettings& settings) {
  // Built in place: every record read converts each of its dates.
  char s[8];
  // The fixed buffer is blank-filled, so the offsets used below can be read even when the stored
  // text is short or empty.
  for (size_t i = 0; i < sizeof s; ++i) s[i] = i < stored.size() ? stored[i] : ' ';
  if (std::memcmp(s, "        ", sizeof s) == 0) return BlankDate(settings);
  // With the century off the first two characters are skipped: "19921231" gives "12/31/92" in the
  // American form instead of "12/31/1992".
  const char* year = settings.century ? s : s + 2;
  const size_t yearWidth = settings.century ? 4 : 2;
  const char sep = Separator(settings.form);
  std::string date;
  date.reserve(10);
  switch (settings.form) {
    case kDateAmerican:
      date.append(s + 4, 2).append(1, sep).append(s + 6, 2).append(1, sep).append(year, yearWidth);
      break;
    case kDateAnsi:
      date.append(year, yearWidth).append(1, sep).append(s + 4, 2).append(1, sep).append(s + 6, 2);
      break;
    default:
      date.append(s + 6, 2).append(1, sep).append(s + 4, 2).append(1, sep).append(year, yearWidth);
      break;
  }
  return date;
}

int DateTexts::CenturyOfToday() const {
  return 100 * (clock_.Now().year / 100);
}

bool DateTexts::ValidDate(const std::string& text) const {
  std::string canonical = CanonicalDate(text, settings_.form);
  // 8 characters mean a two-digit year and 10 a four-digit one; this also guarantees that the
  // substr calls below stay inside the text.
  if (canonical.size() != 8 && canonical.size() != 10) return false;
  std::string month = canonical.substr(0, 2);
  std::string day = canonical.substr(3, 2);
  std::string yearText = canonical.substr(6);
  if (yearText == "  " || yearText == "    " || month == "  " || day == "  ") return false;
  if (month < "01" || month > "12" || day < "01" || day > "31") return false;
  if (month == "02" && day > "29") return false;
  // The dots keep a two-digit month from matching across two neighbouring entries.
  if (day == "31" && std::string("04.06.09.11").find(month) != std::string::npos) return false;
  if (month == "02" && day == "29") {
    int64_t year = NumberOf(yearText);
    // The leap year test needs the full year: in 2026, "02/29/24" is checked as 2024.
    if (canonical.size() == 8) year += CenturyOfToday();
    if (!base::IsLeapYear(static_cast<int>(year))) return false;
  }
  return true;
}

std::string DateTexts::IntoForm(const std::string& mdy) const {
  // mdy is "MM/DD/YYYY" (or "MM/DD/YY").
  std::string month = mdy.substr(0, 2);
  std::string day = mdy.substr(3, 2);
  std::string year = mdy.substr(6);
  // The separator of the form, as StoredToDate writes it: a date that "+"
  // or TodayDate makes must read back like a stored one (the British form
  // has "/", not ".").
  const char sep = Separator(settings_.form);
  switch (settings_.form) {
    case kDateAmerican:
      return mdy;
    case kDateAnsi:
      return year + sep + month + sep + day;
    default:
      return day + sep + month + sep + year;
  }
}

std::string DateTexts::DatePlus(const std::string& text, int16_t n, int* error,
                                std::string* message) const {
  if (error != nullptr) *error = io::kOk;
  // Blanks become "0" before the check, so a day typed as " 5" is accepted as "05".
  std::string zeroed = text;
  for (char& c : zeroed) {
    if (c == ' ') c = '0';
  }
  if (n == 0) return zeroed;
  if (!ValidDate(zeroed)) {
    if (error != nullptr) *error = io::kErrInvalidParameter;
    if (message != nullptr) *message = "[DatePlus(" + text + "," + std::to_string(n) + ")]";
    return zeroed;
  }
  std::string canonical = CanonicalDate(zeroed, settings_.form);
  // The result keeps the year width of the given text, whatever the century setting says.
  bool shortYear = canonical.size() == 8;
  int century = CenturyOfToday();
  int month = NumberOf(canonical.substr(0, 2));
  int day = NumberOf(canonical.substr(3, 2));
  int year = NumberOf(canonical.substr(6));
  if (shortYear) year += century;
  int newYear;
  int newMonth;
  int newDay;
  // Going through the day number takes care of month ends and leap years: German "28.02.1992" plus
  // 2 passes 29 February and gives "01.03.1992".
  FromDayNumber(DayNumber(year, month, day) + n, &newYear, &newMonth, &newDay);
  std::string mdy = Zeroed(newMonth, 2) + "/" + Zeroed(newDay, 2) + "/" +
                    (shortYear ? Zeroed(newYear - century, 2) : Zeroed(newYear, 4));
  return IntoForm(mdy);
}

std::string DateTexts::DateFrom(int year, int month, int day, int* error,
                                std::string* message) const {
  if (error != nullptr) *error = io::kOk;
  int givenYear = year;
  int64_t fullYear = year;
  if (year < 100) fullYear += CenturyOfToday();
  // Two digits are written only if the century is off and the caller gave a year below 100; with
  // it on, 92 in 2026 is written as 2092.
  bool twoDigits = !settings_.century && givenYear < 100;
  std::string mdy = Zeroed(month, 2) + "/" + Zeroed(day, 2) + "/" +
                    (twoDigits ? Zeroed(givenYear, 2) : Zeroed(fullYear, 4));
  bool accepted = month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                  (month != 2 || day <= 28 || base::IsLeapYear(static_cast<int>(fullYear)));
  if (!accepted) {
    if (error != nullptr) *error = io::kErrInvalidParameter;
    if (message != nullptr) {
      *message = "[DateFrom(" + std::to_string(givenYear) + "," + std::to_string(month) + "," +
                 std::to_string(day) + ")]";
    }
  }
  return IntoForm(mdy);
}

std::string DateTexts::TodayDate() const {
  base::ClockReading now = clock_.Now();
  // DateFrom adds the century back to this short year for its leap year test but still writes two
  // digits.
  int year = settings_.century ? now.year : now.year % 100;
  return DateFrom(year, now.month, now.day, nullptr, nullptr);
}

std::string DateTexts::TimeOfDay() const {
  int seconds = clock_.Now().secondsSinceMidnight;
  if (seconds < 0) seconds = 0;
  // For example, 3725 seconds give "01:02:05".
  return Zeroed(seconds / 3600, 2) + ":" + Zeroed(seconds % 3600 / 60, 2) + ":" +
         Zeroed(seconds % 60, 2);
}

std::string DateTexts::DateToStored(const std::string& text) const {
  // Blank dates of both year widths and all three separators, compared exactly; each becomes the
  // eight blanks that StoredToDate turns back into a blank date.
  static const std::string_view kBlankTexts[] = {"",           "        ",   "          ",
                                                 "  /  /  ",   "  /  /    ", "  -  -  ",
                                                 "  -  -    ", "  .  .  ",   "  .  .    "};
  for (std::string_view blank : kBlankTexts) {
    if (text == blank) return "        ";
  }
  // Built in place (every key of a dated index converts a date): the
  // characters from 1-based position `from`, blank-filled to `count`.
  std::string stored;
  stored.reserve(16);
  auto part = [&text, &stored](size_t from, size_t count) {
    for (size_t at = from - 1; at < from - 1 + count; ++at)
      stored += at < text.size() ? text[at] : ' ';
  };
  if (settings_.form == kDateAnsi) {
    // The year comes first here, so its width shifts the month and day: "92.12.31" in 2026 takes
    // "20", then "92", "12" from position 4 and "31" from position 7, giving "20921231".
    const size_t yearWidth = text.size() >= 10 ? 4 : 2;
    if (yearWidth == 2) stored += Zeroed(CenturyOfToday() / 100, 2);
    part(1, yearWidth);
    part(yearWidth + 2, 2);
    part(yearWidth + 5, 2);
  } else {
    const std::string_view year =
        text.size() >= 7 ? std::string_view(text).substr(6) : std::string_view();
    // Just a year of exactly two characters gets the century; British "31/12/1992" goes straight
    // to "1992", "12", "31".
    if (year.size() == 2) stored += Zeroed(CenturyOfToday() / 100, 2);
    stored += year;
    if (settings_.form == kDateAmerican) {
      part(1, 2);
      part(4, 2);
    } else {
      part(4, 2);
      part(1, 2);
    }
  }
  // A D field holds exactly 8 characters, so a shorter result is blank-filled and a longer one
  // cut.
  stored.resize(8, ' ');
  return stored;
}

}  // namespace store
