// The engine driving its indexes: building, opening, order slots, FIND, key
// order navigation and maintenance on Append, Replace and Pack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/index_file.h"

namespace engine_test {
namespace {

// Pads with spaces on the left so that byte order matches number order: "    5" sorts before "
// 10". The width is a minimum, so 123456 in 5 places gives six characters, which the key length
// test relies on.
std::string RightAligned(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}

class EngineIndexTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenHops();
    // The order of appending fixes the record numbers: 30 is record 1, 10 is 2, 50 is 3, 20 is 4
    // and 40 is 5. The record numbers expected in the tests rest on it.
    const int logs[] = {30, 10, 50, 20, 40};
    for (int log : logs) AddHop(log, "N" + std::to_string(log), log / 10);
  }

  // HOPLID's key: ID_LOG in 5 characters + TME_BOIL in 2.
  std::string HopKey() const {
    return RightAligned(hop_.ID_LOG, 5) + RightAligned(hop_.TME_BOIL, 2);
  }
  std::string IdKey() const { return RightAligned(hop_.ID_LOG, 5); }
  // The key is built from hop_ at the time of the call, so the wanted record has to be in that
  // buffer when the engine asks for a key.
  store::KeyMaker IdKeyMaker() {
    return [this] { return IdKey(); };
  }
  store::KeyMaker HopKeyMaker() {
    return [this] { return HopKey(); };
  }

  void OpenIdIndex(int slot = 1) {
    // The file has to be written before it can be opened in a slot. Words after the path, such as
    // NOCACHE, are options and no part of the file name.
    ASSERT_EQ(engine_->Index_On(IdKeyMaker(), Path("HOPID")), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->Set_Index_To(IdKeyMaker(), Path("HOPID NOCACHE"), slot), 0)
        << engine_->ErrorMessage();
  }
};

TEST_F(EngineIndexTest, BuildOpenAndWalkInKeyOrder) {
  OpenIdIndex();
  EXPECT_TRUE(std::filesystem::exists(Path("HOPID.IND")));
  // A node is the 5-byte key plus 21 bytes, 26 in all; five entries and the node ahead of them
  // make 156.
  EXPECT_EQ(ReadFile(Path("HOPID.IND")).size(), 6u * (5 + 21));
  EXPECT_EQ(hop_.ID_LOG, 10);  // opening as order 1 goes to the first entry
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
  ASSERT_EQ(engine_->GoBottom(), 0);
  EXPECT_EQ(hop_.ID_LOG, 50);
  ASSERT_EQ(engine_->SKIP(-2), 0);
  EXPECT_EQ(hop_.ID_LOG, 30);
  EXPECT_EQ(engine_->RecNo(), 1u);
}

TEST_F(EngineIndexTest, FindPositionsOnTheFirstMatchOrGoesToTheEnd) {
  OpenIdIndex();
  engine_->SetDeletedHidden(true);
  ASSERT_EQ(engine_->FIND("   40"), 0);
  EXPECT_TRUE(engine_->Found());
  EXPECT_EQ(engine_->RecNo(), 5u);
  ASSERT_EQ(engine_->SKIP(), 0);
  EXPECT_EQ(hop_.ID_LOG, 50);
  ASSERT_EQ(engine_->FIND("   41"), 0);
  EXPECT_FALSE(engine_->Found());
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_EQ(engine_->RecNo(), 6u);
  EXPECT_EQ(hop_.ID_LOG, 0);
  // A hidden record is stepped over while the next entry still matches.
  ASSERT_EQ(engine_->GO(2), 0);
  ASSERT_EQ(engine_->DeleteRec(), 0);
  // A key may be partial. Just "   10" begins with "   1", and record 2, which holds it, is now
  // hidden; the next entry, "   20", does not match, so nothing is found.
  ASSERT_EQ(engine_->FIND("   1"), 0);
  EXPECT_FALSE(engine_->Found());
  ASSERT_EQ(engine_->FIND("   3"), 0);
  EXPECT_TRUE(engine_->Found());
  EXPECT_EQ(hop_.ID_LOG, 30);
  // The empty key changes nothing.
  ASSERT_EQ(engine_->FIND(""), 0);
  // The position stays on 30, but Found, true after the last call, becomes false.
  EXPECT_FALSE(engine_->Found());
  EXPECT_EQ(hop_.ID_LOG, 30);
}

