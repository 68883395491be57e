// Moving through a table in record order: deleted records hidden, filters,
// while-conditions and the begin and end flags.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "io/errors.h"

namespace engine_test {
namespace {

// Each record's ID_LOG is ten times its record number, so the list a walk returns names the
// records it visited and their order.
class NavigationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    OpenHops();
    // Records 1..5 with ID_LOG 10..50; record 2 and 4 marked deleted.
    for (int i = 1; i <= 5; ++i) AddHop(i * 10, "H" + std::to_string(i), i, i == 2 || i == 4);
  }

  // The begin flag has to be tested before the push: stepping back from the first record leaves
  // that record in the buffer, and 10 would otherwise be collected twice. The end flag covers a
  // table with nothing visible, where the loop must not start.
  std::vector<int32_t> WalkBackward() {
    std::vector<int32_t> seen;
    EXPECT_EQ(engine_->GoBottom(), 0);
    while (!engine_->dBOF() && !engine_->dEOF()) {
      seen.push_back(hop_.ID_LOG);
      EXPECT_EQ(engine_->SKIP(-1), 0);
    }
    return seen;
  }
};

TEST_F(NavigationTest, DeletedRecordsAreSeenUntilHidden) {
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 30, 40, 50}));
  engine_->SetDeletedHidden(true);
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 30, 50}));
  EXPECT_EQ(WalkBackward(), (std::vector<int32_t>{50, 30, 10}));
  // GO reaches a hidden record all the same.
  ASSERT_EQ(engine_->GO(2), 0);
  EXPECT_TRUE(hop_.deleted);
  EXPECT_EQ(hop_.ID_LOG, 20);
}

TEST_F(NavigationTest, EndAndBeginFlags) {
  engine_->SetDeletedHidden(true);
  ASSERT_EQ(engine_->GoBottom(), 0);
  ASSERT_EQ(engine_->SKIP(), 0);
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_EQ(engine_->RecNo(), 6u);
  EXPECT_EQ(hop_.ID_LOG, 0);  // cleared buffer
  EXPECT_EQ(hop_.NAM_HOP, std::string(15, ' '));
  // Forward from the end is an error; backward comes back to the last record.
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->SKIP(), io::kErrBeyondRange);
  ASSERT_EQ(engine_->SKIP(-1), 0);
  EXPECT_FALSE(engine_->dEOF());
  EXPECT_EQ(hop_.ID_LOG, 50);
  // Off the first record: begin flag, the first record stays current.
  ASSERT_EQ(engine_->GoTop(), 0);
  ASSERT_EQ(engine_->SKIP(-1), 0);
  EXPECT_TRUE(engine_->dBOF());
  EXPECT_FALSE(engine_->dEOF());
  EXPECT_EQ(engine_->RecNo(), 1u);
  EXPECT_EQ(hop_.ID_LOG, 10);
  ASSERT_EQ(engine_->SKIP(2), 0);
  EXPECT_EQ(hop_.ID_LOG, 50);
  EXPECT_FALSE(engine_->dBOF());
}

TEST_F(NavigationTest, FilterAndWhileCondition) {
  // The filter reads hop_, so it judges a record after its fields are in the buffer. A refused
  // record is passed over and the walk goes on.
  engine_->Set_Filter_To([this] { return hop_.ID_LOG != 30; });
  EXPECT_EQ(WalkHops(), (std::vector<int32_t>{10, 20, 40, 50}));
  engine_->Set_Filter_To(nullptr);
  ASSERT_EQ(engine_->GoTop(), 0);
  // Set after GoTop, while record 1 is already current. Unlike a filter, the condition ends the
  // scan at its first refusal: 40 raises the end flag and 50 is not reached.
  engine_->Set_While_To([this] { return hop_.ID_LOG < 40; });
  std::vector<int32_t> seen;
  while (!engine_->dEOF()) {
    seen.push_back(hop_.ID_LOG);
    ASSERT_EQ(engine_->SKIP(), 0);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(hop_.ID_LOG, 0);  // the refused record is not left in the buffer
  engine_->Set_While_To(nullptr);
}

TEST_F(NavigationTest, NothingVisibleSetsBothFlags) {
  engine_->Set_Filter_To([] { return false; });
  ASSERT_EQ(engine_->GoTop(), 0);
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_TRUE(engine_->dBOF());
  ASSERT_EQ(engine_->GoBottom(), 0);
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_TRUE(engine_->dBOF());
}

TEST_F(EngineTest, EmptyTableOpensAtBothEndsWithAClearedBuffer) {
  hop_.ID_LOG = 77;
  OpenHops();
  EXPECT_EQ(engine_->RecCount(), 0u);
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_TRUE(engine_->dBOF());
  EXPECT_EQ(hop_.ID_LOG, 0);
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->SKIP(), io::kErrBeyondRange);
  EXPECT_EQ(engine_->SKIP(-1), io::kErrBeyondRange);
}

TEST_F(EngineTest, OperationsWithoutATableAreRefused) {
  engine_->SetHalting(false);
  ASSERT_EQ(engine_->Select(4), 0);
  EXPECT_EQ(engine_->GoTop(), io::kErrNoDatabase);
  EXPECT_EQ(engine_->Append(), io::kErrNoDatabase);
  EXPECT_EQ(engine_->Pack(), io::kErrNoDatabase);
  EXPECT_EQ(engine_->FIND("x"), io::kErrNoDatabase);
  EXPECT_EQ(engine_->RecCount(), 0u);
  EXPECT_TRUE(engine_->dEOF());
  EXPECT_EQ(engine_->Select(0), io::kErrInvalidParameter);
  EXPECT_EQ(engine_->Select(store::kWorkAreas + 1), io::kErrInvalidParameter);
  EXPECT_EQ(engine_->SelectedArea(), 4);
}

}  // namespace
}  // namespace engine_test
