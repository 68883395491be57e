#include "ui/terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "terminal/made_locale.h"
#include "terminal/terminal_world.h"

namespace ui {
namespace {

// Sets LC_CTYPE for one test and puts the old one back.
class CtypeLocale {
 public:
  CtypeLocale() : old_(std::setlocale(LC_CTYPE, nullptr)) {}
  ~CtypeLocale() { std::setlocale(LC_CTYPE, old_.c_str()); }
  bool Use(const char* name) { return std::setlocale(LC_CTYPE, name) != nullptr; }

 private:
  std::string old_;
};

std::string Read(const CharsetReader& reader, std::string_view bytes) {
  std::optional<CharsetChar> c = reader(bytes);
  if (!c) return "none";
  if (c->length == 0) return "more";
  return std::to_string(c->length) + " U+" + std::to_string(static_cast<uint32_t>(c->cp));
}

TEST(LocaleCharsetTest, UtfEightAndAsciiLocalesLeaveTheDecodersOwnReading) {
  CtypeLocale locale;
  ASSERT_TRUE(locale.Use("C"));
  EXPECT_FALSE(LocaleCharsetReader());
  if (!locale.Use("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale on this machine";
  EXPECT_FALSE(LocaleCharsetReader());
  // The C library's reading itself, on a set with characters of many bytes.
  CharsetReader reader = LibcCharsetReader();
  EXPECT_EQ(Read(reader, "\xc3\xa9x"), "2 U+233");
  EXPECT_EQ(Read(reader, "\xe2\x82"), "more");
  EXPECT_EQ(Read(reader, "\xff"), "none");
  EXPECT_EQ(Read(reader, "\xc3\x41"), "none");
}

// A Latin-1 locale, made for the test where the machine has none.
TEST(LocaleCharsetTest, ALatinOneLocaleTypesLatinOne) {
  MadeLocale latin1("fr_FR", "ISO-8859-1");
  if (!latin1.Ok()) GTEST_SKIP() << "SKIPPED: " << latin1.Why();
  CtypeLocale locale;
  ASSERT_TRUE(locale.Use(latin1.Name().c_str())) << "the made locale does not load";

  CharsetReader reader = LocaleCharsetReader();
  ASSERT_TRUE(reader);
  EXPECT_EQ(Read(reader, "\xe9\xe8"), "1 U+233");
  EXPECT_EQ(Read(reader, "\xa4"), "1 U+164");
  KeyDecoder decoder;
  decoder.UseCharset(reader);
  decoder.Feed("\xe9");
  std::optional<DecodedInput> in = decoder.Next();
  ASSERT_TRUE(in);
  ASSERT_EQ(in->kind, DecodedInput::Kind::Event);
  EXPECT_EQ(in->event.key.key, Key::Char);
  EXPECT_EQ(in->event.key.ch, 0x82);
}

TEST(LocaleCharsetTest, LocaleNamesOfTheUtfEightSet) {
  for (const char* name : {"en_US.UTF-8", "de_DE.utf8", "C.UTF-8", "sr_RS.UTF-8@latin", "x.Utf_8"})
    EXPECT_TRUE(LocaleNameIsUtf8(name)) << name;
  for (const char* name : {"", "C", "POSIX", "UTF-8", "en_US", "fr_FR.ISO-8859-1", "de_DE@euro",
                           "ja_JP.eucJP", "xx.UTF-16"})
    EXPECT_FALSE(LocaleNameIsUtf8(name)) << name;
}

// Names made up so that no machine has them.
TEST(LocaleCharsetTest, AMissingLocaleFallsBackAndSaysWhichOneIsMissing) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    const char* lcTime;
    const char* ctype;  // the locale then in use
    const char* note;
  } cases[] = {
      {nullptr, nullptr, "C.UTF-8", nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, nullptr, nullptr, "C", ""},
      {nullptr, nullptr, "xx_ZZ.UTF-8", nullptr, "C.UTF-8",
       "Locale xx_ZZ.UTF-8 is not installed; using C.UTF-8"},
      {nullptr, nullptr, "xx_ZZ.ISO-8859-1", nullptr, "C",
       "Locale xx_ZZ.ISO-8859-1 is not installed; using C"},
      // LC_ALL before LC_CTYPE before LANG, for the name and the set
      {"xx_ZZ.utf8", "C", "C", nullptr, "C.UTF-8",
       "Locale xx_ZZ.utf8 is not installed; using C.UTF-8"},
      {nullptr, "xx_ZZ", "C.UTF-8", nullptr, "C", "Locale xx_ZZ is not installed; using C"},
      // the missing one named, the set still the one LANG asks for
      {nullptr, nullptr, "C.UTF-8", "xx_ZZ.UTF-8", "C.UTF-8",
       "Locale xx_ZZ.UTF-8 is not installed; using C.UTF-8"},
      // a name is shown, never obeyed
      {nullptr, nullptr, "\x1b[2J\x85.UTF-8", nullptr, "C.UTF-8",
       "Locale ?[2J?.UTF-8 is not installed; using C.UTF-8"},
      {nullptr, nullptr, "xx_ZZ.UTF-8@aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr, "C.UTF-8",
       "Locale xx_ZZ.UTF-8@aaaaaaaaaaaaaaaaaaaaaaaaaaaa... is not installed; using C.UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("LANG=") + (c.lang ? c.lang : "unset"));
    TerminalWorld world;
    world.Set("LC_ALL", c.lcAll);
    world.Set("LC_CTYPE", c.lcCtype);
    world.Set("LANG", c.lang);
    world.Set("LC_TIME", c.lcTime);
    EXPECT_EQ(SetLocaleFromEnvironment(), c.note);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), c.ctype);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  }
}

// A locale the machine has is used as it is, without a note.
TEST(LocaleCharsetTest, AnInstalledLocaleIsUsedWithoutANote) {
  TerminalWorld world;
  MadeLocale latin1("fr_FR", "ISO-8859-1");
  if (!latin1.Ok()) GTEST_SKIP() << "SKIPPED: " << latin1.Why();
  world.Set("LC_ALL", nullptr);
  world.Set("LANG", latin1.Name().c_str());
  EXPECT_EQ(SetLocaleFromEnvironment(), "");
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), latin1.Name());
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
}  // namespace ui