TEST_F(EngineIndexTest, FindWithoutAnIndexIs221) {
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->FIND("   10"), io::kErrIndexNotOpen);
  EXPECT_EQ(engine_->ErrorMessage(),
            "Index not open. while searching for \"   10\" in " + Path("ZYMOHOP.DBF") + " [FIND]");
}

TEST_F(EngineIndexTest, OrderNumbersAlwaysNameTheSlotsOfOpening) {
  OpenIdIndex(1);
  ASSERT_EQ(engine_->Index_On(HopKeyMaker(), Path("HOPLID DESCENDING")), 0);
  ASSERT_EQ(engine_->Set_Index_To(HopKeyMaker(), Path("HOPLID DESCENDING NOCACHE"), 2), 0);
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
  ASSERT_EQ(engine_->FIND("   30"), 0);
  ASSERT_EQ(engine_->SET_ORDER_TO(2), 0);
  EXPECT_EQ(engine_->RecNo(), 1u);  // the current record stays
  ASSERT_EQ(engine_->SKIP(), 0);
  EXPECT_EQ(hop_.ID_LOG, 20);  // descending
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{50, 40, 30, 20, 10}));
  ASSERT_EQ(engine_->SET_ORDER_TO(1), 0);
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
  // DESCENDING stores complemented bytes: the first key byte of ' ' is 0xDF.
  Bytes ind = ReadFile(Path("HOPLID.IND"));
  // With a 7-byte key a node is 28 bytes, so node 1 starts at 28 and its key 21 bytes later, at
  // 49.
  EXPECT_EQ(static_cast<uint8_t>(ind[28 + 21]), 0xDF);
  engine_->SetHalting(false);
  // Slot 3 is a legal number with nothing open in it; 17 and 0 below are outside the range and
  // give a different error.
  EXPECT_EQ(engine_->SET_ORDER_TO(3), io::kErrIndexNotOpen);
  EXPECT_EQ(engine_->ErrorMessage(),
            "No primary index active. (DBF=" + Path("ZYMOHOP.DBF") + ") [SET_ORDER_TO(3)]");
  EXPECT_EQ(engine_->SET_ORDER_TO(17), io::kErrInvalidParameter);
  EXPECT_EQ(engine_->Set_Index_To(IdKeyMaker(), Path("HOPID"), 0), io::kErrInvalidParameter);
  EXPECT_EQ(engine_->ErrorMessage(),
            "Index Order parameter out of range [Set_Index_To(<>," + Path("HOPID") + ",0)]");
}

TEST_F(EngineIndexTest, AppendAndReplaceKeepTheIndexCurrent) {
  OpenIdIndex();
  AddHop(25, "new", 1);
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 25, 30, 40, 50}));
  ASSERT_EQ(engine_->FIND("   25"), 0);
  hop_.ID_LOG = 60;
  ASSERT_EQ(engine_->Replace(), 0);
  ASSERT_EQ(engine_->SKIP(-1), 0);  // the entry moved with the record
  EXPECT_EQ(hop_.ID_LOG, 50);
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
  // Measured just before a key change: taking out the entry for 10 and putting in one for 5 must
  // not lengthen the file.
  const uint64_t size = ReadFile(Path("HOPID.IND")).size();
  ASSERT_EQ(engine_->FIND("   10"), 0);
  hop_.ID_LOG = 5;
  ASSERT_EQ(engine_->Replace(), 0);
  EXPECT_EQ(ReadFile(Path("HOPID.IND")).size(), size);  // the freed node is reused
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  // Closed properly, the index opens again with the right count.
  OpenHops();
  ASSERT_EQ(engine_->Set_Index_To(IdKeyMaker(), Path("HOPID NOCACHE"), 1), 0);
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{5, 20, 30, 40, 50, 60}));
}

TEST_F(EngineIndexTest, ReplaceWithAnUnchangedKeyLeavesTheIndexUntouched) {
  OpenIdIndex();
  ASSERT_EQ(engine_->FIND("   20"), 0);
  const Bytes before = ReadFile(Path("HOPID.IND"));
  hop_.NAM_HOP = "Renamed";
  ASSERT_EQ(engine_->Replace(), 0);
  EXPECT_EQ(ReadFile(Path("HOPID.IND")), before);
  ASSERT_EQ(engine_->FIND("   20"), 0);
  EXPECT_EQ(hop_.NAM_HOP, "Renamed        ");
}

