/*
 * Turns raw environment strings, terminal names and sizes into plain answers, with no state shared
 * between the functions and no terminal touched. The two number readers parse a whole string
 * strictly and treat unset and empty alike. The other functions look up a drawing letter, test for
 * mouse support, and wrap and centre a notice for a given size.
 */
#include "ui/terminal/terminal_facts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ui {

int EscDelayFrom(const char* value, int fallback) {
  constexpr int kMaxDelayMs = 10000;
  if (value == nullptr || *value == '\0') return fallback;
  int ms = 0;
  const char* end = value + std::strlen(value);
  // from_chars stops at the first character that is no digit, so "25ms" gives 25 with `rest` short
  // of `end` and is turned down. A number too big for int leaves `ms` at 0 with `rest` at `end`,
  // so without the `error` check it would pass as a delay of 0.
  auto [rest, error] = std::from_chars(value, end, ms);
  if (error != std::errc() || rest != end || ms < 0 || ms > kMaxDelayMs) return fallback;
  return ms;
}

bool NoColorAsked(const char* value) {
  return value != nullptr && *value != '\0';
}

bool SizeVariablesUsable(const char* linesValue, const char* columnsValue) {
  for (const char* value : {linesValue, columnsValue}) {
    // An absent value is no objection, but one bad value rejects the pair, even when the other is
    // good.
    if (value == nullptr || *value == '\0') continue;
    int cells = 0;
    const char* end = value + std::strlen(value);
    auto [rest, error] = std::from_chars(value, end, cells);
    if (error != std::errc() || rest != end || cells < 1 || cells > kMaxSizeFromEnvironment)
      return false;
  }
  return true;
}

bool TerminalHasMouse(std::string_view termName, std::string_view kmous) {
  return !kmous.empty() || termName.find("xterm") != std::string_view::npos;
}

char LineDrawingFor(uint8_t code) {
  struct Stand {
    const char* codes;  // CP 437 codes
    char letter;
  };
  static constexpr Stand kStands[] = {
      {"\xB3\xBA", 'x'},                  // vertical lines
      {"\xC4\xCD", 'q'},                  // horizontal lines
      {"\xDA\xC9\xD5\xD6", 'l'},          // upper left corners
      {"\xBF\xBB\xB7\xB8", 'k'},          // upper right
      {"\xC0\xC8\xD3\xD4", 'm'},          // lower left
      {"\xD9\xBC\xBD\xBE", 'j'},          // lower right
      {"\xC3\xC6\xC7\xCC", 't'},          // tees pointing right
      {"\xB4\xB5\xB6\xB9", 'u'},          // tees pointing left
      {"\xC1\xCA\xCF\xD0", 'v'},          // tees pointing up
      {"\xC2\xCB\xD1\xD2", 'w'},          // tees pointing down
      {"\xC5\xCE\xD7\xD8", 'n'},          // crossings
      {"\xB0", 'h'},                      // light shade
      {"\xB1\xB2", 'a'},                  // medium and dark shade
      {"\xDB\xDC\xDD\xDE\xDF\xFE", '0'},  // blocks and the small square
      {"\x18\x1E", '-'},                  // arrows and triangles up
      {"\x19\x1F", '.'},                  // down
      {"\x1A\x10", '+'},                  // right
      {"\x1B\x11", ','},                  // left
      {"\x04", '`'},                      // diamond
      {"\x07\xF9\xFA", '~'},              // bullets
      {"\xF8", 'f'},                      // degree
      {"\xF1", 'g'},                      // plus-minus
      {"\xF3", 'y'},                      // less or equal
      {"\xF2", 'z'},                      // greater or equal
      {"\xE3", '{'},                      // pi
      {"\x9C", '}'},                      // pound sign
  };
  for (const Stand& stand : kStands)
    for (const char* c = stand.codes; *c != '\0'; ++c)
      if (static_cast<uint8_t>(*c) == code) return stand.letter;
  return 0;
}

std::vector<NoticeLine> SmallTerminalNotice(int width, int height) {
  const std::string sentence = "ZYMO needs a terminal of at least " +
                               std::to_string(kMinTerminalWidth) + " x " +
                               std::to_string(kMinTerminalHeight) + " (now " +
                               std::to_string(width) + " x " + std::to_string(height) + ").";
  std::vector<std::string> lines;
  // At least 1, because a room of 0 would make the cutting loop below erase nothing and run
  // forever.
  const size_t room = static_cast<size_t>(std::max(width, 1));
  std::string line;
  size_t pos = 0;
  while (pos < sentence.size()) {
    size_t space = sentence.find(' ', pos);
    std::string word =
        sentence.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
    pos = space == std::string::npos ? sentence.size() : space + 1;
    // The 1 is the joining space. A word wider than the room always fails this test too, so the
    // pending line is out before the word's pieces follow.
    if (!line.empty() && line.size() + 1 + word.size() > room) {
      lines.push_back(line);
      line.clear();
    }
    // A word wider than the terminal is cut into pieces of its width.
    while (word.size() > room) {
      lines.push_back(word.substr(0, room));
      word.erase(0, room);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);

  std::vector<NoticeLine> notice;
  // At 40 x 10 the sentence wraps to lines of 38 and 17 characters, giving top 4 and columns 1 and
  // 11. With more lines than rows, top is 0 and the loop drops the lines that fall below the
  // screen, keeping at least the first.
  const int top = std::max(0, (height - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < std::max(height, 1); ++i)
    notice.push_back({top + static_cast<int>(i),
                      std::max(0, (width - static_cast<int>(lines[i].size())) / 2), lines[i]});
  return notice;
}

}  // namespace ui
