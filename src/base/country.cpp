/*
 * Derives a country code from the environment through the lookup passed in, with COUNTRY taking
 * precedence over the locale variables.
 */
#include "base/country.h"

#include <cstring>
#include <string>

namespace base {
namespace {

const char* TerritoryOf(const char* locale) {
  // language[_territory][.codeset][@modifier]
  const char* underscore = std::strchr(locale, '_');
  return underscore == nullptr ? nullptr : underscore + 1;
}

}  // namespace

int CountryFromEnvironment(const EnvironmentLookup& getenvFunction) {
  const char* country = getenvFunction("COUNTRY");
  if (country != nullptr && *country != '\0') {
    const char* p = country;
    while (*p == ' ' || *p == '0') ++p;
    int code = 0;
    // At most three digits are read after the skipped zeros: "0049" gives 49, "1234" gives 123.
    for (int digits = 0; digits < 3 && *p >= '0' && *p <= '9'; ++digits, ++p) {
      code = code * 10 + (*p - '0');
    }
    // A COUNTRY without a number ends here with 0; the locale is not consulted.
    return code;
  }
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* locale = getenvFunction(name);
    if (locale == nullptr || *locale == '\0') continue;
    const char* territory = TerritoryOf(locale);
    // The first variable set decides alone: with LC_ALL "C", LANG is not read.
    if (territory == nullptr) return 0;
    // Cuts codeset and modifier: "de_DE.UTF-8" leaves "DE".
    std::string code(territory, std::strcspn(territory, ".@"));
    if (code == "FR") return 33;
    if (code == "ES") return 34;
    if (code == "IT") return 39;
    if (code == "GB") return 44;
    if (code == "DE") return 49;
    return 0;
  }
  return 0;
}

}  // namespace base
