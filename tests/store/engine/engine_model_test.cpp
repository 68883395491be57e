// The engine with two open indexes checked against a model: random appends,
// key changes, deletions and packs, then walks in both orders and FINDs
// compared with a std::multimap, with and without the node cache (odd seeds
// read every node from the file). The seed is printed on failure.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>

#include "engine_fixture.h"
#include "io/errors.h"

namespace engine_test {
namespace {

class EngineModelTest : public EngineTest {
 protected:
  // Hop records: ID_LOG is the key of index 1 (ascending), ID_LOG + boil
  // the key of index 2 (descending). The model maps record number to hop.
  struct Row {
    int32_t log;
    int32_t boil;
    bool deleted;
  };

  // With the node cache, or reading every node from the file.
  void OpenIndexes(bool cached) {
    const std::string nocache = cached ? "" : " NOCACHE";
    ASSERT_EQ(engine_->Set_Index_To(id_, Path("MID" + nocache), 1), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->Set_Index_To(lid_, Path("MLID DESCENDING" + nocache), 2), 0)
        << engine_->ErrorMessage();
  }

  void Check(const std::map<uint32_t, Row>& rows, unsigned seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::multimap<std::string, uint32_t> byId;
    std::multimap<std::string, uint32_t, std::greater<>> byLog;
    for (const auto& [r, row] : rows) {
      if (row.deleted) continue;
      byId.emplace(Id5(row.log), r);
      byLog.emplace(Id5(row.log) + (Id5(row.boil).substr(3)), r);
    }
    ASSERT_EQ(engine_->RecCount(), rows.size());
    ASSERT_EQ(engine_->SET_ORDER_TO(1), 0);
    std::vector<std::string> walked;
    for (engine_->GoTop(); !engine_->dEOF(); engine_->SKIP()) walked.push_back(Id5(hop_.ID_LOG));
    std::vector<std::string> expected;
    for (const auto& [key, r] : byId) expected.push_back(key);
    ASSERT_EQ(walked, expected);
    ASSERT_EQ(engine_->SET_ORDER_TO(2), 0);
    walked.clear();
    for (engine_->GoTop(); !engine_->dEOF(); engine_->SKIP())
      walked.push_back(Id5(hop_.ID_LOG) + Id5(hop_.TME_BOIL).substr(3));
    expected.clear();
    for (const auto& [key, r] : byLog) expected.push_back(key);
    ASSERT_EQ(walked, expected);
    ASSERT_EQ(engine_->SET_ORDER_TO(1), 0);
    for (int32_t log = 0; log < 40; log += 3) {
      ASSERT_EQ(engine_->FIND(Id5(log)), 0);
      auto it = byId.find(Id5(log));
      ASSERT_EQ(engine_->Found(), it != byId.end()) << log;
      if (it != byId.end()) {
        ASSERT_EQ(hop_.ID_LOG, log);
      }
    }
  }

