// Soft word wrap: where lines are cut into rows, and what the editor does
// with its keys, the mouse and its screen when it wraps.
#include "ui/editor/editor_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/editor/editor_model.h"

namespace ui {
namespace {

// The rows of the model's first line as texts, "|" where a row ends.
std::string Rows(const std::string& line, int width) {
  EditorModel m;
  m.SetText(line);
  std::vector<size_t> starts = RowStarts(m, 0, width);
  std::string out;
  const std::string text = m.Text();
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t end = i + 1 < starts.size() ? starts[i + 1] : m.LineEnd(0);
    out += text.substr(starts[i], end - starts[i]);
    if (i + 1 < starts.size()) out += "|";
  }
  return out;
}

TEST(EditorWrap, LinesAreCutAfterTheLastBlankThatFits) {
  struct Case {
    std::string line;
    int width;
    std::string rows;
  } cases[] = {
      {"", 10, ""},
      {"short", 10, "short"},
      {"exactly10!", 10, "exactly10!"},
      {"ten chars and more", 10, "ten chars |and more"},
      {"one two three four", 9, "one two |three |four"},
      // A word longer than the row is cut at the width.
      {"Hallertauer-Mittelfrueh", 8, "Hallerta|uer-Mitt|elfrueh"},
      {"a Hallertauer", 6, "a |Haller|tauer"},
      // Blanks at a cut hang past the width; the next row starts with a word.
      {"word    next", 5, "word    |next"},
      // A tab counts to the next stop of 8.
      {"\tOG 1.052 FG", 10, "\tOG |1.052 FG"},
      // Only the first line: a line end ends the rows.
      {"ab cd\r\nef gh ij", 3, "ab |cd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.line, c.width), c.rows) << c.line << " @" << c.width;
}

TEST(EditorWrap, RowsOfPositionsAndColumnsOnTheRow) {
  EditorModel m;
  m.SetText("one two three four");  // width 9: "one two |three |four"
  const std::vector<size_t> rows = RowStarts(m, 0, 9);
  ASSERT_EQ(rows, (std::vector<size_t>{0, 8, 14}));
  EXPECT_EQ(RowOf(rows, 0), 0u);
  EXPECT_EQ(RowOf(rows, 7), 0u);
  EXPECT_EQ(RowOf(rows, 8), 1u);   // a row's start is on that row
  EXPECT_EQ(RowOf(rows, 18), 2u);  // the line end on the last
  EXPECT_EQ(RowEnd(m, rows, 0), 7u);
  EXPECT_EQ(RowEnd(m, rows, 2), 18u);
  EXPECT_EQ(RowColumn(m, 8, 11), 3);
  EXPECT_EQ(RowPosAtColumn(m, 8, RowEnd(m, rows, 1), 3), 11u);
  EXPECT_EQ(RowPosAtColumn(m, 8, RowEnd(m, rows, 1), 40), 13u);  // never past the row
  EXPECT_EQ(RowPosAtColumn(m, 14, RowEnd(m, rows, 2), 40), 18u);
}

// The walks of a screen fill one list line after line: each line's rows
// replace the last line's, its end is the model's line end and the next
// line starts where NextLine says, whatever ends the line.
TEST(EditorWrap, LinesFilledOneAfterAnotherEndWhereTheModelSays) {
  struct Case {
    std::string text;
  } cases[] = {
      {"one two three four\r\nfive"},       // a wrapped line, then a short one
      {"one two three four\rfive six"},     // a lone CR
      {"\r\n\r\none two three four"},       // empty lines
      {"one two three four five six\r\n"},  // a last line that is empty
  };
  for (const Case& c : cases) {
    EditorModel m;
    m.SetText(c.text);
    std::vector<size_t> rows{99, 98, 97, 96};
    size_t pos = 0;
    for (size_t line = 0; line < m.LineCount(); ++line) {
      SCOPED_TRACE(testing::Message() << "text \"" << c.text << "\" line " << line);
      const size_t end = FillRowStarts(m, pos, 9, rows);
      EXPECT_EQ(rows, RowStarts(m, pos, 9));
      EXPECT_EQ(end, m.LineEnd(pos));
      EXPECT_EQ(AfterLineEnd(m, end), m.NextLine(pos));
      pos = AfterLineEnd(m, end);
    }
    EXPECT_EQ(pos, m.Length());
  }
}

}  // namespace
}  // namespace ui
