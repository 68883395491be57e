// The shell's one way out after a text file fails, and the application's
// files through its file system: a failed history save at exit is asked
// about, a help file that fails to read only says so.
#include "shell/fatal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.h"
#include "base/clock.h"
#include "io/errors.h"
#include "store/engine/engine.h"
#include "support/memory_file_system.h"

namespace shell::test {
namespace {

TEST(FatalTextFileError, ReportsTheNumberAndTextAndExitsWithTheNumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The shell sees the exit code modulo 256.
  EXPECT_EXIT(FatalTextFileError("/data/ZYMOHST.DAT", io::kErrDiskFull),
              testing::ExitedWithCode(io::kErrDiskFull & 0xFF),
              "Runtime error 1004: /data/ZYMOHST.DAT: Disk full");
}

TEST(HaltReport, Lines) {
  EXPECT_EQ(HaltReport(2, "Failure to open X.DBF [OpenDbf]"),
            "\nProgram halted.\nError #   2 (File not found)\nFailure to open X.DBF [OpenDbf]\n" +
                std::string(80, '-') + "\n");
  EXPECT_EQ(HaltReport(1004, "M.DBT").substr(0, 35), "\nProgram halted.\nError # 1004 (Disk");
  EXPECT_EQ(MessageLines("a\n\rb"), 2);
  EXPECT_EQ(MessageLines("one"), 1);
}

TEST(EngineHalt, PrintsTheReportAndExitsWithTheNumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test_support::MemoryFileSystem files;
        base::FixedDateClock clock(base::ClockReading{1992, 6, 15, 0});
        store::Engine engine(files, clock, store::DateSettings{});
        engine.SetFatalHandler(EngineHalt(engine));
        engine.GoTop();
      },
      testing::ExitedWithCode(io::kErrNoDatabase),
      "Program halted.\nError # 215 \\(No database in use\\)\nNo database open in work area 1 "
      "\\[GoTop\\]\n-{80}\n");
}

// After start-up the history no longer takes that way out: the brewer is
// asked, and leaving without it keeps the file as it was.
TEST_F(AppTest, AFailedHistorySaveAtExitNamesTheFileAndQuittingKeepsTheOldOne) {
  std::ofstream(dir_ / "ZYMOHST.DAT", std::ios::binary) << "CAle\r\n";
  StartPastAbout();
  App().History().Add(1, "Stout");
  faults_.Fail(test_support::Op::kRename, 1, io::kErrAccessDenied);
  S().Press("Alt+X");
  EXPECT_NE(S().Screen().find("Error # 5 (File access denied)"), std::string::npos) << S().Screen();
  EXPECT_NE(S().Screen().find("ZYMOHST.DAT could not be written"), std::string::npos);
  S().Press({"Tab", "Enter"});  // Quit without saving
  EXPECT_TRUE(S().Finished()) << S().Screen();
  EXPECT_EQ(test_support::ReadFile(dir_ / "ZYMOHST.DAT"), "CAle\r\n");
  EXPECT_EQ(fatal_, 0);
}

TEST_F(AppTest, AHelpFileThatFailsToReadShowsTheErrorNumber) {
  InstallHelpFile();
  StartPastAbout();
  faults_.Fail(test_support::Op::kRead, 1, io::kErrDiskRead);
  S().Press("F1");
  EXPECT_NE(S().Screen().find("the help file cannot be read (error 100: Disk read error)."),
            std::string::npos)
      << S().Screen();
}

}  // namespace
}  // namespace shell::test
