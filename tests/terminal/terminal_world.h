#pragma once
// TerminalWorld: the environment a terminal test runs in, whatever the
// caller's (or none at all, under env -i). While the object lives, the
// locale is C.UTF-8 through LC_ALL, TERM is xterm-256color, and nothing else
// the backend reads (LANG and the other LC_ variables, NO_COLOR, LINES,
// COLUMNS, ESCDELAY) is set; Set() changes one variable more. At the end
// every variable and the process locale are put back as they were.

#include <stdlib.h>

#include <clocale>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class TerminalWorld {
 public:
  TerminalWorld() : locale_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name :
         {"LANG", "LANGUAGE", "LC_CTYPE", "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC",
          "LC_TIME", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT",
          "LC_IDENTIFICATION", "NO_COLOR", "LINES", "COLUMNS", "ESCDELAY"})
      Set(name, nullptr);
    Set("LC_ALL", "C.UTF-8");
    Set("TERM", "xterm-256color");
  }
  ~TerminalWorld() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
    std::setlocale(LC_ALL, locale_.c_str());
  }
  TerminalWorld(const TerminalWorld&) = delete;
  TerminalWorld& operator=(const TerminalWorld&) = delete;

  // `value` nullptr unsets the variable.
  void Set(const char* name, const char* value) {
    const char* old = ::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::string locale_;
};

}  // namespace ui
