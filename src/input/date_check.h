#pragma once
// The rules of a date line that need no view: which complete dates earn the
// warning, the once-per-text memory of the check, and the day steps of the
// log's date line.

#include <string>

#include "store/engine/date_text.h"

namespace input {

// The date picture: the slashes are filled in, the four digits of the year
// are typed, and a capital N gives "N/A".
inline constexpr const char* kDatePicture = "##/##/####,N/A";
// The date picture of a form: its separator and field order, as the engine
// writes its date texts ("##.##.####,N/A" for 31.12.1992, "####.##.##,N/A"
// for 1992.12.31).
std::string DatePicture(store::DateForm form);
inline constexpr int kDateLength = 10;
inline constexpr const char* kNoDate = "N/A";

// Years a brewer can mean; outside them a date is taken for a typing slip.
inline constexpr int kFirstPlausibleYear = 1901;
inline constexpr int kLastPlausibleYear = 2099;

// True when the month, day and year of `text` (read in the date form of
// `dates`) name no day of the Gregorian calendar, or the year lies outside
// kFirstPlausibleYear..kLastPlausibleYear.
bool DateOutOfRange(const std::string& text, const store::DateTexts& dates);

// True when the month, day and year of `text` (read in the date form of
// `dates`) name a day of the Gregorian calendar from year 1 on: what a D
// field may hold, for this program and for every other reader of the table.
bool CalendarDate(const std::string& text, const store::DateTexts& dates);

// Why a date line's `text` cannot be stored, named by the line's `label`;
// empty when it can: empty, "N/A", the blank date of the form, or a whole
// calendar date (years outside the plausible ones are only warned about).
// A text short of kDateLength would be stored as no date, and a day the
// month does not have would be stored as it stands and make the table
// unreadable.
std::string DateProblem(const std::string& label, const std::string& text,
                        const store::DateTexts& dates);

// "WARNING: Date entry invalid or out of range(<text>)."
std::string DateWarningText(const std::string& text);

// Remembers the last text examined so that each distinct text is warned
// about once; a text the user leaves unchanged is not warned about again.
class DateCheck {
 public:
  // True when the text passes or need not be checked: "N/A", the blank date
  // of the form (what a stored entry without the date loads as), a text that
  // is not complete (not kDateLength long), or the text examined last time.
  // Otherwise the text is remembered and the answer is whether it is in range.
  bool Passes(const std::string& text, const store::DateTexts& dates);

  const std::string& LastChecked() const { return lastChecked_; }

 private:
  std::string lastChecked_;
};

// The text "+" (n = 1) or "-" (n = -1) makes of `text`: the next or previous
// day of a valid date, today's date for anything else. A step off the years a
// date text can hold (before 0000, past 9999) leaves the text as it is.
std::string StepDate(const std::string& text, int n, const store::DateTexts& dates);

}  // namespace input
