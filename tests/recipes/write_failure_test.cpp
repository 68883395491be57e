#include "recipes/write_failure.h"

#include <gtest/gtest.h>

namespace recipes {
namespace {

// The operation in brackets was cut at its slash like a directory, and the
// box ended in a stray "Append]".
TEST(WriteFailureText, DirectoriesGoAndTheOperationStaysWhole) {
  struct Case {
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {"Field: QTY_RCP in ZYMORCP.DBF holds a number too wide for it [Replace/Append]",
       "Field: QTY_RCP in ZYMORCP.DBF holds a number too wide for it [Replace/Append]"},
      {"File:  /home/brewer/.local/share/zymo/ZYMORCP.DBF [Replace/Append/PutDbfRecord]",
       "File:  ZYMORCP.DBF [Replace/Append/PutDbfRecord]"},
      {"/data/ZYMOLOG.DBT [USE or PACK]", "ZYMOLOG.DBT [USE or PACK]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WriteFailureText(106, c.message),
              std::string("Error # 106 (Invalid numeric format)\n") + c.shown);
}

}  // namespace
}  // namespace recipes