TEST_F(EngineIndexTest, WrongKeyLengthIsRefusedBeforeAnythingIsWritten) {
  OpenIdIndex();
  engine_->SetHalting(false);
  AddHop(1, "x", 1);
  const Bytes before = ReadFile(Path("ZYMOHOP.DBF"));
  engine_->ClearRecord();
  // Six digits overflow the 5 places, so the key maker returns a key one byte too long.
  hop_.ID_LOG = 123456;
  EXPECT_EQ(engine_->Append(), io::kErrInvalidSize);
  EXPECT_EQ(engine_->ErrorMessage(),
            "Incorrect key length returned by user defined key maker.\r\nExpected Length= 5\r\n"
            "Key= [123456] " +
                Path("HOPID NOCACHE") + " [REPLACE/APPEND]");
  // The key is checked before the record is written; otherwise the table would hold a record
  // missing from its index.
  EXPECT_EQ(ReadFile(Path("ZYMOHOP.DBF")), before);
  EXPECT_EQ(engine_->RecCount(), 6u);
}

TEST_F(EngineIndexTest, UnusableIndexesAreRefusedOnOpen) {
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->Set_Index_To(IdKeyMaker(), Path("NOSUCH"), 1), io::kErrFileNotFound);
  OpenIdIndex();
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  OpenHops();
  AddHop(99, "extra", 1);  // the index is not open: its count now lags
  // The table has six records and the index five entries. Walking such an index would silently
  // leave out the extra record, so opening refuses it.
  EXPECT_EQ(engine_->Set_Index_To(IdKeyMaker(), Path("HOPID NOCACHE"), 1), io::kErrCorruptIndex);
  EXPECT_EQ(engine_->ErrorMessage(), "Index file corrupted. \r\nRecord count mismatch between " +
                                         Path("HOPID.IND") + " and " + Path("ZYMOHOP.DBF"));
  EXPECT_EQ(engine_->Index_On(IdKeyMaker(), Path("HOPID")), 0);
  EXPECT_EQ(engine_->Set_Index_To(IdKeyMaker(), Path("HOPID NOCACHE"), 1), 0);
  EXPECT_EQ(engine_->Set_Index_To(HopKeyMaker(), Path("HOPID NOCACHE"), 1), io::kErrInvalidSize);
}

TEST_F(EngineIndexTest, IndexOverAnEmptyTableTakesTheFirstAppend) {
  ASSERT_EQ(engine_->Select(2), 0);
  ASSERT_EQ(engine_->CreateDbf(Path("EMPTY"), HopSchema()), 0);
  // Area 3 still uses hop_, so this table needs a buffer of its own, and its key maker must read
  // that one.
  Hop other;
  ASSERT_EQ(engine_->USE(Path("EMPTY"), HopSchema(), other), 0);
  auto key = [&other] { return RightAligned(other.ID_LOG, 5); };
  ASSERT_EQ(engine_->Index_On(key, Path("EMPTYID")), 0);
  // With no entries the file still has two nodes, and the first append fills node 1.
  EXPECT_EQ(ReadFile(Path("EMPTYID.IND")).size(), 2u * 26);
  ASSERT_EQ(engine_->Set_Index_To(key, Path("EMPTYID"), 1), 0);
  other.ID_LOG = 4;
  ASSERT_EQ(engine_->Append(), 0);
  ASSERT_EQ(engine_->FIND("    4"), 0);
  EXPECT_TRUE(engine_->Found());
  Bytes ind = ReadFile(Path("EMPTYID.IND"));
  EXPECT_EQ(U32(ind, 26), 1u);  // node 1 holds record 1
}

