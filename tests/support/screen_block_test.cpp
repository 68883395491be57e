#include "support/screen_block.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "ui/screen/headless_backend.h"
#include "ui/screen/screen_buffer.h"

namespace test_support {
namespace {

// A 12 x 4 screen showing `rows` (UTF-8), the rest blank.
class ScreenBlock : public ::testing::Test {
 protected:
  void Show(std::initializer_list<std::string> rows) {
    ui::ScreenBuffer buffer(12, 4);
    int y = 0;
    for (const std::string& row : rows) {
      const std::string cells = base::Utf8ToCp437(row);
      for (size_t x = 0; x < cells.size(); ++x)
        buffer.At(static_cast<int>(x), y).ch = static_cast<uint8_t>(cells[x]);
      ++y;
    }
    screen_.Present(buffer);
  }
  ui::HeadlessBackend screen_{{12, 4}};
};

TEST_F(ScreenBlock, MatchesARectangleWrittenAsTheScreenShowsIt) {
  Show({"", "  \u2554\u2550\u2550\u2557 ab", "  \u2551ok\u2551"});
  // Trailing blanks may be left out; the rectangle is the longest line wide.
  ExpectScreen(screen_, 2, 1, R"(
╔══╗ ab
║ok║
          )");
  ExpectScreen(screen_, 0, 0, "\n\n  ╔══╗ ab     \n  ║ok║\n");
}

TEST_F(ScreenBlock, AMismatchPrintsBothBlocksWithTheRowsThatDiffer) {
  Show({"one", "two"});
  EXPECT_NONFATAL_FAILURE(ExpectScreen(screen_, 0, 0, R"(
one
too
)"),
                          "expected:\n  |one|\n> |too|\nactual:\n  |one|\n> |two|\n");
  // A cell the block leaves blank must be blank on the screen too.
  EXPECT_NONFATAL_FAILURE(ExpectScreen(screen_, 0, 0, "one\ntw\n   "), "> |tw |");
}

}  // namespace
}  // namespace test_support
