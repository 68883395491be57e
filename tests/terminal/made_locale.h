#pragma once
// MadeLocale: a locale built by localedef in a scratch directory and found
// through LOCPATH for as long as the object lives, so that a test can run
// under Latin-1 or German rules on a machine that has no such locale
// installed; nothing outside the scratch directory changes. It needs the
// locale sources (the locales package): without them Ok() is false and
// Why() says so, for the test to skip with.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace ui {

class MadeLocale {
 public:
  // `source` as /usr/share/i18n/locales names it ("fr_FR"), `charmap` as
  // /usr/share/i18n/charmaps does ("ISO-8859-1"); the name is "fr_FR.ISO-8859-1".
  MadeLocale(const std::string& source, const std::string& charmap)
      : dir_("zymo-locale"), name_(source + "." + charmap) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/share/i18n/locales/" + source) ||
        !fs::exists("/usr/share/i18n/charmaps/" + charmap + ".gz")) {
      why_ = "no locale sources for " + name_ + " (install the locales package)";
      return;
    }
    const std::string made = dir_.Path(name_);
    // Status 1 means warnings only: the locale is there or not.
    const std::string command =
        "localedef -i " + source + " -f " + charmap + " '" + made + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());
    if (!fs::exists(made + "/LC_CTYPE")) {
      why_ = "localedef could not make " + name_;
      return;
    }
    if (const char* old = ::getenv("LOCPATH")) oldPath_ = old;
    hadPath_ = ::getenv("LOCPATH") != nullptr;
    ::setenv("LOCPATH", dir_.Root().c_str(), 1);
    ok_ = true;
  }
  ~MadeLocale() {
    if (!ok_) return;
    if (hadPath_) {
      ::setenv("LOCPATH", oldPath_.c_str(), 1);
    } else {
      ::unsetenv("LOCPATH");
    }
  }
  MadeLocale(const MadeLocale&) = delete;
  MadeLocale& operator=(const MadeLocale&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Name() const { return name_; }
  const std::string& Why() const { return why_; }

 private:
  test_support::ScratchDir dir_;
  std::string name_;
  std::string why_;
  std::string oldPath_;
  bool hadPath_ = false;
  bool ok_ = false;
};

}  // namespace ui
