// The log table an entry window wrote, read back by an independent dBASE
// reader (Debian's python3-dbfread).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "log_test_app.h"

namespace logbook::test {
namespace {

// Gives back the command's standard output, or an empty string when the pipe can't be opened. The
// exit status is dropped, so a failing script shows only in the text; the caller adds 2>&1 to
// bring a Python traceback into it.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST_F(LogScriptTest, PeerReaderSeesDatesGravitiesAndNotes) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-dbfread is not installed";
  Start();
  AddRecipe(1, "Pale Ale");
  Command(kCmdRecipeLog, 1);
  TypeEntry("05011992", "1.048", "05151992", "1.012", "Pitched at 20C");
  S().Press("Enter");
  S().Type("Bottled");
  Command(recipes::CmdSave);
  S().Press("Enter");
  script_.reset();  // closing brings the table header up to date

  // The table is read twice. With raw=True the fields stay bytes as stored, so the dates show
  // their digits and ID_LOG has to be stripped of padding before it is compared; the second pass
  // gives converted numbers and the memo text.
  const std::string script =
      "import sys\n"
      "from dbfread import DBF\n"
      "d = sys.argv[1]\n"
      "raw = [r for r in DBF(d + 'ZYMOLOG.DBF', raw=True) if r['ID_LOG'].strip() == b'1']\n"
      "rec = [r for r in DBF(d + 'ZYMOLOG.DBF') if r['ID_LOG'] == 1]\n"
      "r, q = raw[0], rec[0]\n"
      "print(r['DTE_ST'].decode(), r['DTE_END'].decode(), q['ST_GRAV'], q['END_GRAV'],\n"
      "      q['ID_RCP'], repr(q['TXT_LOG']))\n";
  std::string scriptPath = (dir_ / "peer.py").string();
  FILE* f = std::fopen(scriptPath.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(script.c_str(), f);
  std::fclose(f);
  std::string out = RunCommand("/usr/bin/python3 " + scriptPath + " " + dir_.string() + "/ 2>&1");
  // The memo has a CR LF after each line of notes, the last included; repr prints them as escapes,
  // hence the doubled backslashes.
  EXPECT_EQ(out, "19920501 19920515 1.048 1.012 1 'Pitched at 20C\\r\\nBottled\\r\\n'\n");
}

}  // namespace
}  // namespace logbook::test
