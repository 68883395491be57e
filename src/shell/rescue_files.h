#pragma once
// Rescue files: when a stop signal (most often the hang-up of a dropped
// connection) ends the program, the unsaved text of every modified recipe
// window and the unsaved notes of every modified log window are written to
// files of their own in the data directory before the tables are closed;
// the next start names them in a message. The files stay until the brewer
// removes them: Open File reads a recipe text back into a new window.
//
// Names: "RESCUE" + a number of at least two digits, ".TXT" for a recipe
// text, ".LOG" for log notes; the number is the lowest that neither name
// uses yet (a link under a name uses it too), so a file of an earlier stop
// is never overwritten and no text is written through a link. Contents are
// the window's own bytes (code page 437) with CR LF line ends; a log file
// starts with a line naming the entry and its unsaved fields, then an empty
// line, then the notes.
//
// Every file is written through the engine's FileSystem and committed
// (its bytes, then its directory entry) before the next one; one that
// cannot be written is removed again and skipped, and the others are still
// tried.

#include <string>
#include <vector>

#include "io/file.h"

namespace ui {
class Desktop;
}

namespace shell {

struct RescueText {
  bool logNotes = false;  // else a recipe text
  std::string text;
};

// The unsaved texts of the modified recipe and log windows on `desktop`,
// front window first.
std::vector<RescueText> CollectRescueTexts(ui::Desktop& desktop);

// Writes each text to a new rescue file in `dataDir` (ending with '/' or
// empty); returns the names written, in order.
std::vector<std::string> WriteRescueFiles(io::FileSystem& fs, const std::string& dataDir,
                                          const std::vector<RescueText>& texts);

// The rescue files now in `dataDir`, in the order of their numbers.
std::vector<std::string> FindRescueFiles(io::FileSystem& fs, const std::string& dataDir);

// What rescue file `name` in `dataDir` holds, from its first line: "the
// recipe <name>" for a recipe text (its name line, as Save proposes it),
// "the notes of the <recipe> log entry started <date>" for log notes; a
// file without such a line (an older one, an unnamed text) is named by its
// kind only.
std::string RescueHolds(io::FileSystem& fs, const std::string& dataDir, const std::string& name);

// The message naming `names` (not empty) in `dataDir`, one line each with
// what the file holds.
std::string RescueMessage(io::FileSystem& fs, const std::string& dataDir,
                          const std::vector<std::string>& names);

}  // namespace shell
