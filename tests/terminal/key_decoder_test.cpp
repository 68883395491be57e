#include "ui/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace ui {
namespace {

std::string DescribeInput(const DecodedInput& in);

// Adds the mark for characters that had to become '?', so a real '?' and a substituted one compare
// as different.
std::string Describe(const DecodedInput& in) {
  return DescribeInput(in) + (in.replaced ? " replaced" : "");
}

std::string DescribePaste(const std::string& text) {
  std::string s = "Paste(";
  for (unsigned char c : text) {
    if (c == '\r') {
      s += "\\r";
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\t') {
      // Line ends and tabs get names and other bytes outside 0x20 to 0x7F get hexadecimal, so a
      // wrong byte in a paste is readable in the failure message.
      s += "\\t";
    } else if (c >= 0x80 || c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + ")";
}

std::string DescribeInput(const DecodedInput& in) {
  // Refused and ignored input is settled before the event is looked at, as the text for it needs
  // nothing from the event.
  if (in.kind == DecodedInput::Kind::Refused) return "refused";
  if (in.kind == DecodedInput::Kind::Ignored) return "ignored";
  const Event& e = in.event;
  if (e.what == kEvKeyDown && e.key.key == Key::Paste)
    return DescribePaste(e.paste ? *e.paste : "");
  if (e.what == kEvKeyDown) {
    if (e.key.key == Key::Char && (e.key.ch >= 0x80 || e.key.ch < 0x20)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "Char(0x%02X)", e.key.ch);
      KeyEvent noChar = e.key;
      noChar.ch = 'x';
      std::string name = KeyName(noChar);
      return name.substr(0, name.size() - 1) + hex;
    }
    return KeyName(e.key);
  }
  if (e.what == kEvMouseWheel)
    return std::string(e.mouse.wheel < 0 ? "Wheel up " : "Wheel down ") +
           std::to_string(e.mouse.where.x) + "," + std::to_string(e.mouse.where.y);
  // Whatever is neither a press nor a release is described as a move. Positions count from 0 while
  // the terminal's count from 1, so "\x1b[<0;10;5m" reads "Up L 9,4".
  std::string s = e.what == kEvMouseDown ? "Down" : e.what == kEvMouseUp ? "Up" : "Move";
  s += e.mouse.buttons == kButtonLeft ? " L" : e.mouse.buttons == kButtonRight ? " R" : " -";
  s += " " + std::to_string(e.mouse.where.x) + "," + std::to_string(e.mouse.where.y);
  if (e.mouse.mods & kShift) s += " Shift";
  if (e.mouse.mods & kCtrl) s += " Ctrl";
  if (e.mouse.mods & kAlt) s += " Alt";
  return s;
}

// Takes out results until the decoder has no more to give. With `flush` set, an unfinished
// sequence is forced out as if the Esc delay had passed, and the loop goes on because bytes may
// remain behind it: "\x1b\x1b" gives "Esc | Esc".
void Drain(KeyDecoder& d, std::vector<std::string>& out, bool flush) {
  for (;;) {
    if (auto in = d.Next()) {
      out.push_back(Describe(*in));
    } else if (flush && d.HasPartial()) {
      // Flush is dereferenced unchecked, so it must yield a result whenever HasPartial is true.
      out.push_back(Describe(*d.Flush()));
    } else {
      return;
    }
  }
}

std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += (s.empty() ? "" : " | ") + p;
  return s;
}

// The whole input at once, the Esc delay passing at its end.
std::string DecodeAll(const std::string& bytes, CharsetReader charset = {}) {
  KeyDecoder d;
  d.UseCharset(std::move(charset));
  std::vector<std::string> out;
  d.Feed(bytes);
  Drain(d, out, true);
  return Join(out);
}

// One byte per read, as a slow line delivers it: the result must not change.
std::string DecodeByteByByte(const std::string& bytes, CharsetReader charset = {}) {
  KeyDecoder d;
  d.UseCharset(std::move(charset));
  std::vector<std::string> out;
  for (char c : bytes) {
    d.Feed(std::string_view(&c, 1));
    // No flush between bytes: it would turn the first byte of "\x1b[A" into a key of its own, Esc,
    // before the rest arrives.
    Drain(d, out, false);
  }
  Drain(d, out, true);
  return Join(out);
}

// Strings rather than C strings, so that a NUL byte can be part of the input. Some literals are
// split in two because a hexadecimal escape takes in every hex digit that follows: "\x1b5" would
// be read as one number.
struct Case {
  std::string bytes;
  std::string expected;
};

const std::vector<Case> kCases = {
    // plain keys and control bytes
    {"a", "a"},
    {"A", "A"},
    {" ", "Space"},
    {"\r", "Enter"},
    {"\t", "Tab"},
    {"\x7f", "Backspace"},
    {"\x08", "Backspace"},
    {"\x01", "Ctrl+A"},
    {"\x18", "Ctrl+X"},
    {"\n", "Ctrl+J"},
    {"\0"s, "Ctrl+Space"},
    {"\x1c", "Ctrl+\\"},
    // Esc and the Alt prefix
    {"\x1b", "Esc"},
    {"\x1b\x1b", "Esc | Esc"},
    {"\x1bx", "Alt+X"},
    {"\x1bX", "Alt+X"},
    {"\x1b"
     "5",
     "Alt+5"},
    {"\x1b\x7f", "Alt+Backspace"},
    {"\x1b\x18", "Ctrl+Alt+X"},
    {"\x1b[", "Alt+["},
    {"\x1bO", "Alt+O"},
    {"\x1b\x1b[D", "Alt+Left"},
    // function keys, with modifiers
    {"\x1bOP", "F1"},
    {"\x1b[11~", "F1"},
    {"\x1b[[A", "F1"},
    {"\x1b[[E", "F5"},
    {"\x1b[21~", "F10"},
    {"\x1b[24~", "F12"},
    {"\x1b[1;2P", "Shift+F1"},
    {"\x1bO2P", "Shift+F1"},
    {"\x1b[17;2~", "Shift+F6"},
    {"\x1b[15;5~", "Ctrl+F5"},
    {"\x1b[1;3R", "Alt+F3"},
    {"\x1b[13;3~", "Alt+F3"},
    // cursor keys and the Home/End variants
    {"\x1b[A", "Up"},
    {"\x1bOB", "Down"},
    {"\x1b[1;5C", "Ctrl+Right"},
    {"\x1b[1;2D", "Shift+Left"},
    {"\x1b[a", "Shift+Up"},
    {"\x1bOd", "Ctrl+Left"},
    {"\x1b[1~", "Home"},
    {"\x1b[4~", "End"},
    {"\x1b[7~", "Home"},
    {"\x1b[8~", "End"},
    {"\x1b[H", "Home"},
    {"\x1b[F", "End"},
    {"\x1bOH", "Home"},
    {"\x1bOF", "End"},
    {"\x1b[1;5H", "Ctrl+Home"},
    {"\x1b[5~", "PgUp"},
    {"\x1b[6;5~", "Ctrl+PgDn"},
    // editing keys as the clipboard commands use them
    {"\x1b[2~", "Ins"},
    {"\x1b[3;2~", "Shift+Del"},
    {"\x1b[2;5~", "Ctrl+Ins"},
    {"\x1b[2;2~", "Shift+Ins"},
    {"\x1b[3;5~", "Ctrl+Del"},
    {"\x1b[2$", "Shift+Ins"},
    {"\x1b[3^", "Ctrl+Del"},
    {"\x1b[Z", "Shift+Tab"},
    {"\x1bOM", "Enter"},
    {"\x1bOq", "1"},
    // modified characters reported by number
    {"\x1b[97;5u", "Ctrl+A"},
    {"\x1b[65;2u", "A"},
    {"\x1b[27;3;120~", "Alt+X"},
    {"\x1b[13;2u", "Shift+Enter"},
    // Shift stays with a Ctrl+letter, the one way to tell Ctrl+Shift+Z apart
    {"\x1b[27;6;90~", "Ctrl+Shift+Z"},
    {"\x1b[122;6u", "Ctrl+Shift+Z"},
    {"\x1b[27;5;122~", "Ctrl+Z"},
    // UTF-8 to CP 437
    {"\xc3\xa9", "Char(0x82)"},
    {"\xe2\x94\x80", "Char(0xC4)"},
    {"\xe2\x98\xba", "Char(0x01)"},
    {"\x1b\xc3\xa9", "Alt+Char(0x82)"},
    // characters the PC set lacks arrive as '?', bytes that are no character not at all
    {"\xe2\x82\xac", "? replaced"},
    {"\xf0\x9f\x8d\xba", "? replaced"},
    {"\x1b[8364u", "? replaced"},
    {"\xff", "refused"},
    {"\xc3", "refused"},
    {"\xc3"
     "A",
     "refused | A"},
    {"\xe0\x80\x80", "refused | refused | refused"},
    {"\xed\xa0\x80", "refused | refused | refused"},
    {"\xc2\x85", "refused"},
    // mouse, SGR and legacy
    {"\x1b[<0;10;5M", "Down L 9,4"},
    {"\x1b[<0;10;5m", "Up L 9,4"},
    {"\x1b[<2;1;1M", "Down R 0,0"},
    {"\x1b[<32;11;5M", "Move L 10,4"},
    {"\x1b[<34;80;25M", "Move R 79,24"},
    {"\x1b[<35;3;3M", "Move - 2,2"},
    {"\x1b[<4;3;3M", "Down L 2,2 Shift"},
    {"\x1b[<16;3;3M", "Down L 2,2 Ctrl"},
    {"\x1b[<0;0;0M", "Down L 0,0"},
    {"\x1b[<64;1;1M", "Wheel up 0,0"},
    {"\x1b[<65;12;7M", "Wheel down 11,6"},
    {"\x1b[<66;1;1M", "ignored"},  // sideways
    {"\x1b[<1;1;1M", "ignored"},
    {"\x1b[<0;1M", "ignored"},
    {"\x1b[M !!\x1b[M#\"#", "Down L 0,0 | Up L 1,2"},
    // a press whose release never came ends at the next key, which follows
    {"\x1b[<0;30;2Mq", "Down L 29,1 | Up L 29,1 | q"},
    {"\x1b[<0;30;2M\x1b[<32;33;4M\x1b[<64;1;1M\x1b",
     "Down L 29,1 | Move L 32,3 | Wheel up 0,0 | Up L 32,3 | Esc"},
    {"\x1b[<2;5;5M\x1b[200~a\x1b[201~\r", "Down R 4,4 | Up R 4,4 | Paste(a) | Enter"},
    {"\x1b[M !!x", "Down L 0,0 | Up L 0,0 | x"},
    {"\x1b[<0;30;2M\x1b[<0;30;2mq", "Down L 29,1 | Up L 29,1 | q"},
    {"\x1b[<0;3;3M\x1b[<2;4;4M\x1b[<0;4;4mq", "Down L 2,2 | Down R 3,3 | Up L 3,3 | Up R 3,3 | q"},
    // what means nothing is dropped whole, the next key survives
    {"\x1b[1;", "ignored"},
    {"\x1b[?1;2cq", "ignored | q"},
    // bracketed paste: whole, line ends as CR LF, tabs kept, other controls dropped
    {"\x1b[200~", ""},
    {"\x1b[200~  a\r\n\tb\rc\nd\x1b[201~x", "Paste(  a\\r\\n\\tb\\r\\nc\\r\\nd) | x"},
    {"\x1b[200~\x1b[A\x01\xc2\x85\xc3\xa9\x1b[201~", "Paste([A\\x82)"},
    {"\x1b[200~\xe2\x9c\x93 \xff\x1b[201~", "Paste(? ?) replaced"},
    {"\x1b[200~\x1b[201\x1b[201~", "Paste([201)"},
    {"\x1b[200~\x1b[201~", "Paste()"},
    {"\x1b[99~x", "ignored | x"},
    {"\x1b[I", "ignored"},
    {"\x1b[1\x01", "ignored | Ctrl+A"},
    {"\x1b[999999999999;5A", "Ctrl+Up"},
    {"\x1bO\x01", "ignored | Ctrl+A"},
    {"a\x1b[Ab", "a | Up | b"},
};

TEST(KeyDecoderTest, DecodesTheTableAtOnceAndByteByByte) {
  // Each call builds a new decoder, so no case can be affected by what an earlier one left
  // pending.
  for (const Case& c : kCases) {
    EXPECT_EQ(DecodeAll(c.bytes), c.expected) << "input bytes: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(DecodeByteByByte(c.bytes), c.expected)
        << "input bytes: " << testing::PrintToString(c.bytes);
  }
}

// A terminal that sends Latin-1, but for 0x81 (no character) and 0x8E, which
// begins a two-byte character as in EUC-JP (0x8E 0xB1 stands for U+00E8).
std::optional<CharsetChar> ReadTestCharset(std::string_view in) {
  const auto b = static_cast<uint8_t>(in[0]);
  // No value means that the bytes are no character. The decoder then refuses one byte and goes on
  // with the next, as "\x81z" shows.
  if (b == 0x81) return std::nullopt;
  if (b != 0x8E) return CharsetChar{1, b};
  // A length of 0 asks for more bytes. If none come before the flush, the lone 0x8E is refused.
  if (in.size() < 2) return CharsetChar{0, 0};
  if (static_cast<uint8_t>(in[1]) != 0xB1) return std::nullopt;
  // Two bytes used, one character: U+00E8, the same as the single byte 0xE8, so both arrive as
  // 0x8A.
  return CharsetChar{2, 0xE8};
}

TEST(KeyDecoderTest, ReadsTheTerminalsOwnCharacterSetWhenGivenOne) {
  // Within a paste, bytes that are no character turn into '?' instead of being refused, so the
  // text keeps a mark where something was lost. The control 0x85 is dropped there. The long case
  // has three '?': for 0xA4, for 0x81 and for the 0x8E cut short by the end of the paste.
  const std::vector<Case> cases = {
      {"\xe9", "Char(0x82)"},  // e acute
      {"\xa3", "Char(0x9C)"},  // pound sign
      {"\x1b\xe9", "Alt+Char(0x82)"},
      {"\x8e\xb1x", "Char(0x8A) | x"},
      {"\xa4", "? replaced"},                   // currency sign: no PC code
      {"\xc3\xa9", "? replaced | ? replaced"},  // not UTF-8 here
      {"\x85", "refused"},                      // a C1 control
      {"\x81z", "refused | z"},
      {"\x8e", "refused"},  // cut short
      {"\x8e\x41", "refused | A"},
      {"\x1b[200~Bi\xe8re\r\n\xa4\x81\t\x85\x8e\xb1\x8e\x1b[201~",
       "Paste(Bi\\x8Are\\r\\n??\\t\\x8A?) replaced"},
      {"\x1b[200~\xe9\x1b[201~", "Paste(\\x82)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes, ReadTestCharset), c.expected)
        << "input bytes: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(DecodeByteByByte(c.bytes, ReadTestCharset), c.expected)
        << "input bytes: " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, LoneEscWaitsForTheDelayButAFullSequenceDoesNot) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_FALSE(d.Next());
  // This tells the caller to start the delay; the decoder itself does not flush until asked.
  EXPECT_TRUE(d.HasPartial());
  d.Feed("[17;2");
  EXPECT_FALSE(d.Next());
  d.Feed("~");
  auto in = d.Next();
  ASSERT_TRUE(in);
  EXPECT_EQ(Describe(*in), "Shift+F6");
  // Nothing is left waiting, so a finished sequence needs no delay.
  EXPECT_FALSE(d.HasPartial());
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedAndInputContinues) {
  std::string junk = "\x1b[" + std::string(200, '1');
  std::string out = DecodeAll(junk + "\rz");
  // Just the two ends are compared, so the test does not fix at what length the decoder gives up
  // or what it makes of the leftover digits. The tail "Enter | z" is 9 characters long.
  EXPECT_EQ(out.substr(0, 7), "ignored");
  EXPECT_EQ(out.substr(out.size() - 9), "Enter | z");
}

TEST(KeyDecoderTest, LearnedSequencesTakePrecedence) {
  KeyDecoder d;
  // A terminal whose Shift+F3 is CSI 25~ and whose F1 is an SS3 form of its own.
  d.AddSequence("\x1b[25~", KeyEvent{Key::F3, 0, kShift});
  d.AddSequence("\x1bOw", KeyEvent{Key::F1});
  d.AddSequence("\x1b[11~", KeyEvent{Key::F1});
  // The built-in meaning is F1 as well, so only this second entry could change the result.
  d.AddSequence("\x1b[11~", KeyEvent{Key::F2});  // the first one taught wins
  d.AddSequence("x", KeyEvent{Key::F4});         // not a sequence: ignored
  // One feed holds all four inputs, so each match must also stop exactly at the end of its own
  // sequence.
  d.Feed("\x1b[25~\x1bOw\x1b[11~x");
  std::vector<std::string> out;
  Drain(d, out, true);
  EXPECT_EQ(Join(out), "Shift+F3 | F1 | F1 | x");
}

}  // namespace
}  // namespace ui
