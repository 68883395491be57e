#pragma once
// Shared pieces of the engine tests: a scratch directory, record types with
// the layouts of the program's three tables, an engine on a fixed clock whose
// halts are recorded instead of ending the test, and byte helpers.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "store/engine/date_text.h"
#include "store/engine/engine.h"
#include "store/engine/schema.h"

namespace engine_test {

struct Recipe {
  bool deleted = false;
  int32_t ID_RCP = 0;
  std::string NAM_RCP;
  std::string CAT_RCP;
  double QTY_RCP = 0;
  int32_t TME_AGE_WK = 0;
  std::string TXT_METHOD;
  double AVG_SG = 0;
  double AVG_FG = 0;
  int32_t TXT_RCP = 0;
};

struct Log {
  bool deleted = false;
  int32_t ID_LOG = 0;
  int32_t ID_RCP = 0;
  std::string DTE_ST;
  double ST_GRAV = 0;
  std::string DTE_END;
  double END_GRAV = 0;
  double QTY_HOP_IBU = 0;
  int32_t TXT_LOG = 0;
};

struct Hop {
  bool deleted = false;
  int32_t ID_LOG = 0;
  std::string NAM_HOP;
  double QTY_AAU = 0;
  double QTY_OZ = 0;
  int32_t TME_BOIL = 0;
};

inline store::Schema RecipeSchema() {
  return store::Schema::Of(&Recipe::deleted)
      .Field("ID_RCP", 'N', 5, 0, &Recipe::ID_RCP)
      .Field("NAM_RCP", 'C', 50, 0, &Recipe::NAM_RCP)
      .Field("CAT_RCP", 'C', 15, 0, &Recipe::CAT_RCP)
      .Field("QTY_RCP", 'N', 4, 1, &Recipe::QTY_RCP)
      .Field("TME_AGE_WK", 'N', 2, 0, &Recipe::TME_AGE_WK)
      .Field("TXT_METHOD", 'C', 15, 0, &Recipe::TXT_METHOD)
      .Field("AVG_SG", 'N', 5, 3, &Recipe::AVG_SG)
      .Field("AVG_FG", 'N', 5, 3, &Recipe::AVG_FG)
      .Field("TXT_RCP", 'M', 10, 0, &Recipe::TXT_RCP);
}

inline store::Schema LogSchema() {
  return store::Schema::Of(&Log::deleted)
      .Field("ID_LOG", 'N', 5, 0, &Log::ID_LOG)
      .Field("ID_RCP", 'N', 5, 0, &Log::ID_RCP)
      .Field("DTE_ST", 'D', 8, 0, &Log::DTE_ST)
      .Field("ST_GRAV", 'N', 5, 3, &Log::ST_GRAV)
      .Field("DTE_END", 'D', 10, 0, &Log::DTE_END)
      .Field("END_GRAV", 'N', 5, 3, &Log::END_GRAV)
      .Field("QTY_HOP_IBU", 'N', 4, 2, &Log::QTY_HOP_IBU)
      .Field("TXT_LOG", 'M', 10, 0, &Log::TXT_LOG);
}

inline store::Schema HopSchema() {
  return store::Schema::Of(&Hop::deleted)
      .Field("ID_LOG", 'N', 5, 0, &Hop::ID_LOG)
      .Field("NAM_HOP", 'C', 15, 0, &Hop::NAM_HOP)
      .Field("QTY_AAU", 'N', 4, 1, &Hop::QTY_AAU)
      .Field("QTY_OZ", 'N', 4, 2, &Hop::QTY_OZ)
      .Field("TME_BOIL", 'N', 2, 0, &Hop::TME_BOIL);
}

using Bytes = std::string;

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t U32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b.at(at + static_cast<size_t>(i)));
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
    char pattern[] = "/tmp/zymo-engine-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    engine_ = MakeEngine();
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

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

  // Appends a hop record with these values.
  void AddHop(int32_t log, const std::string& name, int32_t boil, bool deleted = false) {
    engine_->ClearRecord();
    hop_.ID_LOG = log;
    hop_.NAM_HOP = name;
    hop_.TME_BOIL = boil;
    hop_.deleted = deleted;
    ASSERT_EQ(engine_->Append(), 0) << engine_->ErrorMessage();
  }

  std::string dir_;
  FaultFileSystem fs_;
  store::FixedDateClock clock_{store::ClockReading{1992, 6, 15, 0}};
  std::unique_ptr<store::Engine> engine_;
  std::vector<int> halts_;
  std::string haltMessage_;
  Recipe recipe_;
  Log log_;
  Hop hop_;
};

}  // namespace engine_test
