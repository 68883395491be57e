#include "ui/dialogs/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ui {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zymo_printer_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PrinterTest, ChoosesTheTarget) {
  auto command = ResolvePrinter("|lp -d office", "/data/");
  EXPECT_EQ(command.kind, PrinterTarget::Kind::Pipe);
  EXPECT_EQ(command.destination, "lp -d office");
  auto file = ResolvePrinter("/tmp/out.txt", "/data/");
  EXPECT_EQ(file.kind, PrinterTarget::Kind::File);
  EXPECT_EQ(file.destination, "/tmp/out.txt");
  auto fallback = ResolvePrinter(nullptr, "/data/");
  if (!OnPath("lp")) {
    EXPECT_EQ(fallback.destination, "/data/ZYMO.PRN");
  }
}

TEST_F(PrinterTest, AppendsOneJobAsUtf8ToAFile) {
  auto path = dir_ / "ZYMO.PRN";
  std::ofstream(path) << "before\n";
  PrintJob job({PrinterTarget::Kind::File, path.string()}, nullptr);
  job.WriteLine("Alcohol \xAB 5%");  // CP 437 one half
  job.Write("\f");
  ASSERT_TRUE(job.Finish());
  EXPECT_EQ(Slurp(path), "before\nAlcohol \xC2\xBD 5%\r\n\f");
}

TEST_F(PrinterTest, CommandReceivesTheJobOnItsInput) {
  auto out = dir_ / "piped.txt";
  PrintJob job({PrinterTarget::Kind::Pipe, "cat > '" + out.string() + "'"}, nullptr);
  job.WriteLine("Pale Ale");
  ASSERT_TRUE(job.Finish());
  EXPECT_EQ(Slurp(out), "Pale Ale\r\n");
}

TEST_F(PrinterTest, RefusedJobAsksAndCancelEndsTheRun) {
  int asked = 0;
  PrintJob job({PrinterTarget::Kind::File, (dir_ / "missing" / "out").string()},
               [&](const std::string&) { return ++asked < 3; });
  job.WriteLine("x");
  EXPECT_FALSE(job.Finish());
  EXPECT_EQ(asked, 3);
  PrintJob failing({PrinterTarget::Kind::Pipe, "exit 3"}, [](const std::string&) { return false; });
  EXPECT_FALSE(failing.Finish());
}

}  // namespace
}  // namespace ui
