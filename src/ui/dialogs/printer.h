#pragma once
// The printer. A report or a label run is one print job: the lines are
// collected as CP 437 text and handed to the device when the run ends, so a
// command such as lp sees one job per run.
//
// Where the job goes is chosen by ZYMO_PRINTER:
//   "|command args"  the command (run by /bin/sh) receives the job on stdin;
//   any other text   a file path the job is appended to, or a device or FIFO
//                    path it is written to as it is (never emptied, never
//                    removed; a FIFO nobody reads is a printer not ready);
//   unset or empty   "|lp" when lp is on PATH, else ZYMO.PRN in the data directory.
// A character device gets the raw CP 437 bytes; files and commands get UTF-8.
//
// When the device refuses the job, `retry` is asked (the device error prompt
// in the program); it answers true to try again and false to give up, which
// ends the run without printing, never the program.
//
// Every job goes out through an io::FileSystem (the real one unless
// given): a file is appended to and committed, a device written to, a
// command run; a write that fails (a full disk) cuts the
// file back to what it held before the job, removing a file the job
// created, so no half report is left looking printed. The problem names
// the numbered error, its cause and the file ("Error # 1004 (No space left
// on device) writing ZYMO.PRN"). A printer file that is a symbolic link is
// refused the same way ("Error # 5 (Is a symbolic link) writing ZYMO.PRN"),
// and neither the link nor what it points to is touched.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "io/file.h"

namespace ui {

class Program;

struct PrinterTarget {
  enum class Kind { File, Pipe };
  Kind kind = Kind::File;
  std::string destination;  // path, or the command line after '|'
};

// The target for a ZYMO_PRINTER value (nullptr when unset). `files`
// (nullptr: the real file system) is asked whether lp is on PATH.
PrinterTarget ResolvePrinter(const char* setting, const std::string& dataDir,
                             io::FileSystem* files = nullptr);
// Whether an executable named `program` is on PATH.
bool OnPath(const std::string& program, io::FileSystem* files = nullptr);

class PrintJob {
 public:
  using RetryQuestion = std::function<bool(const std::string& problem)>;

  // `files` (nullptr: the real file system) must outlive the job.
  PrintJob(PrinterTarget target, RetryQuestion retry, io::FileSystem* files = nullptr);
  // Adds text; "\r\n" ends a line, "\f" a page, as the reports write them.
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Asked between the steps of a wait on a device or a print command (and
  // before the job goes out): true ends the job unprinted at once, a print
  // command and everything it started being ended and reaped first. The
  // program's check is its SafePoint, so a stop signal is acted on within
  // a fraction of a second however long the printer takes.
  void SetStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }
  // Sends the job. Returns false when the user gave up at the device prompt
  // or the stop check ended it.
  bool Finish();
  const std::string& Text() const { return text_; }

 private:
  // Each returns "" on success or what went wrong; `stopped` is set when
  // the stop check ended the job.
  std::string Deliver(const std::string& bytes, bool* stopped) const;
  std::string AppendToFile(const std::string& bytes) const;
  std::string WriteToDevice(const std::string& bytes, bool* stopped) const;
  std::string RunCommand(const std::string& bytes, bool* stopped) const;
  bool RawDevice() const;
  bool Device() const;
  io::FileSystem& Files() const;

  PrinterTarget target_;
  RetryQuestion retry_;
  std::function<bool()> stop_;
  io::FileSystem* files_;
  std::unique_ptr<io::FileSystem> posix_;  // when no file system was given
  std::string text_;
};

// Whether `problem` is that of a file that was there but did not take the
// job whole (a full disk, an I/O error), rather than of a printer, a
// command or a file that could not be reached at all.
bool IsWriteFailure(const std::string& problem);

// A print job for the program, to the printer `setting` names (ZYMO_PRINTER's
// form, nullptr when none is set, see ResolvePrinter); a printer
// (a device or a command) that refuses the job gets the device error prompt
// on the status line, a file that fails to take it an error message box
// naming the problem (IsWriteFailure), and the run ends. A file that cannot
// be opened is a printer not ready.
PrintJob ProgramPrintJob(Program& program, const char* setting, const std::string& dataDir);

}  // namespace ui