  store::KeyMaker id_ = [this] { return Id5(hop_.ID_LOG); };
  store::KeyMaker lid_ = [this] { return Id5(hop_.ID_LOG) + Id5(hop_.TME_BOIL).substr(3); };
};

TEST_F(EngineModelTest, RandomWritesKeepBothIndexesInStepWithTheTable) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::filesystem::remove(Path("ZYMOHOP.DBF"));
    OpenHops();
    engine_->SetDeletedHidden(true);
    ASSERT_EQ(engine_->Index_On(id_, Path("MID")), 0);
    ASSERT_EQ(engine_->Index_On(lid_, Path("MLID DESCENDING")), 0);
    const bool cached = seed % 2 == 0;
    OpenIndexes(cached);
    std::mt19937 random(seed);
    std::map<uint32_t, Row> rows;
    for (int step = 0; step < 150; ++step) {
      int what = static_cast<int>(random() % 10);
      if (what < 5 || rows.empty()) {
        engine_->ClearRecord();
        hop_.ID_LOG = static_cast<int32_t>(random() % 40);
        hop_.TME_BOIL = static_cast<int32_t>(random() % 100);
        ASSERT_EQ(engine_->Append(), 0) << engine_->ErrorMessage();
        rows[engine_->RecNo()] = Row{hop_.ID_LOG, hop_.TME_BOIL, false};
      } else if (what < 8) {
        uint32_t r = static_cast<uint32_t>(random() % rows.size()) + 1;
        ASSERT_EQ(engine_->SET_ORDER_TO(random() % 2 ? 1 : 2), 0);
        ASSERT_EQ(engine_->GO(r), 0);
        if (random() % 2) hop_.ID_LOG = static_cast<int32_t>(random() % 40);
        hop_.TME_BOIL = static_cast<int32_t>(random() % 100);
        ASSERT_EQ(engine_->Replace(), 0) << engine_->ErrorMessage();
        rows[r].log = hop_.ID_LOG;
        rows[r].boil = hop_.TME_BOIL;
        // A step in the controlling order right after the write finds its place.
        ASSERT_EQ(engine_->SKIP(), 0) << engine_->ErrorMessage();
      } else if (what < 9) {
        uint32_t r = static_cast<uint32_t>(random() % rows.size()) + 1;
        ASSERT_EQ(engine_->GO(r), 0);
        ASSERT_EQ(engine_->DeleteRec(), 0);
        rows[r].deleted = true;
      } else {
        ASSERT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
        std::map<uint32_t, Row> kept;
        for (const auto& [r, row] : rows)
          if (!row.deleted) kept[static_cast<uint32_t>(kept.size()) + 1] = row;
        rows = kept;
      }
      if (step % 25 == 24) {
        ASSERT_NO_FATAL_FAILURE(Check(rows, seed));
      }
    }
    ASSERT_NO_FATAL_FAILURE(Check(rows, seed));
    // Closed and opened again, the indexes match the table without a rebuild.
    ASSERT_EQ(engine_->CloseDatabases(), 0);
    OpenHops();
    OpenIndexes(cached);
    ASSERT_NO_FATAL_FAILURE(Check(rows, seed));
    ASSERT_EQ(engine_->CloseDatabases(), 0);
  }
}

TEST_F(EngineTest, AKillAfterFinishedWritesLeavesAnIndexTheJournalNamesForARebuild) {
  auto key = [this] { return Id5(hop_.ID_LOG); };
  OpenHops();
  ASSERT_EQ(engine_->Index_On(key, Path("HOPLID")), 0);
  ASSERT_EQ(engine_->Set_Index_To(key, Path("HOPLID NOCACHE"), 1), 0);
  AddHop(1, "a", 1);
  AddHop(2, "b", 2);
  // The program stops here, killed: the appends wrote their index nodes
  // but no index header or commit, and the journal still names the index.
  const Bytes index = ReadFile(Path("HOPLID.IND"));
  const Bytes journal = ReadFile(Path("INDEX.JNL"));
  ASSERT_NE(journal.find("B HOPLID.IND\n"), std::string::npos);
  engine_ = MakeEngine();
  WriteFile(Path("HOPLID.IND"), index);
  WriteFile(Path("INDEX.JNL"), journal);
  OpenHops();
  EXPECT_EQ(engine_->RecCount(), 2u);
  engine_->SetHalting(false);
  ASSERT_EQ(engine_->Set_Index_To(key, Path("HOPLID NOCACHE"), 1), io::kErrCorruptIndex);
  EXPECT_NE(engine_->ErrorMessage().find("did not finish"), std::string::npos);
  ASSERT_EQ(engine_->Index_On(key, Path("HOPLID")), 0);
  ASSERT_EQ(engine_->Set_Index_To(key, Path("HOPLID NOCACHE"), 1), 0);
  for (const char* id : {"    1", "    2"}) {
    ASSERT_EQ(engine_->FIND(id), 0);
    EXPECT_TRUE(engine_->Found()) << id;
  }
  // Closed cleanly, it opens as it is.
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("INDEX.JNL")));
  OpenHops();
  EXPECT_EQ(engine_->Set_Index_To(key, Path("HOPLID NOCACHE"), 1), 0);
  EXPECT_TRUE(halts_.empty());
}

}  // namespace
}  // namespace engine_test