TEST_F(EngineIndexTest, BuildConvertingOnlyTheKeyFieldsWritesTheSameFile) {
  ASSERT_EQ(engine_->GO(3), 0);
  ASSERT_EQ(engine_->Index_On(HopKeyMaker(), Path("ALL")), 0);
  // The name is not declared: it keeps what the buffer held while the
  // declared fields change record by record.
  std::vector<std::string> namesSeen;
  auto key = [this, &namesSeen] {
    namesSeen.push_back(hop_.NAM_HOP);
    return HopKey();
  };
  // Changed in the buffer but not replaced into the table: seeing this text in every key call
  // shows that undeclared fields are not loaded.
  hop_.NAM_HOP = "typed";
  ASSERT_EQ(engine_->Index_On(key, Path("SOME"), {"TME_BOIL", "ID_LOG"}), 0);
  EXPECT_EQ(ReadFile(Path("SOME.IND")), ReadFile(Path("ALL.IND")));
  EXPECT_EQ(namesSeen, std::vector<std::string>(6, "typed"));  // the length probe and 5 records
  // The current record comes back whole.
  EXPECT_EQ(hop_.ID_LOG, 50);
  EXPECT_EQ(hop_.NAM_HOP, "N50" + std::string(12, ' '));

  engine_->SetHalting(false);
  // NAM_RCP is not a field of this table; the list is checked before the file is created, so no
  // BAD.IND is left.
  EXPECT_EQ(engine_->Index_On(HopKeyMaker(), Path("BAD"), {"ID_LOG", "NAM_RCP"}),
            io::kErrInvalidParameter);
  EXPECT_EQ(engine_->ErrorMessage(), "Field: NAM_RCP not in " + Path("ZYMOHOP.DBF") +
                                         " for index " + Path("BAD") + " [Index_On]");
  EXPECT_FALSE(std::filesystem::exists(Path("BAD.IND")));
}

// The build sorts by the key bytes, stable for equal keys: keys shorter and
// longer than the 8 bytes compared as a number, sharing a leading part or
// not, with many duplicates and bytes above 0x7F.
TEST(IndexBuild, OrderIsTheStableByteOrderOfTheKeys) {
  test_support::ScratchDir scratch("zymo-index-build");
  io::PosixFileSystem fs;
  std::mt19937 random(5);
  for (int length : {1, 3, 8, 9, 20}) {
    for (const std::string shared : {"", "   ", "Recipe "}) {
      // The shared part must leave at least one byte to vary: "Recipe " has seven, so it is
      // skipped for lengths 1 and 3 and leaves one free byte at 8.
      if (shared.size() >= static_cast<size_t>(length)) continue;
      SCOPED_TRACE(std::to_string(length) + " [" + shared + "]");
      std::vector<store::IndexEntry> entries;
      for (uint32_t r = 1; r <= 400; ++r) {
        std::string key = shared;
        // Bytes added before the last are 'a' or 0x80; the last may also be a space or 'z'. So few
        // choices force duplicates: length 3 has 2 x 2 x 4 = 16 keys for 400 entries.
        while (key.size() < static_cast<size_t>(length))
          key.push_back(
              "a\x80 z"[random() % (key.size() + 1 == static_cast<size_t>(length) ? 4 : 2)]);
        entries.push_back(store::IndexEntry{key, r});
      }
      std::vector<store::IndexEntry> expected = entries;
      // memcmp compares bytes as unsigned, placing 0x80 after 'z'; a comparison of signed chars
      // would place it before the space.
      std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return std::memcmp(a.key.data(), b.key.data(), a.key.size()) < 0;
      });
      std::unique_ptr<store::IndexFile> index;
      std::string message;
      const std::string path = (scratch.Root() / "ORDER.IND").string();
      ASSERT_EQ(store::IndexFile::Create(fs, path, length, entries, &index, &message), 0);
      std::vector<uint32_t> walked;
      uint32_t node = 0;
      ASSERT_EQ(index->First(&node), 0);
      // Node 0 is no entry: First and Next give it when there is nothing further.
      while (node != 0) {
        uint32_t record = 0;
        std::string key;
        ASSERT_EQ(index->EntryOf(node, &record, &key), 0);
        walked.push_back(record);
        ASSERT_EQ(index->Next(node, &node), 0);
      }
      std::vector<uint32_t> want;
      for (const auto& entry : expected) want.push_back(entry.record);
      // Record numbers are compared rather than keys, because equal keys would hide a lost stable
      // order.
      EXPECT_EQ(walked, want);
      EXPECT_EQ(index->CheckShape(400), 0);
      index->Close();
    }
  }
}

}  // namespace
}  // namespace engine_test
