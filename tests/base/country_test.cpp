/*
 * Feeds CountryFromEnvironment a lookup over a small map, so each case brings its own variables
 * and need not touch those of the process.
 */
#include "base/country.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace base {
namespace {

TEST(Country, CountryVariableThenLocaleTerritory) {
  struct Case {
    std::map<std::string, std::string> env;
    int code;
  };
  // COUNTRY wins once it holds text, even text that is no number: "abc" gives 0 although LANG is
  // de_DE. An empty one falls through to the locale. Leading zeros do not use up digits: "0033x"
  // gives 33, while "1234" is cut to 123.
  const Case cases[] = {
      {{{"COUNTRY", "049"}}, 49},
      {{{"COUNTRY", "  44"}, {"LANG", "de_DE.UTF-8"}}, 44},
      {{{"COUNTRY", "0033x"}}, 33},
      {{{"COUNTRY", "1234"}}, 123},
      {{{"COUNTRY", "abc"}, {"LANG", "de_DE"}}, 0},
      {{{"COUNTRY", ""}, {"LANG", "fr_FR.UTF-8"}}, 33},
      {{{"LC_ALL", "it_IT@euro"}, {"LANG", "de_DE.UTF-8"}}, 39},
      {{{"LC_TIME", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, 44},
      {{{"LANG", "es_ES.UTF-8"}}, 34},
      {{{"LANG", "de_AT.UTF-8"}}, 0},
      {{{"LANG", "C.UTF-8"}}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    // A missing variable has to come back as null, as getenv reports it, apart from one set to an
    // empty text.
    auto lookup = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(CountryFromEnvironment(lookup), c.code);
  }
}

}  // namespace
}  // namespace base
