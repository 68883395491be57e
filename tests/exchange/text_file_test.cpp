#include "exchange/text_file.h"

#include <gtest/gtest.h>

#include "cookbook_fixture.h"
#include "exchange/recipe_line.h"
#include "support/fault_file_system.h"

namespace exchange {
namespace {

using Lines = std::vector<std::string>;

class TextFileTest : public test::CookbookFixture {
 protected:
  std::vector<std::string> ReadAll(const std::string& bytes) {
    WriteFile(Path("IN.ZEX"), bytes);
    ExchangeReader in;
    EXPECT_EQ(in.Open(files_, Path("IN.ZEX")), 0);
    std::vector<std::string> lines;
    std::string line;
    while (in.ReadLine(&line)) lines.push_back(line);
    EXPECT_EQ(in.Error(), 0);
    return lines;
  }
};

TEST_F(TextFileTest, ReaderSplitsAtEveryKindOfLineEnd) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // the last line needs no line end
      {"a\nb\n", {"a", "b"}},  // LF alone
      {"a\rb\r", {"a", "b"}},  // CR alone
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\r\n\x1A", {"a"}},  // a DOS end-of-file mark ends the file
      {"a\x1A\r\nb\r\n", {"a"}},
      {"\x1A", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(ReadAll(c.bytes), c.lines);
  }
}

// A text line ('M') may be as long as one line of a memo text (stored in
// pieces); every other line is cut at 255.
TEST_F(TextFileTest, ReaderCutsLongLinesAndPassesOverTheirRest) {
  std::string longLine(300, 'x');
  longLine[254] = 'y';
  Lines lines = ReadAll("D" + longLine + "\r\nM" + longLine + "\r\nM" +
                        std::string(kMaxTextLineLength + 5, 't') + "\r\nnext\r\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "D" + std::string(254, 'x'));
  EXPECT_EQ(lines[1], "M" + longLine);
  EXPECT_EQ(lines[2], "M" + std::string(kMaxTextLineLength - 1, 't'));
  EXPECT_EQ(lines[3], "next");
}

TEST_F(TextFileTest, ReaderLinesAcrossItsReadChunks) {
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back("M line " + std::to_string(i));
    bytes += expected.back() + "\r\n";
  }
  EXPECT_EQ(ReadAll(bytes), expected);
}

// An exchange file is CP 437; one written as UTF-8 by a Linux editor is
// read as UTF-8, decided over the whole file.
TEST_F(TextFileTest, ReaderTakesAUtf8FileAsUtf8) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"DBi\xc3\xa8re\r\nM\xe2\x9c\x93 caf\xc3\xa9", {"DBi\x8Are", "M? caf\x82"}},
      {"DBi\x8Are\r\n", {"DBi\x8Are"}},
      {"DBi\xc3\xa8re\r\nM\x82\r\n", {"DBi\xc3\xa8re", "M\x82"}},  // not UTF-8 throughout
      {"D\xc3\xa8\r\n\x1A\xff", {"D\x8A"}},  // past the end-of-file mark does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(ReadAll(c.bytes), c.lines);
  }
  // A character split by the reader's chunks of 64 KiB.
  std::string bytes;
  for (int i = 0; i < 21845; ++i) bytes += "x\r\n";
  Lines lines = ReadAll(bytes + "\xc3\xa8");
  ASSERT_EQ(lines.size(), 21846u);
  EXPECT_EQ(lines.back(), "\x8A");
  // A long line is cut once converted, never inside a character.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa8";
  EXPECT_EQ(ReadAll("D" + accents)[0], "D" + std::string(254, '\x8A'));
  EXPECT_EQ(ReadAll("M" + accents)[0], "M" + std::string(300, '\x8A'));
}

TEST_F(TextFileTest, WriterEndsEveryLineWithCrLf) {
  ExchangeWriter out;
  ASSERT_EQ(out.Create(files_, Path("OUT.ZEX")), 0);
  EXPECT_EQ(out.WriteLine("DA"), 0);
  EXPECT_EQ(out.WriteLine(""), 0);
  EXPECT_EQ(out.WriteLine("Mx"), 0);
  EXPECT_EQ(out.Close(), 0);
  EXPECT_EQ(ReadFile(Path("OUT.ZEX")), "DA\r\n\r\nMx\r\n");
}

TEST_F(TextFileTest, ErrorsAreReportedAndStayReported) {
  ExchangeWriter out;
  EXPECT_EQ(out.Create(files_, Path("missing/OUT.ZEX")), io::kErrFileNotFound);
  EXPECT_NE(out.WriteLine("DA"), 0);
  EXPECT_NE(out.Close(), 0);

  test_support::FaultFileSystem failing;
  failing.Fail(test_support::Op::kWrite, 1, io::kErrDiskWrite, /*onward=*/true);
  ExchangeWriter broken;
  ASSERT_EQ(broken.Create(failing, Path("OUT.ZEX")), 0);
  EXPECT_EQ(broken.WriteLine("DA"), 0);  // still buffered
  EXPECT_EQ(broken.Close(), io::kErrDiskWrite);

  WriteFile(Path("IN.ZEX"), "DA\r\n");
  failing.Fail(test_support::Op::kRead, 1, io::kErrDiskRead, /*onward=*/true);
  ExchangeReader in;
  ASSERT_EQ(in.Open(failing, Path("IN.ZEX")), 0);
  std::string line;
  EXPECT_FALSE(in.ReadLine(&line));
  EXPECT_EQ(in.Error(), io::kErrDiskRead);
  EXPECT_FALSE(in.ReadLine(&line));
}

}  // namespace
}  // namespace exchange
