// Memo texts: the blocks they take, how they read back as lines, and the
// limits of the stream.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/memo_stream.h"

namespace engine_test {
namespace {

class MemoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenRecipes();
    engine_->ClearRecord();
    ASSERT_EQ(engine_->Append(), 0);
    ASSERT_EQ(engine_->AssignMemo(stream_, recipe_.TXT_RCP), 0);
  }

  void Store(const std::vector<std::string>& lines) {
    ASSERT_EQ(stream_.Rewrite(), 0);
    for (const std::string& line : lines) ASSERT_EQ(stream_.WriteLine(line), 0);
    ASSERT_EQ(stream_.Close(), 0) << engine_->ErrorMessage();
  }

  std::vector<std::string> ReadAll() {
    std::vector<std::string> lines;
    EXPECT_EQ(stream_.Reset(), 0) << engine_->ErrorMessage();
    while (!stream_.Eof()) {
      std::string line;
      EXPECT_EQ(stream_.ReadLine(&line), 0);
      lines.push_back(line);
    }
    stream_.Close();
    return lines;
  }

  Bytes Memo() { return ReadFile(Path("ZYMORCP.DBT")); }

  store::MemoStream stream_;
};

TEST_F(MemoTest, AbcThenAbcdTakesNewBlocksAndCountsTheAbandonedOne) {
  Store({"abc"});
  EXPECT_EQ(recipe_.TXT_RCP, 1);
  Bytes m = Memo();
  ASSERT_EQ(m.size(), 518u);
  EXPECT_EQ(m.substr(512), Bytes("abc\r\n\x1a"));
  EXPECT_EQ(U32(m, 0), 2u);
  EXPECT_EQ(U32(m, 32), 0u);

  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"abc", ""}));
  Store({"abcd"});
  EXPECT_EQ(recipe_.TXT_RCP, 2);
  m = Memo();
  ASSERT_EQ(m.size(), 1024u + 7);
  EXPECT_EQ(m.substr(512, 6), Bytes("abc\r\n\x1a"));  // block 1 stays
  EXPECT_EQ(m.substr(518, 506), Bytes(506, '\0'));
  EXPECT_EQ(m.substr(1024), Bytes("abcd\r\n\x1a"));
  EXPECT_EQ(U32(m, 0), 3u);
  EXPECT_EQ(U32(m, 32), 1u);  // the text read before took one block
  ASSERT_EQ(engine_->Replace(), 0);
  ASSERT_EQ(engine_->GO(1), 0);
  EXPECT_EQ(recipe_.TXT_RCP, 2);
  EXPECT_EQ(ReadFile(Path("ZYMORCP.DBF")).substr(321 + 102, 10), "         2");
}

TEST_F(MemoTest, NoLineOrOneEmptyLineStoresNothing) {
  Store({});
  EXPECT_EQ(recipe_.TXT_RCP, 0);
  recipe_.TXT_RCP = 5;
  ASSERT_EQ(stream_.Rewrite(), 0);
  ASSERT_EQ(stream_.Write("not ended"), 0);  // text after the last line end is dropped
  ASSERT_EQ(stream_.Close(), 0);
  EXPECT_EQ(recipe_.TXT_RCP, 0);
  Store({""});
  EXPECT_EQ(recipe_.TXT_RCP, 0);
  EXPECT_EQ(Memo().size(), 513u);
  EXPECT_EQ(ReadAll(), std::vector<std::string>{});
  EXPECT_EQ(engine_->ErrorNumber(), 0);
}

TEST_F(MemoTest, LinesReadBackWithOneEmptyLineAndLimits) {
  Store({"one", "", "three"});
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"one", "", "three", ""}));
  // A 300-character line comes back whole (stored in pieces, below); CR and
  // LF written inside a line are dropped.
  ASSERT_EQ(stream_.Rewrite(), 0);
  ASSERT_EQ(stream_.WriteLine(std::string(300, 'x')), 0);
  ASSERT_EQ(stream_.WriteLine("a\r\nb"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  std::vector<std::string> lines = ReadAll();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(300, 'x'));
  EXPECT_EQ(lines[1], "ab");
}

Bytes Repeated(const Bytes& part, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all += part;
  return all;
}

