// Scans read records a block at a time: what a scan sees after replacing,
// deleting, appending, packing and failed writes is what a fresh engine
// reads from the same file, never a stale copy.

#include <gtest/gtest.h>

#include <tuple>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/field_codec.h"
#include "test_tables.h"

namespace engine_test {
namespace {

using test_support::Op;

// Three read-ahead blocks and a part of 31-byte hop records.
constexpr int kRecords = 5000;

using Row = std::tuple<bool, int32_t, std::string, int32_t>;

class ReadAheadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Written as bytes: 5,000 appends would be 5,000 commits.
    ASSERT_EQ(engine_->CreateDbf(Path("ZYMOHOP.DBF"), HopSchema()), 0);
    Bytes b = ReadFile(Path("ZYMOHOP.DBF"));
    b.pop_back();
    for (int i = 1; i <= kRecords; ++i) {
      std::string name = "H" + std::to_string(i);
      b += " " + store::StoredInteger(i, 5) + name + std::string(15 - name.size(), ' ') + " 1.0" +
           "0.50" + store::StoredInteger(i % 90, 2);
    }
    b += '\x1a';
    const uint32_t count = kRecords;
    for (int k = 0; k < 4; ++k) b[4 + k] = static_cast<char>((count >> (8 * k)) & 0xFF);
    WriteFile(Path("ZYMOHOP.DBF"), b);
    OpenHops();
  }

  Row Current() const { return {hop_.deleted, hop_.ID_LOG, hop_.NAM_HOP, hop_.TME_BOIL}; }

  // Every record, top to end, then bottom to top, in the engine under test.
  std::vector<Row> Scan() {
    std::vector<Row> rows;
    EXPECT_EQ(engine_->GoTop(), 0);
    for (; !engine_->dEOF(); engine_->SKIP()) rows.push_back(Current());
    std::vector<Row> back;
    EXPECT_EQ(engine_->GoBottom(), 0);
    for (; !engine_->dBOF(); engine_->SKIP(-1)) back.insert(back.begin(), Current());
    EXPECT_EQ(back, rows) << "backward scan";
    return rows;
  }

  // The same rows as a new engine reads them from the file.
  std::vector<Row> FromFile() {
    auto engine = MakeEngine();
    Hop hop;
    EXPECT_EQ(engine->Select(3), 0);
    EXPECT_EQ(engine->USE(Path("ZYMOHOP"), HopSchema(), hop), 0);
    std::vector<Row> rows;
    for (uint32_t r = 1; r <= engine->RecCount(); ++r) {
      EXPECT_EQ(engine->GO(r), 0);  // one record at a time: no read-ahead
      rows.push_back({hop.deleted, hop.ID_LOG, hop.NAM_HOP, hop.TME_BOIL});
    }
    return rows;
  }

  // Positions on `r` by a scan step from its neighbour, so that the
  // record comes from the read-ahead block.
  void StepTo(uint32_t r) {
    ASSERT_EQ(engine_->GO(r - 1), 0);
    ASSERT_EQ(engine_->SKIP(), 0);
    ASSERT_EQ(engine_->RecNo(), r);
  }
};

TEST_F(ReadAheadTest, ScanReadsBlocksNotRecords) {
  fs_.ClearFaults();
  std::vector<Row> rows = Scan();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRecords));
  EXPECT_EQ(rows[4321], Row(false, 4322, "H4322" + std::string(10, ' '), 4322 % 90));
  // Two passes of three blocks each, and the single reads that start them.
  EXPECT_LT(fs_.Operations(), 12);
  EXPECT_EQ(rows, FromFile());
}

TEST_F(ReadAheadTest, WritesAppendsAndPackAreSeenByTheNextScan) {
  Scan();
  // Each write lands inside the block the scan is reading, and the steps
  // that follow read it from there.
  StepTo(2200);
  hop_.TME_BOIL = 77;
  ASSERT_EQ(engine_->Replace(), 0);
  ASSERT_EQ(engine_->SKIP(), 0);
  ASSERT_EQ(engine_->DeleteRec(), 0);
  ASSERT_EQ(engine_->SKIP(-1), 0);
  EXPECT_EQ(Current(), Row(false, 2200, "H2200" + std::string(10, ' '), 77));
  ASSERT_EQ(engine_->SKIP(), 0);
  EXPECT_TRUE(hop_.deleted);
  ASSERT_EQ(engine_->GoBottom(), 0);
  AddHop(9001, "Late", 5);
  AddHop(9002, "Later", 6);
  std::vector<Row> rows = Scan();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRecords + 2));
  EXPECT_EQ(rows.back(), Row(false, 9002, "Later" + std::string(10, ' '), 6));
  EXPECT_EQ(rows, FromFile());

  ASSERT_EQ(engine_->Pack(), 0);
  rows = Scan();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRecords + 1));
  EXPECT_EQ(std::get<1>(rows[2200]), 2202);
  EXPECT_EQ(rows, FromFile());
}

TEST_F(ReadAheadTest, AFailedWriteLeavesTheScanReadingTheFile) {
  Scan();
  engine_->SetHalting(false);
  for (Op op : {Op::kWrite, Op::kSync}) {
    SCOPED_TRACE(static_cast<int>(op));
    StepTo(3000);
    hop_.TME_BOIL = 11;
    fs_.Fail(op, 2, io::kErrDiskWrite);  // the record's, after the journal's
    EXPECT_NE(engine_->Replace(), 0);
    StepTo(3001);
    fs_.Fail(op, 1, io::kErrDiskWrite);
    EXPECT_NE(engine_->DeleteRec(), 0);
    fs_.ClearFaults();
    EXPECT_EQ(Scan(), FromFile());
  }
  // An append undone: the block never shows the record that is not there.
  engine_->ClearRecord();
  hop_.ID_LOG = 9100;
  fs_.Fail(Op::kSync, 1, io::kErrDiskWrite);
  EXPECT_NE(engine_->Append(), 0);
  fs_.ClearFaults();
  std::vector<Row> rows = Scan();
  EXPECT_EQ(rows.size(), static_cast<size_t>(kRecords));
  EXPECT_EQ(rows, FromFile());
}

}  // namespace
}  // namespace engine_test
