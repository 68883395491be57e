#pragma once
// LogFields: the dialog data of the log entry window's five input lines in
// their insertion order. The window compares the record as last read from
// the controls with the one last loaded or saved, byte for byte, to know
// whether the entry changed.

#include "ui/core/pstring.h"

namespace logbook {

struct LogFields {
  ui::PString<10> DateStarted;
  ui::PString<5> StartGravity;
  ui::PString<10> DateBottled;
  ui::PString<5> FinishGravity;
  ui::PString<4> HopIbus;
};
static_assert(sizeof(LogFields) == 39, "five input lines: 11 + 6 + 11 + 6 + 5 bytes");

}  // namespace logbook