// A line longer than a stored line is kept in pieces of at most 253
// characters, cut after a blank, joined by the soft line end 0x8D LF, and
// read back as the line it was; every shorter line is stored as it always
// was.
TEST_F(MemoTest, ALongLineIsStoredInPiecesCutAfterABlankAndReadBackWhole) {
  const Bytes x253(253, 'x');
  struct Case {
    const char* what;
    Bytes line;
    Bytes stored;  // the text's bytes in the memo file
  };
  const std::vector<Case> cases = {
      {"a 300-character paragraph", Repeated("word ", 60),
       Repeated("word ", 50) + "\x8d\n" + Repeated("word ", 10) + "\r\n\x1a"},
      {"exactly 253", x253, x253 + "\r\n\x1a"},
      {"254 with a blank", Bytes(250, 'x') + " abc", Bytes(250, 'x') + " \x8d\nabc\r\n\x1a"},
      {"254 without a blank", x253 + "y", x253 + "\x8d\ny\r\n\x1a"},
      {"a word that fills a piece", x253 + " y", x253 + "\x8d\n y\r\n\x1a"},
      {"a 600-character word", Bytes(600, 'w'),
       Bytes(253, 'w') + "\x8d\n" + Bytes(253, 'w') + "\x8d\n" + Bytes(94, 'w') + "\r\n\x1a"},
      {"a line of blanks", Bytes(300, ' '),
       Bytes(253, ' ') + "\x8d\n" + Bytes(47, ' ') + "\r\n\x1a"},
      {"tabs", Bytes(200, 'a') + "\t" + Bytes(100, 'b'),
       Bytes(200, 'a') + "\t\x8d\n" + Bytes(100, 'b') + "\r\n\x1a"},
      {"the letter 0x8D at a cut", Bytes(252, 'x') + "\x8d" + "yy",
       Bytes(252, 'x') + "\x8d\x8d\nyy\r\n\x1a"},
  };
  for (const Case& c : cases) {
    Store({c.line, "next"});
    EXPECT_EQ(Memo().substr(static_cast<size_t>(recipe_.TXT_RCP) * 512),
              c.stored.substr(0, c.stored.size() - 1) + "next\r\n\x1a")
        << c.what;
    EXPECT_EQ(ReadAll(), (std::vector<std::string>{c.line, "next", ""})) << c.what;
  }
  // Appending (after the stored text's closing empty line) keeps the pieces
  // of the text before.
  Store({Bytes(300, 'x')});
  ASSERT_EQ(stream_.Append(), 0);
  ASSERT_EQ(stream_.WriteLine("more"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{Bytes(300, 'x'), "", "more", ""}));
}

// An end-of-file mark written inside a text would end it there in the file,
// and every line after it would be lost on the next read.
TEST_F(MemoTest, EndOfFileMarkInsideATextLosesNothingAfterIt) {
  Store({"before\x1A after", "next line"});
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"before after", "next line", ""}));
}

// CP 437 0x8D is the letter i with grave; read as a line end it broke every
// text that held one.
TEST_F(MemoTest, TheLetter8DComesBackAsALetter) {
  Store({"Spr\x8Dtz", "\x8D", "M\x84rzen \x8D"});
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"Spr\x8Dtz", "\x8D", "M\x84rzen \x8D", ""}));
}

