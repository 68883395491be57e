// The shell's one way out after a text file fails, and the application's
// files through its file system: a failed history save takes that way out,
// a help file that fails to read only says so.
#include "shell/fatal.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "io/errors.h"

namespace shell::test {
namespace {

TEST(FatalTextFileError, ReportsTheNumberAndTextAndExitsWithTheNumber) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The shell sees the exit code modulo 256.
  EXPECT_EXIT(FatalTextFileError("/data/ZYMOHST.DAT", io::kErrDiskFull),
              testing::ExitedWithCode(io::kErrDiskFull & 0xFF),
              "Runtime error 1004: /data/ZYMOHST.DAT: Disk full");
}

TEST_F(AppTest, AFailedHistorySaveEndsTheProgramNamingTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartPastAbout();
        faults_.Fail(test_support::Op::kRename, 1, io::kErrAccessDenied);
        Quit();
      },
      testing::ExitedWithCode(io::kErrAccessDenied),
      "Runtime error 5: .*ZYMOHST.DAT: File access denied");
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
