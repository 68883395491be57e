#include "ui/terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "terminal/made_locale.h"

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

}  // namespace
}  // namespace ui
