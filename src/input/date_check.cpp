#include "input/date_check.h"

#include "base/calendar.h"

namespace input {

std::string DatePicture(store::DateForm form) {
  // The blank date shows the separator of the form at its places.
  const char sep = store::BlankDate(store::DateSettings{form, true})[2];
  const std::string s(1, sep);
  if (form == store::kDateAnsi) return "####" + s + "##" + s + "##,N/A";
  return "##" + s + "##" + s + "####,N/A";
}

bool CalendarDate(const std::string& text, const store::DateTexts& dates) {
  const int m = dates.DateMonth(text);
  const int d = dates.DateDay(text);
  const int y = dates.DateYear(text);
  return y >= 1 && base::IsCalendarDate(y, m, d);
}

bool DateOutOfRange(const std::string& text, const store::DateTexts& dates) {
  if (!CalendarDate(text, dates)) return true;
  const int y = dates.DateYear(text);
  return y < kFirstPlausibleYear || y > kLastPlausibleYear;
}

std::string DateProblem(const std::string& label, const std::string& text,
                        const store::DateTexts& dates) {
  if (text.empty() || text == kNoDate || text == store::BlankDate(dates.Settings())) return {};
  const std::string emptyIt = ", as " + dates.TodayDate() + ", or leave it empty.";
  if (text.size() != static_cast<size_t>(kDateLength))
    return label + " " + text + " is not a whole date: type all " + std::to_string(kDateLength) +
           " characters" + emptyIt;
  if (!CalendarDate(text, dates))
    return label + " " + text + " is no day of the calendar: type a day its month has" + emptyIt;
  return {};
}

std::string DateWarningText(const std::string& text) {
  return "WARNING: Date entry invalid or out of range(" + text + ").";
}

bool DateCheck::Passes(const std::string& text, const store::DateTexts& dates) {
  // A stored entry without the date shows the blank date: no date, like "N/A".
  if (text == kNoDate || text == store::BlankDate(dates.Settings())) return true;
  if (text.size() != static_cast<size_t>(kDateLength)) return true;
  if (text == lastChecked_) return true;
  lastChecked_ = text;
  return !DateOutOfRange(text, dates);
}

std::string StepDate(const std::string& text, int n, const store::DateTexts& dates) {
  // The engine's text comparisons take "N/A" for a date (month "0N", day "0A"),
  // so "no date" is tested first.
  if (text == kNoDate || !dates.ValidDate(text)) return dates.TodayDate();
  std::string next = dates.DatePlus(text, static_cast<int16_t>(n), nullptr, nullptr);
  const bool fits = next.size() <= static_cast<size_t>(kDateLength) && dates.ValidDate(next);
  return fits ? next : text;
}

}  // namespace input
