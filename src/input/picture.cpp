#include "input/picture.h"

#include <algorithm>
#include <vector>

namespace input {
namespace {

// A repetition without a count makes at most this many passes.
constexpr long kUncountedPasses = 512;
// Counts above this behave as no count (but keep their own pass limit).
constexpr long kMaxCount = 255;
// Larger counts are read as this; passes are bounded by the text anyway.
constexpr long kCountCeiling = 1000000;
// Bounds the work of one match. Real pictures take a few hundred steps at most;
// the budget only stops contrived nestings of repetitions whose cost grows as a
// power of the text length.
constexpr long kStepBudget = 200000;
// Bounds the recursion through nested groups and repetition items.
constexpr int kMaxDepth = 300;

bool IsSpecial(int c) {
  switch (c) {
    case '!':
    case '#':
    case '&':
    case '*':
    case ',':
    case '?':
    case '@':
    case '[':
    case ']':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}
bool IsLower(int c) {
  return c >= 'a' && c <= 'z';
}
bool IsLetter(int c) {
  return IsLower(c) || (c >= 'A' && c <= 'Z');
}
char Upper(unsigned char c) {
  return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
}

// State shared by every level of one match.
struct Matcher {
  std::string& text;
  size_t maxLength;
  long steps = 0;
  bool exhausted = false;

  bool Spend() {
    if (++steps > kStepBudget) exhausted = true;
    return !exhausted;
  }
};

struct LevelResult {
  int result = 0;
  long consumed = 0;
  long picturePos = 1;
  bool restRequired = true;  // RestRequired of the level's own (rewritten) picture there
};

LevelResult MatchLevel(Matcher& m, size_t base, std::string picture, int depth);

// One level of the match: the text from `base` on against `picture`. Positions
// i (text) and j (picture) count from 1 as in the notation; i may dip to 0 on
// the way because group and repetition steps leave it on their last character.
class Level {
 public:
  Level(Matcher& m, size_t base, std::string picture, int depth)
      : m_(m), base_(base), p_(std::move(picture)), depth_(depth) {}

  LevelResult Run();

 private:
  long TextLength() const { return static_cast<long>(m_.text.size() - base_); }
  char& T(long i) { return m_.text[base_ + static_cast<size_t>(i) - 1]; }
  long PictureLength() const { return static_cast<long>(p_.size()); }
  // The picture character at k, or -1 outside the picture.
  int P(long k) const {
    return (k >= 1 && k <= PictureLength()) ? static_cast<unsigned char>(p_[k - 1]) : -1;
  }

  void SpaceFill(long i, long j);
  void LiteralFill(long& i, long& j);
  int MatchClass(int cls, long i);
  bool FindAlternative(long& j) const;
  // Runs a sub-match of the text from i against `item` and folds its result as
  // a group does: counts incomplete groups and hands back a failure that left
  // nothing required.
  int SubMatch(long i, const std::string& item, long& consumed);
  int MatchGroup(long& i, long& j);
  int MatchRepetition(long& i, long& j);

  Matcher& m_;
  size_t base_;
  std::string p_;
  int depth_;
  int open_ = 0;  // groups left incomplete at this level
};

void Level::SpaceFill(long i, long j) {
  if (i < 1 || i > TextLength() || T(i) != ' ') return;
  if (P(j) == ' ' || P(j) == ',') return;
  for (long k = std::max(j, 1L); k <= PictureLength();) {
    const int c = P(k);
    if (c == ';') {
      if (k + 1 <= PictureLength()) T(i) = static_cast<char>(P(k + 1));
      return;
    }
    if (c == '*') {
      // A repetition's count belongs to the repetition, not to the text: a
      // blank typed into "*50@" must stay a blank.
      ++k;
      while (IsDigit(P(k))) ++k;
      continue;
    }
    if (!IsSpecial(c)) {
      T(i) = static_cast<char>(c);
      return;
    }
    ++k;
  }
}

void Level::LiteralFill(long& i, long& j) {
  if (i <= TextLength()) return;
  while (j <= PictureLength() && !IsSpecial(P(j)) && P(j - 1) != ',' && P(j - 1) != ']' &&
         P(j - 1) != '}') {
    if (m_.text.size() >= m_.maxLength) return;
    if (P(j) == ';') {
      if (j + 1 > PictureLength()) return;
      m_.text.push_back(static_cast<char>(P(j + 1)));
      j += 2;
    } else {
      m_.text.push_back(static_cast<char>(P(j)));
      ++j;
    }
    ++i;
  }
}

int Level::MatchClass(int cls, long i) {
  const unsigned char c = static_cast<unsigned char>(T(i));
  switch (cls) {
    case '#':
      return IsDigit(c) ? 1 : 0;
    case '?':
      return IsLetter(c) ? 1 : 0;
    case '&':
      if (!IsLetter(c)) return 0;
      T(i) = Upper(c);
      return 1;
    case '!':
      T(i) = Upper(c);
      return 1;
    default:  // '@'
      return 1;
  }
}

bool Level::FindAlternative(long& j) const {
  long k = j;
  while (k <= PictureLength() && P(k) != ',' && P(k - 1) != ';') {
    if (P(k) == '[' || P(k) == '{') {
      k += static_cast<long>(GroupLength(std::string_view(p_).substr(k - 1))) - 1;
    }
    ++k;
  }
  if (k <= PictureLength() && P(k) == ',' && P(k - 1) != ';') {
    j = k + 1;
    return true;
  }
  return false;
}

int Level::SubMatch(long i, const std::string& item, long& consumed) {
  const LevelResult sub = MatchLevel(m_, base_ + static_cast<size_t>(i) - 1, item, depth_ + 1);
  int r = sub.result;
  if (r == 1) ++open_;
  if (r == 2 && open_ > 0) --open_;
  if (r != 0) r = 1;
  if (!sub.restRequired) r = 1;
  consumed = sub.consumed;
  return r;
}

int Level::MatchGroup(long& i, long& j) {
  const bool optional = P(j) == '[';
  const long g = static_cast<long>(GroupLength(std::string_view(p_).substr(j - 1)));
  const std::string content =
      p_.substr(static_cast<size_t>(j), static_cast<size_t>(std::max(0L, g - 2)));
  long n = 0;
  int r = SubMatch(i, content, n);
  if (optional) {
    i = (r != 0) ? i + n - 1 : i - 1;
    r = 1;
  } else if (r != 0) {
    // Left on the group's last character; when the group took nothing the
    // step that follows brings i back to where it was, so the character there
    // is still matched against what comes after the group.
    i = i + n - 1;
  } else {
    i = std::max(1L, i + n - 1);
  }
  j += g - 1;
  return r;
}

int Level::MatchRepetition(long& i, long& j) {
  ++j;
  long count = kUncountedPasses;
  if (IsDigit(P(j))) {
    count = 0;
    while (IsDigit(P(j))) {
      count = std::min(kCountCeiling, count * 10 + (P(j) - '0'));
      ++j;
    }
  }
  const bool counted = count <= kMaxCount;

  // A single character or an escaped pair repeats as though written in braces;
  // the picture of this level is rewritten so, and the rest follows unchanged.
  std::string item;
  long g = 0;
  if (P(j) == '[' || P(j) == '{') {
    g = static_cast<long>(GroupLength(std::string_view(p_).substr(j - 1)));
    item = p_.substr(static_cast<size_t>(j), static_cast<size_t>(std::max(0L, g - 2)));
  } else {
    const size_t itemLength = (P(j) == ';' && j + 1 <= PictureLength()) ? 2
                              : (j <= PictureLength())                  ? 1
                                                                        : 0;
    item = p_.substr(std::min(p_.size(), static_cast<size_t>(j - 1)), itemLength);
    p_.insert(static_cast<size_t>(j - 1) + itemLength, "}");
    p_.insert(static_cast<size_t>(j - 1), "{");
    g = static_cast<long>(itemLength) + 2;
  }

  int r = 1;
  while (count != 0 && r != 0 && i <= TextLength()) {
    if (!m_.Spend()) {
      r = 0;
      break;
    }
    long n = 0;
    r = SubMatch(i, item, n);
    if (!counted) {
      if (r != 0) {
        i += n - 1;
        r = 1;
      } else {
        i -= 1;
      }
    } else {
      i += n - 1;
    }
    ++i;
    --count;
    // A pass that succeeds without taking a character changes nothing: every
    // further pass would repeat it, so the repetition ends here.
    if (r != 0 && n == 0) break;
  }
  --i;
  j += g - 1;
  if (!counted && r == 0) r = 1;
  return r;
}

LevelResult Level::Run() {
  long i = 1;
  long j = 1;
  int r = 1;
  bool matched = false;
  if (depth_ > kMaxDepth) m_.exhausted = true;

  while (i <= TextLength() && r != 0) {
    if (!m_.Spend()) {
      r = 0;
      break;
    }
    // A failed counted repetition at the start can leave i before the text.
    i = std::max(i, 1L);
    if (j > PictureLength()) {
      r = 0;  // text is left over
      continue;
    }
    SpaceFill(i, j);
    const int c = P(j);
    switch (c) {
      case '#':
      case '?':
      case '&':
      case '@':
      case '!':
        r = MatchClass(c, i);
        matched = matched || r != 0;
        break;
      case ';':
        ++j;
        r = (P(j) == static_cast<unsigned char>(T(i))) ? 1 : 0;
        matched = matched || r != 0;
        break;
      case '[':
      case '{':
        r = MatchGroup(i, j);
        break;
      case '*':
        r = MatchRepetition(i, j);
        break;
      case ',':
      case ']':
      case '}':
        r = 0;
        break;
      default:
        r = (c == static_cast<unsigned char>(T(i))) ? 1 : 0;
        matched = matched || r != 0;
        break;
    }
    if (r == 0 && !matched) {
      if (FindAlternative(j)) r = 1;
    } else if (r != 0) {
      ++i;
      ++j;
      SpaceFill(i, j);
      LiteralFill(i, j);
    }
  }

  LevelResult out;
  const bool restRequired = RestRequired(p_, static_cast<size_t>(std::max(j, 1L)));
  const bool afterComma = P(j - 1) == ',' && P(j - 2) != ';';
  if (r == 1 && open_ == 0 && (!restRequired || afterComma)) r = 2;
  if (m_.exhausted) r = 0;
  out.result = r;
  out.consumed = std::max(0L, i - 1);
  out.picturePos = std::max(j, 1L);
  out.restRequired = restRequired;
  return out;
}

LevelResult MatchLevel(Matcher& m, size_t base, std::string picture, int depth) {
  Level level(m, base, std::move(picture), depth);
  return level.Run();
}

}  // namespace

size_t GroupLength(std::string_view s) {
  if (s.empty()) return 0;
  // The kinds of the groups open so far; a closer only ends a group of its kind.
  std::vector<char> open{s[0]};
  for (size_t k = 1; k < s.size(); ++k) {
    const char c = s[k];
    if (c == '[' || c == '{') {
      open.push_back(c);
    } else if ((c == ']' && open.back() == '[') || (c == '}' && open.back() == '{')) {
      open.pop_back();
      if (open.empty()) return k + 1;
    }
  }
  return s.size();
}

bool RestRequired(std::string_view picture, size_t k) {
  const size_t length = picture.size();
  auto at = [&](size_t pos) -> int {
    return (pos >= 1 && pos <= length) ? static_cast<unsigned char>(picture[pos - 1]) : -1;
  };
  if (k == 0) k = 1;
  while (k <= length && (at(k) == '[' || at(k) == '*')) {
    if (at(k) == '[') {
      k += GroupLength(picture.substr(k - 1));
      continue;
    }
    // A repetition, counted or not, may make no pass at all.
    ++k;
    while (IsDigit(at(k))) ++k;
    if (at(k) == '[' || at(k) == '{') {
      k += GroupLength(picture.substr(k - 1));
    } else if (at(k) == ';' && k + 1 <= length) {
      k += 2;
    } else {
      k += 1;
    }
  }
  return !(k > length || at(k) == ',');
}

PictureMatch MatchPicture(std::string& text, std::string_view picture, size_t maxLength) {
  Matcher m{text, maxLength};
  const LevelResult level = MatchLevel(m, 0, std::string(picture), 0);
  PictureMatch out;
  out.result = static_cast<MatchResult>(level.result);
  out.consumed = static_cast<size_t>(level.consumed);
  out.picturePosition = static_cast<size_t>(level.picturePos);
  return out;
}

}  // namespace input
