// Pack: records marked deleted leave the table, their memo texts leave the
// memo file, and open indexes are rebuilt.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/memo_stream.h"

namespace engine_test {
namespace {

// Each test starts from five recipes whose memo texts were written through one stream bound to the
// record buffer's memo field. Tests mark records with Delete, pack, then check the result twice:
// through the engine with GO and Text, and as raw bytes of the table and memo files.
class PackTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenRecipes();
    ASSERT_EQ(engine_->AssignMemo(stream_, recipe_.TXT_RCP), 0);
    for (int i = 1; i <= 5; ++i) {
      engine_->ClearRecord();
      recipe_.ID_RCP = i;
      recipe_.NAM_RCP = "Recipe " + std::to_string(i);
      // The text is written and closed before Append because closing puts the text's block number
      // into TXT_RCP, and Append then stores that number with the record.
      ASSERT_EQ(stream_.Rewrite(), 0);
      // Record 3's text takes two blocks.
      ASSERT_EQ(
          stream_.WriteLine("text of " + std::to_string(i) + (i == 3 ? std::string(600, '+') : "")),
          0);
      ASSERT_EQ(stream_.Close(), 0);
      ASSERT_EQ(engine_->Append(), 0);
    }
  }

  // Only marks the record, so record numbers stay put until Pack and a test can delete 2 and then
  // 4. A failed ASSERT leaves just this helper; the calling test runs on.
  void Delete(uint32_t record) {
    ASSERT_EQ(engine_->GO(record), 0);
    ASSERT_EQ(engine_->DeleteRec(), 0);
  }

  // Reads the first line of the current record's text, so GO must come first. EXPECT is used
  // because ASSERT cannot appear in a function that returns a value.
  std::string Text() {
    std::string line;
    EXPECT_EQ(stream_.Reset(), 0) << engine_->ErrorMessage();
    EXPECT_EQ(stream_.ReadLine(&line), 0);
    stream_.Close();
    return line;
  }

  store::MemoStream stream_;
};

TEST_F(PackTest, RecordsTwoAndFourOfFiveGoWithTheirMemoTexts) {
  Delete(2);
  Delete(4);
  ASSERT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
  EXPECT_EQ(engine_->RecCount(), 3u);
  EXPECT_EQ(engine_->RecNo(), 1u);
  EXPECT_FALSE(engine_->dEOF());
  EXPECT_FALSE(engine_->dBOF());
  Bytes t = ReadFile(Path("ZYMORCP.DBF"));
  // Ten 32-byte units, the file header and nine field descriptors, plus one terminator byte: 321.
  // Each record is 112 bytes, and one 0x1A ends the file.
  const size_t h = 32 * 10 + 1;
  ASSERT_EQ(t.size(), h + 3 * 112 + 1);
  EXPECT_EQ(static_cast<uint8_t>(t.back()), 0x1A);
  EXPECT_EQ(U32(t, 4), 3u);
  const int32_t ids[] = {1, 3, 5};
  for (int r = 1; r <= 3; ++r) {
    ASSERT_EQ(engine_->GO(static_cast<uint32_t>(r)), 0);
    EXPECT_EQ(recipe_.ID_RCP, ids[r - 1]);
    EXPECT_FALSE(recipe_.deleted);
    EXPECT_EQ(Text().substr(0, 9), "text of " + std::to_string(ids[r - 1]));
  }
  // Packed memo file: block 0, then the three kept texts (3 taking 2 blocks).
  Bytes m = ReadFile(Path("ZYMORCP.DBT"));
  EXPECT_EQ(m.substr(512, 11), Bytes("text of 1\r\n"));
  EXPECT_EQ(m.substr(1024, 11), Bytes("text of \x8d\n3"));  // a long line, in pieces
  EXPECT_EQ(m.substr(2048, 12), Bytes("text of 5\r\n\x1a"));
  EXPECT_EQ(m.size(), 2048u + 12 + 1);  // plus the closing 0x1A
  // The next free block: 2061 / 512 + 1 = 5, since the last text sits in block 4.
  EXPECT_EQ(U32(m, 0), (2048u + 13) / 512 + 1);
  EXPECT_EQ(U32(m, 32), 0u);
  EXPECT_EQ(m.find("text of 2"), Bytes::npos);
  EXPECT_EQ(m.find("text of 4"), Bytes::npos);
  // The memo number is the last 10 of the record's 112 bytes, hence offset 102. Recipe 5 is now
  // the third record and its text starts at byte 2048, which is block 4.
  EXPECT_EQ(t.substr(h + 2 * 112 + 102, 10), "         4");
  EXPECT_FALSE(std::filesystem::exists(Path("ZYMORCP.$$$")));
}

