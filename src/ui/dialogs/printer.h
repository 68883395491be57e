#pragma once
// The printer. A report or a label run is one print job: the lines are
// collected as CP 437 text and handed to the device when the run ends, so a
// command such as lp sees one job per run.
//
// Where the job goes is chosen by ZYMO_PRINTER:
//   "|command args"  the command (run by /bin/sh) receives the job on stdin;
//   any other text   a file or device path the job is appended to;
//   unset or empty   "|lp" when lp is on PATH, else ZYMO.PRN in the data directory.
// A character device gets the raw CP 437 bytes; files and commands get UTF-8.
//
// When the device refuses the job, `retry` is asked (the device error prompt
// in the program); it answers true to try again and false to give up, which
// ends the run without printing, never the program.

#include <functional>
#include <string>
#include <string_view>

namespace ui {

class Program;

struct PrinterTarget {
  enum class Kind { File, Pipe };
  Kind kind = Kind::File;
  std::string destination;  // path, or the command line after '|'
};

// The target for a ZYMO_PRINTER value (nullptr when unset).
PrinterTarget ResolvePrinter(const char* setting, const std::string& dataDir);
// Whether an executable named `program` is on PATH.
bool OnPath(const std::string& program);

class PrintJob {
 public:
  using RetryQuestion = std::function<bool(const std::string& problem)>;

  PrintJob(PrinterTarget target, RetryQuestion retry);
  // Adds text; "\r\n" ends a line, "\f" a page, as the reports write them.
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // Sends the job. Returns false when the user gave up at the device prompt.
  bool Finish();
  const std::string& Text() const { return text_; }

 private:
  // Returns "" on success or what went wrong.
  std::string Deliver(const std::string& bytes) const;
  bool RawDevice() const;

  PrinterTarget target_;
  RetryQuestion retry_;
  std::string text_;
};

// A print job for the program: ZYMO_PRINTER from the environment, the device
// error prompt on the status line.
PrintJob ProgramPrintJob(Program& program, const std::string& dataDir);

}  // namespace ui
