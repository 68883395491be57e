// Every error number the program knows keeps its text, word for word: the
// texts are part of the halt report and of the boxes a brewer reads, and of
// what people search for when they meet one.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "io/errors.h"

namespace engine_test {
namespace {

TEST(ErrorTexts, EveryKnownNumberKeepsItsTextAndEveryOtherIsUndefined) {
  const std::map<int, std::string> known = {
      {1, "Invalid function number"},
      {2, "File not found"},
      {3, "Path not found"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {6, "Invalid file handle"},
      {12, "Invalid file access code"},
      {15, "Invalid drive number"},
      {16, "Cannot remove current directory"},
      {17, "Cannot rename across drives"},
      {18, "No more files"},
      {100, "Disk read error"},
      {101, "Disk write error (probable cause: not enough space on disk)."},
      {102, "File not assigned"},
      {103, "File not open"},
      {104, "File not open for input"},
      {105, "File not open for output"},
      {106, "Invalid numeric format"},
      {150, "Disk is write-protected"},
      {151, "Unknown unit"},
      {152, "Drive not ready"},
      {153, "Unknown command"},
      {154, "CRC error in data"},
      {155, "Bad drive request structure length"},
      {156, "Disk seek error"},
      {157, "Unknown media type"},
      {158, "Sector not found"},
      {159, "Printer out of paper"},
      {160, "Device write fault"},
      {161, "Device read fault"},
      {162, "Hardware failure"},
      {210, "Not a dBASE data file"},
      {211, "Invalid database field type encountered"},
      {212, "Request beyond range"},
      {213, "End of file found unexpectedly"},
      {214, "File already in use"},
      {215, "No database in use"},
      {216, "Invalid size"},
      {217, "Insufficient memory"},
      {218, "Invalid pointer specified"},
      {219, "Cannot duplicate file handle"},
      {220, "Invalid parameter"},
      {221, "Index file not open"},
      {222, "Corrupted index file"},
      {223, "Index version mismatch"},
      {254, "Engine internal error"},
      {1003, "Invalid memo address"},
      {1004, "Disk full"},
      {1005, "Memo file write error"},
      {1007, "Memo file is already open"},
      {1012, "Insufficient disk space to pack memo file"},
      {1019, "Invalid memo operation: database not open or no memo field in database"},
  };
  // No cause from an earlier failure on this thread may stand in for a text.
  io::FromErrno(0, io::kOk);
  for (const auto& [number, text] : known) EXPECT_EQ(io::ErrorText(number), text) << number;
  for (int number = -1; number <= 1100; ++number) {
    if (known.count(number) == 0) {
      EXPECT_STREQ(io::ErrorText(number), "Undefined error") << number;
    }
  }
  EXPECT_STREQ(io::ErrorText(65536 + 2), "Undefined error");
}

}  // namespace
}  // namespace engine_test
