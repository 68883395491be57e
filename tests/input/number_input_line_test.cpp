#include "input/number_input_line.h"

#include <gtest/gtest.h>

#include <string>

#include "input/picture_typing.h"
#include "store/text.h"

namespace input {
namespace {

constexpr const char* kBatch = "[{#, }][#,.][#,.][#,]";
constexpr const char* kAmount = "[{#, }][{#,.}][{#,.}]*{#}";

// Types `keys` as NumberInputLine does: a point is the country's mark.
std::string TypeNumber(std::string_view keys, std::string_view picture, char mark, int maxLength,
                       int* refused) {
  ui::InputLineEdit edit(maxLength);
  const std::string p = NumberPicture(picture, mark);
  *refused = 0;
  for (char c : keys) {
    const char key = c == '.' ? mark : c;
    if (TypePictureKey(edit, static_cast<uint8_t>(key), p, 12) == TypingOutcome::kRefused)
      ++*refused;
  }
  return edit.Text();
}

bool Complete(std::string text, std::string_view picture, char mark) {
  return MatchPicture(text, NumberPicture(picture, mark)).result == MatchResult::kComplete;
}

TEST(NumberPicture, ThePointStandsForTheMark) {
  EXPECT_EQ(NumberPicture(kGravityPicture, '.'), kGravityPicture);
  EXPECT_EQ(NumberPicture(kGravityPicture, ','), "[ ]*#[;,*#]");
  EXPECT_EQ(NumberPicture(kBatch, ','), "[{#, }][#,;,][#,;,][#,]");
  EXPECT_EQ(NumberPicture("a;.b.", ','), "a;.b;,");
}

// The comma countries could not type or re-save a number at all: the
// pictures took only a point, and the point was then read as a thousands
// separator. A dry cider's 0.998 could not be typed anywhere.
TEST(NumberInputLine, TypedInEitherMarkAndCompleteAsShown) {
  struct Case {
    const char* picture;
    int maxLength;
    char mark;
    const char* keys;
    const char* text;
    int refused;
    double value;
  };
  const Case cases[] = {
      {kGravityPicture, 5, '.', "1.048", "1.048", 0, 1.048},
      {kGravityPicture, 5, ',', "1.048", "1,048", 0, 1.048},
      {kGravityPicture, 5, ',', "1,048", "1,048", 0, 1.048},
      {kGravityPicture, 5, '.', "0.998", "0.998", 0, 0.998},
      {kGravityPicture, 5, ',', "0.990", "0,990", 0, 0.990},
      {kGravityPicture, 5, '.', ".98", ".98", 0, 0.98},
      {kGravityPicture, 5, '.', "1050", "1050", 0, 1050},
      // The point was refused after a first digit other than 0 or 1.
      {kGravityPicture, 5, '.', "2.000", "2.000", 0, 2.0},
      {kGravityPicture, 5, ',', "2.000", "2,000", 0, 2.0},
      {kGravityPicture, 5, '.', "1.0.5", "1.05", 1, 1.05},
      {kBatch, 4, ',', " 5.0", " 5,0", 0, 5.0},
      {kBatch, 4, ',', "10.5", "10,5", 0, 10.5},
      {kAmount, 4, ',', "0.75", "0,75", 0, 0.75},
      {kAmount, 4, ',', "12.5", "12,5", 0, 12.5},
      {kAmount, 4, ',', "1.2.", "1,2", 1, 1.2},
  };
  for (const Case& c : cases) {
    int refused = 0;
    const std::string text = TypeNumber(c.keys, c.picture, c.mark, c.maxLength, &refused);
    const std::string where = std::string(c.picture) + " " + c.mark + " keys '" + c.keys + "'";
    EXPECT_EQ(text, c.text) << where;
    EXPECT_EQ(refused, c.refused) << where;
    EXPECT_DOUBLE_EQ(store::TypedNumber(text, c.mark), c.value) << where;
  }
}

// Every value a dialog shows must pass its own picture again, or the next
// save of the unchanged record is refused (".98" was shown as "0.980").
TEST(NumberInputLine, EveryShownValuePassesItsPicture) {
  struct Case {
    const char* picture;
    int width, decimals;
    double value;
  };
  const Case cases[] = {
      {kGravityPicture, 5, 3, 0.98},
      {kGravityPicture, 5, 3, 0.990},
      {kGravityPicture, 5, 3, 1.048},
      {kGravityPicture, 5, 3, 1.999},
      {kBatch, 4, 1, 5.0},
      {kBatch, 4, 1, 10.5},
      {kBatch, 4, 1, 99.9},
      {kAmount, 4, 2, 0.75},
      {kAmount, 4, 1, 12.5},
  };
  for (const Case& c : cases)
    for (char mark : {'.', ','}) {
      const std::string shown = store::NumberToText(c.value, c.width, c.decimals, mark);
      EXPECT_TRUE(Complete(shown, c.picture, mark)) << c.picture << " '" << shown << "'";
    }
}

}  // namespace
}  // namespace input
