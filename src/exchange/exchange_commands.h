#pragma once
// The Options menu's exchange commands, run by the application's command
// handler. Each runs a file dialog (wildcard "*.ZEX", name history 100, OK
// and Help buttons), then the operation with the message window of a long
// operation on screen (cookbook.showMessage / hideMessage; nothing is shown
// when they are empty), and returns when it is done.
//
// Export (help context 37): the chosen name must end with ".ZEX" (letter
// case ignored; the dialog adds the extension to a name typed without one),
// else "Filename must end with .ZEX" and nothing is written.
// Import (help context 38): a missing file gives path + " not found.", a
// file that does not start like an exchange file path + " is not an ZEX
// file."; both leave the tables as they were.
// A file that fails is told once the message window has gone, in an error
// box naming the number, the cause the system gave and the whole path
// (FileFailureText), and counted in cookbook.failuresShown; the
// cookbook's fatalFileError hook is not called meanwhile.

#include <cstdint>

#include "recipes/cookbook.h"

namespace exchange {

inline constexpr uint8_t kExchangeHistory = 100;
inline constexpr uint16_t kHcExportDialog = 37;
inline constexpr uint16_t kHcImportDialog = 38;

void ExportCommand(recipes::Cookbook& cookbook);
void ImportCommand(recipes::Cookbook& cookbook);

}  // namespace exchange
