// Error numbers, texts and the fatal handler.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "io/errors.h"

namespace engine_test {
namespace {

TEST(ErrorTexts, NumbersOfTheRuntimeAndTheEngine) {
  struct Case {
    int number;
    const char* text;
  };
  const Case cases[] = {
      {2, "File not found"},
      {6, "Invalid file handle"},
      {101, "Disk write error (probable cause: not enough space on disk)."},
      {150, "Disk is write-protected"},
      {159, "Printer out of paper"},
      {210, "Not a dBASE data file"},
      {254, "Engine internal error"},
      {1019, "Invalid memo operation: database not open or no memo field in database"},
      {7, "Undefined error"},
      {999, "Undefined error"}};
  for (const Case& c : cases) EXPECT_STREQ(io::ErrorText(c.number), c.text) << c.number;
}

TEST_F(EngineTest, HaltingCallsTheHandlerAndHaltingOffOnlySetsTheNumber) {
  EXPECT_EQ(engine_->USE(Path("NONE"), HopSchema(), hop_), io::kErrFileNotFound);
  ASSERT_EQ(halts_, std::vector<int>{2});
  EXPECT_EQ(haltMessage_, "Failure to open " + Path("NONE.DBF") + " [OpenDbf]");
  EXPECT_EQ(engine_->ErrorNumber(), 2);
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->USE(Path("NONE"), HopSchema(), hop_), io::kErrFileNotFound);
  EXPECT_EQ(halts_.size(), 1u);
  // The next operation clears the number.
  EXPECT_EQ(engine_->Select(2), 0);
  EXPECT_EQ(engine_->ErrorNumber(), 0);
  EXPECT_EQ(engine_->ErrorMessage(), "");
}

TEST_F(EngineTest, HandlerThatClosesTheTablesKeepsTheNumber) {
  OpenHops();
  AddHop(1, "x", 1);
  engine_->SetFatalHandler([this](int number, const std::string&) {
    halts_.push_back(number);
    // The test is about what a failure leaves: closing may fail too.
    (void)engine_->CloseDatabases();
  });
  EXPECT_EQ(engine_->GO(9), io::kErrBeyondRange);
  EXPECT_EQ(engine_->ErrorNumber(), io::kErrBeyondRange);
  EXPECT_EQ(halts_, std::vector<int>{212});
  EXPECT_EQ(engine_->RecCount(), 0u);  // closed by the handler
}

TEST_F(EngineTest, HandlerClosingTheTablesInTheMiddleOfAnOperationIsSafe) {
  OpenHops();
  AddHop(1, "x", 1);
  AddHop(12345, "y", 1);
  engine_->SetFatalHandler([this](int number, const std::string&) {
    halts_.push_back(number);
    // The test is about what a failure leaves: closing may fail too.
    (void)engine_->CloseDatabases();
  });
  // The buffer still holds 12345: the first key is 5 long, record 1's is 1. The build fails and the
  // handler closes the table while the engine is still inside Index_On.
  auto key = [this] { return std::to_string(hop_.ID_LOG); };
  EXPECT_EQ(engine_->Index_On(key, Path("BAD")), io::kErrInvalidSize);
  EXPECT_EQ(halts_, std::vector<int>{216});
  OpenHops();
  ASSERT_EQ(engine_->Index_On([] { return std::string("k"); }, Path("ONE")), 0);
  ASSERT_EQ(engine_->Set_Index_To([] { return std::string("k"); }, Path("ONE"), 1), 0);
  EXPECT_EQ(engine_->Set_Index_To([] { return std::string("kk"); }, Path("ONE"), 1),
            io::kErrInvalidSize);
  EXPECT_EQ(engine_->RecCount(), 0u);
  EXPECT_EQ(halts_, (std::vector<int>{216, 216}));
}

TEST_F(EngineTest, DateOperationsReportTheEngineWay) {
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->DatePlus("12/31/1999", 1), "01/01/2000");
  EXPECT_EQ(engine_->ErrorNumber(), 0);
  engine_->DatePlus("02/30/1992", 1);
  EXPECT_EQ(engine_->ErrorNumber(), io::kErrInvalidParameter);
  EXPECT_EQ(engine_->ErrorMessage(), "[DatePlus(02/30/1992,1)]");
  engine_->DateFrom(1992, 13, 1);
  EXPECT_EQ(engine_->ErrorNumber(), io::kErrInvalidParameter);
  EXPECT_EQ(engine_->TodayDate(), "06/15/1992");
}

// The engine reports a halt to its caller and never ends the process: with
// no handler set, the halt is its number and message, and the engine goes on.
TEST_F(EngineTest, WithoutAHandlerAHaltIsOnlyItsNumber) {
  store::Engine engine(fs_, clock_, store::DateSettings{});
  Hop hop;
  EXPECT_EQ(engine.USE(Path("NONE"), HopSchema(), hop), io::kErrFileNotFound);
  EXPECT_EQ(engine.ErrorNumber(), io::kErrFileNotFound);
  EXPECT_EQ(engine.ErrorMessage(), "Failure to open " + Path("NONE.DBF") + " [OpenDbf]");
  EXPECT_EQ(engine.Select(2), 0);
}

}  // namespace
}  // namespace engine_test