TEST_F(MemoTest, TheThousandTwentyFifthLineFailsTheWrite) {
  engine_->SetHalting(false);
  ASSERT_EQ(stream_.Rewrite(), 0);
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(stream_.WriteLine("l"), 0);
  EXPECT_EQ(stream_.WriteLine("l"), io::kErrDiskWrite);
  EXPECT_EQ(engine_->ErrorMessage(), Path("ZYMORCP.DBT"));
  ASSERT_EQ(stream_.Close(), 0);
  // 1024 stored lines: the closing empty line is beyond the 1024 a read keeps.
  EXPECT_EQ(ReadAll().size(), 1024u);
  // A line's pieces count: one that would pass the limit stores none of them,
  // and a short line still fits after it.
  ASSERT_EQ(stream_.Rewrite(), 0);
  for (int i = 0; i < 1023; ++i) ASSERT_EQ(stream_.WriteLine("l"), 0);
  EXPECT_EQ(stream_.WriteLine(std::string(300, 'x')), io::kErrDiskWrite);
  ASSERT_EQ(stream_.WriteLine("last"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  std::vector<std::string> lines = ReadAll();
  ASSERT_EQ(lines.size(), 1024u);
  EXPECT_EQ(lines.back(), "last");
}

// A memo text put into the file by hand, as another tool may have written it.
TEST_F(MemoTest, ForeignTextsSoftLineEndsBlockEdgesAndCaps) {
  struct Case {
    const char* what;
    Bytes text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"double end marker", Bytes("abc\r\n\x1a\x1a"), {"abc", ""}},
      {"no line end", Bytes("abc\x1a\x1a"), {"abc"}},
      {"soft line end", Bytes("ab\x8d\ncd\r\n\x1a"), {"abcd", ""}},
      {"a paragraph wrapped by another tool",
       Bytes("Mash at 67 C \x8d\nfor an hour \x8d\nthen sparge.\r\nBoil\r\n\x1a"),
       {"Mash at 67 C for an hour then sparge.", "Boil", ""}},
      {"soft line end before the end marker", Bytes("ab\x8d\n\x1a"), {"ab", ""}},
      {"pieces of 255 stay whole",
       Bytes(255, 'p') + "\x8d\nq\r\n\x1a",
       {Bytes(255, 'p') + "q", ""}},
      {"lone 0x8D is a letter", Bytes("T\x8dr\x8d\x8d\r\n\x1a"), {"T\x8dr\x8d\x8d", ""}},
      {"0x8D before the end", Bytes("ab\x8d\x1a"), {"ab\x8d"}},
      {"0x8D at the end of the file", Bytes("ab\x8d"), {"ab\x8d"}},
      {"soft LF in the next block", Bytes(511, 'y') + "\x8d\nz\x1a", {Bytes(255, 'y') + "z"}},
      {"bare CR before the end", Bytes("ab\r\x1a"), {"ab", ""}},
      {"no end marker", Bytes("tail"), {"tail"}},
      {"LF in the next block", Bytes(511, 'y') + "\r\nz\x1a", {Bytes(253, 'y'), "z"}},
  };
  for (const Case& c : cases) {
    Bytes m(1024, '\0');
    m[0] = 3;
    m.replace(512, c.text.size(), c.text);
    m.resize(512 + c.text.size());
    WriteFile(Path("ZYMORCP.DBT"), m);
    recipe_.TXT_RCP = 1;
    EXPECT_EQ(ReadAll(), c.lines) << c.what;
  }
}

TEST_F(MemoTest, AtMostTheFirst1024LinesAreLoaded) {
  Bytes m(512, '\0');
  for (int i = 0; i < 1100; ++i) m += std::to_string(i) + "\r\n";
  m += '\x1a';
  WriteFile(Path("ZYMORCP.DBT"), m);
  recipe_.TXT_RCP = 1;
  std::vector<std::string> lines = ReadAll();
  ASSERT_EQ(lines.size(), 1024u);
  EXPECT_EQ(lines.back(), "1023");
}

TEST_F(MemoTest, BlockOutsideTheFileIs1003) {
  engine_->SetHalting(false);
  recipe_.TXT_RCP = 9;
  EXPECT_EQ(stream_.Reset(), io::kErrInvalidMemoAddress);
  EXPECT_EQ(engine_->ErrorMessage(), Path("ZYMORCP.DBT") + " Record # 1");
  recipe_.TXT_RCP = -4;
  EXPECT_EQ(stream_.Reset(), io::kErrInvalidMemoAddress);
  // Halting on: the handler hears it.
  engine_->SetHalting(true);
  EXPECT_EQ(stream_.Reset(), io::kErrInvalidMemoAddress);
  ASSERT_EQ(halts_.size(), 1u);
  EXPECT_EQ(halts_[0], 1003);
}

TEST_F(MemoTest, AppendAddsAfterTheLastLineAndOverAnEmptyText) {
  ASSERT_EQ(stream_.Append(), 0);
  ASSERT_EQ(stream_.WriteLine("first"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"first", ""}));
  ASSERT_EQ(stream_.Append(), 0);
  ASSERT_EQ(stream_.WriteLine("more"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"first", "", "more", ""}));
}

TEST_F(MemoTest, DiskFullKeepsTheOldNumber) {
  Store({"abc"});
  engine_->SetHalting(false);
  fs_.SetFreeSpace(7);  // the text 'abcdef' needs 1 + 8 bytes
  ASSERT_EQ(stream_.Rewrite(), 0);
  ASSERT_EQ(stream_.WriteLine("abcdef"), 0);
  EXPECT_EQ(stream_.Close(), io::kErrDiskFull);
  EXPECT_EQ(engine_->ErrorMessage(), Path("ZYMORCP.DBT"));
  EXPECT_EQ(recipe_.TXT_RCP, 1);
  EXPECT_EQ(Memo().size(), 518u);
}

TEST_F(MemoTest, StreamStaysWithItsWorkAreaAndNeedsAMemoField) {
  Store({"kept"});
  OpenHops();  // area 3 is now current
  EXPECT_EQ(ReadAll(), (std::vector<std::string>{"kept", ""}));
  engine_->SetHalting(false);
  store::MemoStream other;
  EXPECT_EQ(engine_->AssignMemo(other, "TXT_RCP"), io::kErrInvalidMemoOperation);
  EXPECT_EQ(engine_->ErrorMessage(), Path("ZYMOHOP.DBF") + " No Memo Field [AssignMemo]");
}

}  // namespace
}  // namespace engine_test
