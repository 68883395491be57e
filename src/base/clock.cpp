#include "base/clock.h"

namespace base {

ClockReading LocalReading(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  ClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.secondsSinceMidnight = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return reading;
}

std::time_t MomentOf(const ClockReading& reading) {
  std::tm local{};
  local.tm_year = reading.year - 1900;
  local.tm_mon = reading.month - 1;
  local.tm_mday = reading.day;
  local.tm_sec = reading.secondsSinceMidnight;  // mktime carries it into minutes and hours
  local.tm_isdst = -1;                          // whatever the zone said on that day
  return std::mktime(&local);
}

ClockReading SystemDateClock::Now() const {
  return LocalReading(std::time(nullptr));
}

}  // namespace base
