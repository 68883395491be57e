/*
 * Turns help text into topics that can be looked up by number. Both the file constructor and
 * FromText check the size and then run Parse, which goes line by line and hands topic lines to
 * ParseTopicLine and text lines to ParseTextLine. Topics stand in topics_ in reading order, and
 * index_ maps their numbers to positions there. Fail records the error and drops what was read so
 * far, and its callers stop at once.
 */
#include "ui/dialogs/help_file.h"

#include <algorithm>
#include <iterator>

#include "io/errors.h"

namespace ui {
namespace {

constexpr std::string_view kMagic = ".help 1";
constexpr std::string_view kTopicDirective = ".topic";

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A topic number: 1..5 digits, at most 65535.
bool ParseNumber(std::string_view s, uint16_t& out) {
  // Five digits give at most 99999, so v cannot overflow before the range test. Leading zeros
  // count as digits: "00014" is 14, "000014" is refused.
  if (s.empty() || s.size() > 5) return false;
  unsigned long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  if (v > 65535) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

int HelpTopic::Width() const {
  size_t w = 0;
  for (const auto& l : lines) w = std::max(w, l.size());
  return static_cast<int>(w);
}

HelpFile::HelpFile(io::File& file) {
  // One byte past the limit tells a file that is too large.
  std::string text;
  if (int rc = io::ReadUpTo(file, kMaxHelpBytes + 1, &text)) {
    Fail(0, "the help file cannot be read (" + io::DescribeError(rc) + ")");
    return;
  }
  if (text.size() > kMaxHelpBytes) {
    Fail(0, "the help file is too large");
    return;
  }
  Parse(text);
}

HelpFile HelpFile::FromText(std::string_view text) {
  HelpFile file;
  if (text.size() > kMaxHelpBytes)
    file.Fail(0, "the help file is too large");
  else
    file.Parse(text);
  return file;
}

const HelpTopic* HelpFile::Topic(uint16_t number) const {
  auto it = index_.find(number);
  return it == index_.end() ? nullptr : &topics_[it->second];
}

void HelpFile::Fail(int lineNo, std::string_view why) {
  error_ =
      lineNo > 0 ? "line " + std::to_string(lineNo) + ": " + std::string(why) : std::string(why);
  // Never hand out part of a damaged file.
  topics_.clear();
  // The index holds positions in topics_, so both are emptied together; Topic() then finds
  // nothing.
  index_.clear();
}

void HelpFile::Parse(std::string_view text) {
  int lineNo = 0;
  size_t pos = 0;
  bool sawMagic = false;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    // The length is tested before trimming, so trailing blanks and a '\r' count towards the limit.
    if (line.size() > kMaxHelpLine) return Fail(lineNo, "line too long");
    line = TrimRight(line);
    if (!sawMagic) {
      if (line != kMagic) return Fail(lineNo, "not a help file");
      sawMagic = true;
      continue;
    }
    if (!line.empty() && line[0] == ';') continue;
    // The directive must end the line or be followed by a space; ".topics" falls through to the
    // unknown directive error.
    if (line.substr(0, kTopicDirective.size()) == kTopicDirective &&
        (line.size() == kTopicDirective.size() || line[kTopicDirective.size()] == ' ')) {
      if (!ParseTopicLine(line.substr(kTopicDirective.size()), lineNo)) return;
      continue;
    }
    if (line.size() >= 2 && line[0] == '.' && line[1] == '.') {
      line.remove_prefix(1);  // ".." starts a text line with a point
    } else if (!line.empty() && line[0] == '.') {
      return Fail(lineNo, "unknown directive");
    }
    if (topics_.empty()) {
      if (line.empty()) continue;
      return Fail(lineNo, "text before the first topic");
    }
    if (!ParseTextLine(line, lineNo)) return;
  }
  if (!sawMagic) return Fail(lineNo > 0 ? lineNo : 1, "not a help file");
  // No cross reference loses its line here: a label has at least one character, so a line holding
  // one is not empty.
  for (auto& t : topics_)
    while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
}

bool HelpFile::ParseTopicLine(std::string_view rest, int lineNo) {
  HelpTopic topic;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i == rest.size()) break;
    size_t j = rest.find(' ', i);
    if (j == std::string_view::npos) j = rest.size();
    uint16_t n = 0;
    if (!ParseNumber(rest.substr(i, j - i), n)) {
      Fail(lineNo, "bad topic number");
      return false;
    }
    // The numbers of this line are not in index_ yet, so a repeat such as ".topic 14 14" has to be
    // looked for in topic.numbers.
    if (index_.contains(n) ||
        std::find(topic.numbers.begin(), topic.numbers.end(), n) != topic.numbers.end()) {
      Fail(lineNo, "topic " + std::to_string(n) + " defined twice");
      return false;
    }
    topic.numbers.push_back(n);
    i = j;
  }
  if (topic.numbers.empty()) {
    Fail(lineNo, "topic without a number");
    return false;
  }
  // The numbers are entered once the whole line has proved good; size() before the push_back is
  // the position the topic will get.
  for (uint16_t n : topic.numbers) index_[n] = topics_.size();
  topics_.push_back(std::move(topic));
  return true;
}

bool HelpFile::ParseTextLine(std::string_view line, int lineNo) {
  HelpTopic& topic = topics_.back();
  std::string shown;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      // Tab stops are counted in the shown text: after 3 characters a tab adds 5 blanks, after 8
      // it adds 8.
      shown.append(8 - shown.size() % 8, ' ');
      continue;
    }
    if (c != '{') {
      shown += c;
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '{') {
      shown += '{';
      ++i;
      continue;
    }
    size_t close = line.find('}', i);
    if (close == std::string_view::npos) {
      Fail(lineNo, "unterminated cross reference");
      return false;
    }
    std::string_view inner = line.substr(i + 1, close - i - 1);
    // The last colon separates the number, so a label may hold colons itself: "{Note: more:12}"
    // shows "Note: more" and leads to 12.
    size_t colon = inner.rfind(':');
    uint16_t target = 0;
    if (colon == std::string_view::npos || colon == 0 ||
        !ParseNumber(inner.substr(colon + 1), target)) {
      Fail(lineNo, "bad cross reference");
      return false;
    }
    std::string_view label = inner.substr(0, colon);
    if (label.find('{') != std::string_view::npos) {
      Fail(lineNo, "bad cross reference");
      return false;
    }
    HelpCrossRef ref;
    // The line is appended after the loop, so the present count is its index. In "See {Saving:11}
    // too." the column is 4 and the length 6.
    ref.line = static_cast<int>(topic.lines.size());
    ref.column = static_cast<int>(shown.size());
    ref.length = static_cast<int>(label.size());
    ref.target = target;
    topic.refs.push_back(ref);
    shown.append(label);
    i = close;
  }
  topic.lines.push_back(std::move(shown));
  return true;
}

}  // namespace ui
