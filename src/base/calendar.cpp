/*
 * Answers calendar questions by integer arithmetic alone, without state. IsCalendarDate needs no
 * month check because DaysInMonth gives 0 for a bad month.
 */
#include "base/calendar.h"

namespace base {
namespace {

constexpr int kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

bool IsLeapYear(int year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDaysPerMonth[month - 1];
}

int Weekday(int year, int month, int day) {
  // March-based months put the leap day at the end of the counting year.
  int m = month;
  int y = year;
  if (m < 3) {
    m += 10;
    y -= 1;
  } else {
    m -= 2;
  }
  const int c = y / 100;
  const int a = y % 100;
  int w = ((26 * m - 2) / 10 + day + a + a / 4 + c / 4 - 2 * c) % 7;
  // % keeps the sign of a negative sum: 1 March 2000 gives 2 + 1 + 0 + 0 + 5 - 40 = -32, remainder
  // -4, so 3, Wednesday.
  if (w < 0) w += 7;
  return w;
}

bool IsCalendarDate(int year, int month, int day) {
  return day >= 1 && day <= DaysInMonth(year, month);
}

}  // namespace base
