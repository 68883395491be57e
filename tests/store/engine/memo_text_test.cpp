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
  // A 300-character line is handed out as 253 characters; CR and LF written
  // inside a line are dropped.
  ASSERT_EQ(stream_.Rewrite(), 0);
  ASSERT_EQ(stream_.WriteLine(std::string(300, 'x')), 0);
  ASSERT_EQ(stream_.WriteLine("a\r\nb"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  std::vector<std::string> lines = ReadAll();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(253, 'x'));
  EXPECT_EQ(lines[1], "ab");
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
      {"soft line end", Bytes("ab\x8d\ncd\r\n\x1a"), {"ab", "cd", ""}},
      {"lone 0x8D is a letter", Bytes("T\x8dr\x8d\x8d\r\n\x1a"), {"T\x8dr\x8d\x8d", ""}},
      {"0x8D before the end", Bytes("ab\x8d\x1a"), {"ab\x8d"}},
      {"0x8D at the end of the file", Bytes("ab\x8d"), {"ab\x8d"}},
      {"soft LF in the next block", Bytes(511, 'y') + "\x8d\nz\x1a", {Bytes(253, 'y'), "z"}},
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
