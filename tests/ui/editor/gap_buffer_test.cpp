/*
 * Drives the gap buffer through random edits mirrored in a string, then through a short fixed
 * sequence about room. Insert refuses text it has no room for, so Reserve comes first. Its
 * argument is the whole length wanted, not the extra.
 */
#include "ui/editor/gap_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace ui {
namespace {

// The gap buffer against a plain string: random inserts and erases anywhere,
// the seed printed on failure.
TEST(GapBufferTest, MatchesAStringModelUnderRandomEdits) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    GapBuffer buf;
    std::string model;
    for (int step = 0; step < 400; ++step) {
      // The range includes the end of the text, so inserts also append and Erase is also asked to
      // start where nothing is left.
      size_t pos = model.empty() ? 0 : rng() % (model.size() + 1);
      if (rng() % 3 != 0) {
        std::string text(rng() % 7, static_cast<char>('a' + rng() % 26));
        ASSERT_TRUE(buf.Reserve(model.size() + text.size()));
        ASSERT_TRUE(buf.Insert(pos, text));
        model.insert(pos, text);
      } else {
        size_t n = rng() % 9;
        // A count running past the end is cut, as in the string: with 10 characters, pos 8 and n
        // 5, both lose two.
        buf.Erase(pos, n);
        if (pos < model.size()) model.erase(pos, n);
      }
      ASSERT_EQ(buf.Size(), model.size());
      if (step % 50 == 0) {
        ASSERT_EQ(buf.Text(), model);
        size_t from = model.empty() ? 0 : rng() % model.size();
        ASSERT_EQ(buf.Substr(from, 5), model.substr(from, 5));
      }
    }
    ASSERT_EQ(buf.Text(), model);
    for (size_t i = 0; i < model.size(); ++i) ASSERT_EQ(buf.At(i), static_cast<uint8_t>(model[i]));
  }
}

TEST(GapBufferTest, InsertWithoutReservedRoomIsRefused) {
  GapBuffer buf;
  EXPECT_FALSE(buf.Insert(0, "abc"));
  EXPECT_TRUE(buf.Empty());
  ASSERT_TRUE(buf.Reserve(3));
  EXPECT_TRUE(buf.Insert(0, "abc"));
  EXPECT_FALSE(buf.Reserve(2));  // smaller than the text
  buf.Erase(1, 100);             // cut at the end
  EXPECT_EQ(buf.Text(), "a");
  buf.Release();
  EXPECT_EQ(buf.Size(), 0u);
  EXPECT_EQ(buf.Capacity(), 0u);
}

}  // namespace
}  // namespace ui