TEST_F(PackTest, ATableWhoseHeaderNamesNoMemoFileKeepsItsMemoNumbers) {
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  Bytes t = ReadFile(Path("ZYMORCP.DBF"));
  t[0] = 0x03;  // memo fields, but no memo file in the header
  WriteFile(Path("ZYMORCP.DBF"), t);
  OpenRecipes();
  Delete(2);
  ASSERT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
  EXPECT_EQ(engine_->RecCount(), 4u);
  const size_t h = 32 * 10 + 1;
  Bytes packed = ReadFile(Path("ZYMORCP.DBF"));
  EXPECT_EQ(packed.substr(h, 112), t.substr(h, 112));
  // Old records 3 to 5 move up one place with every byte unchanged, memo numbers included.
  EXPECT_EQ(packed.substr(h + 112, 3 * 112), t.substr(h + 2 * 112, 3 * 112));
}

TEST_F(PackTest, EveryRecordDeletedLeavesAnEmptyTable) {
  for (uint32_t r = 1; r <= 5; ++r) Delete(r);
  ASSERT_EQ(engine_->Pack(), 0);
  EXPECT_EQ(engine_->RecCount(), 0u);
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_TRUE(engine_->dBOF());
  EXPECT_EQ(recipe_.ID_RCP, 0);
  EXPECT_EQ(ReadFile(Path("ZYMORCP.DBF")).size(), 32u * 10 + 1 + 1);
  Bytes m = ReadFile(Path("ZYMORCP.DBT"));
  // Block 0 and the closing 0x1A.
  EXPECT_EQ(m.size(), 513u);
  // A packed empty memo file takes a first text at block 1 again.
  engine_->ClearRecord();
  ASSERT_EQ(stream_.Rewrite(), 0);
  ASSERT_EQ(stream_.WriteLine("again"), 0);
  ASSERT_EQ(stream_.Close(), 0);
  EXPECT_EQ(recipe_.TXT_RCP, 1);
}

TEST_F(PackTest, OpenIndexesAreRebuilt) {
  auto key = [this] {
    char buf[16];
    // Padding to five places makes text order agree with number order, so FIND needs the same
    // leading blanks.
    std::snprintf(buf, sizeof buf, "%5d", recipe_.ID_RCP);
    return std::string(buf);
  };
  ASSERT_EQ(engine_->Index_On(key, Path("RCPID")), 0);
  ASSERT_EQ(engine_->Set_Index_To(key, Path("RCPID NOCACHE"), 1), 0);
  Delete(1);
  Delete(4);
  ASSERT_EQ(engine_->Pack(), 0);
  EXPECT_EQ(ReadFile(Path("RCPID.IND")).size(), 4u * 26);
  ASSERT_EQ(engine_->FIND("    5"), 0);
  EXPECT_TRUE(engine_->Found());
  // Recipes 2, 3 and 5 remain, so recipe 5 is record 3.
  EXPECT_EQ(engine_->RecNo(), 3u);
  // A key that is absent is no error: FIND returns 0 and only Found tells.
  ASSERT_EQ(engine_->FIND("    4"), 0);
  EXPECT_FALSE(engine_->Found());
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  OpenRecipes();
  EXPECT_EQ(engine_->Set_Index_To(key, Path("RCPID NOCACHE"), 1), 0);
}

TEST_F(PackTest, NotEnoughRoomForTheMemoPack) {
  Delete(2);
  engine_->SetHalting(false);
  fs_.SetFreeSpace(100);
  EXPECT_EQ(engine_->Pack(), io::kErrNoSpaceToPackMemo);
  EXPECT_EQ(engine_->ErrorMessage(), Path("ZYMORCP.DBF") + " [PackMemoFile]");
  fs_.SetFreeSpace(std::nullopt);
  // Nothing was packed: the table and its memo file are the old ones, in use.
  EXPECT_EQ(engine_->RecCount(), 5u);
  ASSERT_EQ(engine_->GO(3), 0);
  EXPECT_EQ(Text(), "text of 3" + std::string(600, '+'));
  EXPECT_FALSE(std::filesystem::exists(Path("ZYMORCP.$$$")));
  EXPECT_FALSE(std::filesystem::exists(Path("ZYMORCP.DBF.tmp")));
  EXPECT_EQ(engine_->Pack(), 0);
  // The deletion mark outlived the refused pack, so the retry drops record 2.
  EXPECT_EQ(engine_->RecCount(), 4u);
}

}  // namespace
}  // namespace engine_test
