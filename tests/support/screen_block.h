#pragma once
// ExpectScreen: compares a rectangle of a headless screen with a block of
// text written as the screen shows it, most readably as a raw-string literal:
//
//   ExpectScreen(s, 5, 4, R"(
//   ╔═[■]══════ Notes ═════3═[↑]═╗
//   ║                            ║
//   )");
//
// The block starts at column x, row y. A line break right after the opening
// quote and the blank indentation before the closing one are not part of it.
// The rectangle is as wide as the block's longest line (in cells, one a
// character) and as high as its lines; a shorter line stands for itself
// followed by blanks, so trailing blanks need not be written. On a mismatch
// the test fails at the caller's line, printing both blocks between bars
// (trailing blanks show) with the differing rows marked.

#include <gtest/gtest.h>

#include <algorithm>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "ui/screen/headless_backend.h"
#include "ui/script.h"

namespace test_support {

// The lines of a block as ExpectScreen reads it, in CP 437.
inline std::vector<std::string> BlockLines(std::string_view block) {
  if (!block.empty() && block.front() == '\n') block.remove_prefix(1);
  const size_t lastBreak = block.rfind('\n');
  if (lastBreak != std::string_view::npos &&
      block.find_first_not_of(' ', lastBreak + 1) == std::string_view::npos)
    block = block.substr(0, lastBreak);
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t at = block.find('\n', from);
    lines.push_back(base::Utf8ToCp437(block.substr(from, at - from)));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return lines;
}

inline void ExpectScreen(const ui::HeadlessBackend& screen, int x, int y, std::string_view block,
                         std::source_location where = std::source_location::current()) {
  std::vector<std::string> expected = BlockLines(block);
  size_t width = 0;
  for (const std::string& line : expected) width = std::max(width, line.size());
  const ui::Point size = screen.Size();
  bool same = true;
  std::string wanted, shown;
  for (size_t row = 0; row < expected.size(); ++row) {
    std::string want = expected[row];
    want.resize(width, ' ');
    std::string got;
    for (size_t col = 0; col < width; ++col) {
      const int cx = x + static_cast<int>(col), cy = y + static_cast<int>(row);
      got += cx < size.x && cy < size.y ? static_cast<char>(screen.Char(cx, cy)) : ' ';
    }
    const char* mark = got == want ? "  |" : "> |";
    same = same && got == want;
    wanted += mark + base::Cp437ToUtf8(want) + "|\n";
    shown += mark + base::Cp437ToUtf8(got) + "|\n";
  }
  if (same) return;
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "the screen at column " << x << ", row " << y << " (" << width << " x " << expected.size()
      << ", rows that differ marked >)\nexpected:\n"
      << wanted << "actual:\n"
      << shown;
}

inline void ExpectScreen(const ui::test::Script& s, int x, int y, std::string_view block,
                         std::source_location where = std::source_location::current()) {
  ExpectScreen(s.Device(), x, y, block, where);
}

}  // namespace test_support
