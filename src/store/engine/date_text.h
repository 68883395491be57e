#pragma once
// Date texts: the up-to-10-character dates the record buffers hold, in the
// date form of the country, and the operations the windows, date input lines
// and reports call on them.
//
// Nothing here is global: the form and the century setting travel in a
// DateSettings value, and today's date and time come from a base::DateClock that
// the owner (the Engine) injects, so tests run with a fixed clock and several
// engines with different forms side by side.

#include <cstdint>
#include <functional>
#include <string>

#include "base/clock.h"

namespace store {

// Order and separator of a date text, chosen from the country code.
enum DateForm : int {
  kDateAmerican = 0,  // 12/31/1992
  kDateAnsi = 1,      // 1992.12.31
  kDateBritish = 2,   // 31/12/1992
  kDateItalian = 3,   // 31-12-1992
  kDateFrench = 4,    // 31.12.1992
  kDateGerman = 5,    // 31.12.1992
  kDateSpanish = 6,   // 31.12.1992
};

struct DateSettings {
  DateForm form = kDateAmerican;
  bool century = true;  // four-digit years (the system always runs with it)
};

// Country code to date form: 33 -> 4, 34 -> 6, 39 -> 3, 44 -> 2, 49 -> 5,
// anything else 0. Form 1 is never chosen automatically.
DateForm FormFromCountry(int countryCode);

// The country code itself comes from base/country.h, read once at the start.

// The blank date of a form: "  /  /    ", "  .  .    ", "  -  -    "
// (8 characters with the century off).
std::string BlankDate(const DateSettings& settings);

// The same date in month/day/year order with "/" separators, month and day
// at least 2 characters, at most 10 characters; a text without separator is
// returned unchanged.
std::string CanonicalDate(const std::string& text, DateForm form);

// Julian day number (Gregorian calendar from 15 October 1582, Julian
// before) and back.
int64_t DayNumber(int year, int month, int day);
void FromDayNumber(int64_t dayNumber, int* year, int* month, int* day);

// The integers of the canonical text's month (characters 1-2), day (4-5) and
// year (7 to the end, as written); a part that is not a number gives 0.
int DateMonth(const std::string& text, DateForm form);
int DateDay(const std::string& text, DateForm form);
int DateYear(const std::string& text, DateForm form);

// A text that sorts in date order: year.month.day ('12/31/1992' gives
// '1992.12.31'; the blank date a text of blanks and dots before every date).
std::string DateSortText(const std::string& text, DateForm form);

// A D field's stored YYYYMMDD (8 blanks = no date) as the date text of the
// form; characters are moved by position and not checked.
std::string StoredToDate(const std::string& stored, const DateSettings& settings);

// The date operations that need today's date: the century of today for
// two-digit years, today for TodayDate, the time for TimeOfDay.
// Holds a reference to the clock, which must outlive it.
class DateTexts {
 public:
  DateTexts(DateSettings settings, const base::DateClock& clock)
      : settings_(settings), clock_(clock) {}

  const DateSettings& Settings() const { return settings_; }
  void SetSettings(DateSettings settings) { settings_ = settings; }

  // 100 * (year div 100) of today (2000 in 2026).
  int CenturyOfToday() const;

  bool ValidDate(const std::string& text) const;

  // The date n days later, in the form. n = 0 returns the text with blanks
  // made "0" unchecked. An invalid date sets *error = 220 and *message =
  // "[DatePlus(text,n)]" and returns the text with blanks made "0".
  // error/message may be null; *error is set to 0 on success.
  std::string DatePlus(const std::string& text, int16_t n, int* error, std::string* message) const;

  // The date text of year (century of today added below 100), month, day.
  // An impossible month or day sets 220 "[DateFrom(y,m,d)]"; 30-day months
  // are not checked. The text is returned either way.
  std::string DateFrom(int year, int month, int day, int* error, std::string* message) const;

  std::string TodayDate() const;

  // "hh:mm:ss" of the clock.
  std::string TimeOfDay() const;

  // A date text of the buffer as a D field's 8 stored characters (8 blanks
  // for a blank or empty date); a two-digit year gets today's century.
  std::string DateToStored(const std::string& text) const;
  std::string StoredToDate(const std::string& stored) const {
    return store::StoredToDate(stored, settings_);
  }

  int DateMonth(const std::string& text) const { return store::DateMonth(text, settings_.form); }
  int DateDay(const std::string& text) const { return store::DateDay(text, settings_.form); }
  int DateYear(const std::string& text) const { return store::DateYear(text, settings_.form); }
  std::string DateSortText(const std::string& text) const {
    return store::DateSortText(text, settings_.form);
  }

 private:
  // Puts a month/day/year text into the form (DatePlus step 7).
  std::string IntoForm(const std::string& mdy) const;

  DateSettings settings_;
  const base::DateClock& clock_;
};

}  // namespace store
