#pragma once
// The rules of the Gregorian calendar every layer shares: leap years, the days
// of a month, the weekday. The calendar window, the date input lines and the
// engine's date texts all ask here, so a date one of them accepts is a date
// for the others too.

namespace base {

// Divisible by 400, or by 4 and not by 100.
bool IsLeapYear(int year);
// 28 to 31; 0 when `month` is not 1 to 12.
int DaysInMonth(int year, int month);
// 0 = Sunday ... 6 = Saturday, reckoned in the Gregorian calendar for every
// year (also before it was introduced), as the month view shows it.
int Weekday(int year, int month, int day);
// True when `month` is 1 to 12 and `day` is one of its days. Any year counts.
bool IsCalendarDate(int year, int month, int day);

}  // namespace base
