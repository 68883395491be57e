#pragma once
// Shared pieces of the engine tests: a scratch directory, record types with
// the layouts of the program's three tables, an engine on a fixed clock whose
// halts are recorded instead of ending the test, and byte helpers.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/engine/date_text.h"
#include "store/engine/engine.h"
#include "store/engine/schema.h"
#include "support/fault_file_system.h"
#include "support/scratch_dir.h"
#include "test_tables.h"

namespace engine_test {

using Bytes = std::string;
using test_support::FaultFileSystem;

using test_support::ReadFile;
using test_support::WriteFile;

inline uint32_t U32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(b.at(at + static_cast<size_t>(i)));
  return v;
}

inline uint32_t U16(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b.at(at))) |
         static_cast<uint32_t>(static_cast<uint8_t>(b.at(at + 1))) << 8;
}

// A scratch directory removed with the fixture, an engine on 15 June 1992
// with American dates and the century shown, and a fatal handler that
// records the halt.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    engine_ = MakeEngine();
  }
  void TearDown() override { engine_.reset(); }

  std::unique_ptr<store::Engine> MakeEngine() {
    auto engine = std::make_unique<store::Engine>(fs_, clock_,
                                                  store::DateSettings{store::kDateAmerican, true});
    engine->SetFatalHandler([this](int number, const std::string& message) {
      halts_.push_back(number);
      haltMessage_ = message;
    });
    return engine;
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Creates and opens the recipe table in area 1 with the `recipe_` buffer.
  void OpenRecipes() {
    ASSERT_EQ(engine_->Select(1), 0);
    if (!std::filesystem::exists(Path("ZYMORCP.DBF"))) {
      ASSERT_EQ(engine_->CreateDbf(Path("ZYMORCP.DBF"), RecipeSchema()), 0);
    }
    ASSERT_EQ(engine_->USE(Path("ZYMORCP"), RecipeSchema(), recipe_), 0) << engine_->ErrorMessage();
  }

  void OpenHops() {
    ASSERT_EQ(engine_->Select(3), 0);
    if (!std::filesystem::exists(Path("ZYMOHOP.DBF"))) {
      ASSERT_EQ(engine_->CreateDbf(Path("ZYMOHOP.DBF"), HopSchema()), 0);
    }
    ASSERT_EQ(engine_->USE(Path("ZYMOHOP"), HopSchema(), hop_), 0) << engine_->ErrorMessage();
  }

  // The ID_LOG of every hop record navigation shows, top to end.
  std::vector<int32_t> WalkHops() {
    std::vector<int32_t> seen;
    EXPECT_EQ(engine_->GoTop(), 0);
    while (!engine_->dEOF()) {
      seen.push_back(hop_.ID_LOG);
      EXPECT_EQ(engine_->SKIP(), 0);
    }
    return seen;
  }

  // Appends a hop record with these values.
  void AddHop(int32_t log, const std::string& name, int32_t boil, bool deleted = false) {
    engine_->ClearRecord();
    hop_.ID_LOG = log;
    hop_.NAM_HOP = name;
    hop_.TME_BOIL = boil;
    hop_.deleted = deleted;
    ASSERT_EQ(engine_->Append(), 0) << engine_->ErrorMessage();
  }

  test_support::ScratchDir scratch_{"zymo-engine"};
  std::string dir_ = scratch_.Root().string();
  FaultFileSystem fs_;
  base::FixedDateClock clock_{base::ClockReading{1992, 6, 15, 0}};
  std::unique_ptr<store::Engine> engine_;
  std::vector<int> halts_;
  std::string haltMessage_;
  Recipe recipe_;
  Log log_;
  Hop hop_;
};

}  // namespace engine_test
