#pragma once
// The country setting, read once when the program starts and handed down:
// the date form and the decimal mark follow from it (store/engine's
// FormFromCountry), and nothing below main.cpp asks the environment again.

#include <functional>

namespace base {

// Reads an environment variable; nullptr when unset (std::getenv, or a
// test's table).
using EnvironmentLookup = std::function<const char*(const char*)>;

// COUNTRY when set and not empty (the number in it: leading blanks and zeros
// skipped, up to three digits, anything else 0); otherwise the territory of
// the locale named by LC_ALL, LC_TIME or LANG (the first one set):
// FR 33, ES 34, IT 39, GB 44, DE 49, anything else 0.
int CountryFromEnvironment(const EnvironmentLookup& getenvFunction);

}  // namespace base
