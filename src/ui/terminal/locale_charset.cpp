#include "ui/terminal/locale_charset.h"

#include <locale.h>
#include <stdlib.h>

#include <cctype>
#include <climits>
#include <clocale>
#include <cwchar>

#include "base/cp437.h"

namespace ui {
namespace {

// No byte from 0x80 up is a character of the locale on its own, and no
// character is longer than one byte.
bool LocaleIsAsciiOnly() {
  if (MB_CUR_MAX != 1) return false;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char byte = static_cast<char>(b);
    std::mbstate_t state{};
    wchar_t wc = 0;
    if (std::mbrtowc(&wc, &byte, 1, &state) == 1) return false;
  }
  return true;
}

std::string Variable(const char* name) {
  const char* value = ::getenv(name);
  return value ? value : "";
}

// The locale the environment asks for in one category, by the POSIX order:
// LC_ALL, the category's own variable, LANG.
std::string AskedFor(const char* categoryVariable) {
  for (const char* name : {"LC_ALL", categoryVariable, "LANG"}) {
    std::string value = Variable(name);
    if (!value.empty()) return value;
  }
  return "";
}

// The first locale asked for that the machine cannot load: the one a user
// has to install (LC_TIME may name a missing one while LANG is fine).
std::string MissingLocale() {
  struct Category {
    int mask;
    const char* variable;
  };
  static constexpr Category kCategories[] = {
      {LC_CTYPE_MASK, "LC_CTYPE"},
      {LC_COLLATE_MASK, "LC_COLLATE"},
      {LC_MESSAGES_MASK, "LC_MESSAGES"},
      {LC_MONETARY_MASK, "LC_MONETARY"},
      {LC_NUMERIC_MASK, "LC_NUMERIC"},
      {LC_TIME_MASK, "LC_TIME"},
      {LC_PAPER_MASK, "LC_PAPER"},
      {LC_NAME_MASK, "LC_NAME"},
      {LC_ADDRESS_MASK, "LC_ADDRESS"},
      {LC_TELEPHONE_MASK, "LC_TELEPHONE"},
      {LC_MEASUREMENT_MASK, "LC_MEASUREMENT"},
      {LC_IDENTIFICATION_MASK, "LC_IDENTIFICATION"},
  };
  for (const Category& category : kCategories) {
    std::string name = AskedFor(category.variable);
    if (name.empty()) continue;
    locale_t loaded = ::newlocale(category.mask, name.c_str(), static_cast<locale_t>(0));
    if (loaded == static_cast<locale_t>(0)) return name;
    ::freelocale(loaded);
  }
  return AskedFor("LC_CTYPE");
}

// The name goes onto the screen: nothing in it may be taken for a terminal
// control, and a name made to fill the screen is cut.
std::string Printable(std::string_view name) {
  constexpr size_t kMaxName = 40;
  std::string out;
  for (unsigned char c : name.substr(0, kMaxName)) out += c >= 0x20 && c < 0x7F ? char(c) : '?';
  if (name.size() > kMaxName) out += "...";
  return out;
}

}  // namespace

CharsetReader LibcCharsetReader() {
  return [](std::string_view in) -> std::optional<CharsetChar> {
    // Every call starts afresh: the decoder hands over whole characters
    // from their first byte, never the middle of a shift sequence.
    std::mbstate_t state{};
    wchar_t wc = 0;
    const size_t n = std::mbrtowc(&wc, in.data(), in.size(), &state);
    if (n == static_cast<size_t>(-2)) return CharsetChar{0, 0};
    if (n == static_cast<size_t>(-1) || n == 0) return std::nullopt;
    return CharsetChar{n, static_cast<char32_t>(wc)};
  };
}

CharsetReader LocaleCharsetReader() {
  if (base::LocaleUsesUtf8() || LocaleIsAsciiOnly()) return {};
  return LibcCharsetReader();
}

bool LocaleNameIsUtf8(std::string_view name) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view charset = name.substr(dot + 1);
  charset = charset.substr(0, charset.find('@'));
  std::string letters;
  for (unsigned char c : charset)
    if (c != '-' && c != '_') letters += static_cast<char>(std::tolower(c));
  return letters == "utf8";
}

std::string SetLocaleFromEnvironment() {
  std::string note;
  if (std::setlocale(LC_ALL, "") == nullptr) {
    // glibc has C.UTF-8 built in; a terminal set up for UTF-8 keeps its
    // accents and frames through it rather than drop to ASCII.
    const char* fallback = "C";
    if (LocaleNameIsUtf8(AskedFor("LC_CTYPE")) && std::setlocale(LC_ALL, "C.UTF-8") != nullptr) {
      fallback = "C.UTF-8";
    } else {
      std::setlocale(LC_ALL, "C");
    }
    note = "Locale " + Printable(MissingLocale()) + " is not installed; using " + fallback;
  }
  // Numbers keep the C form: the tables store them with a decimal point,
  // whatever the user's locale writes.
  std::setlocale(LC_NUMERIC, "C");
  return note;
}

}  // namespace ui
