#pragma once
// HelpFile: the help text of an application, read once from a file and
// then asked for topics by number (the help context of the view the user is
// in). The file is readable text in CP 437, written by hand:
//
//   .help 1                  first line: marks the file and its version
//   ; a comment              lines starting with ';' are skipped everywhere
//   .topic 14 104            a topic with one or more numbers (0..65535)
//   Opening a file           the topic's lines, shown as written
//   See {Saving:11} too.     a cross reference: shown as "Saving", leads to
//                            topic 11; "{{" stands for a plain "{"
//   .topic 15                the next topic starts
//
// Every number appears in one topic only. Text before the first topic is
// not allowed (except blank lines and comments). Blank lines at the end of a
// topic are dropped. A reference to a number without a topic is allowed: the
// viewer says so when the user follows it.
//
// A file that is not a help file, a damaged one, or one that fails to read
// gives a HelpFile whose Ok() is false and whose Error() says what is wrong
// and where (a failed read with its error number and text, io/errors.h); it
// never yields a partial set of topics. Reading is bounded (kMaxHelpLine,
// kMaxHelpBytes), so any input ends with Ok() or an error.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "io/file.h"

namespace ui {

inline constexpr size_t kMaxHelpLine = 1024;
inline constexpr size_t kMaxHelpBytes = size_t{4} * 1024 * 1024;

struct HelpCrossRef {
  int line = 0;         // index into HelpTopic::lines
  int column = 0;       // first character of the shown text
  int length = 0;       // characters shown
  uint16_t target = 0;  // topic number it leads to
};

struct HelpTopic {
  std::vector<uint16_t> numbers;
  std::vector<std::string> lines;  // as shown: reference marks removed
  std::vector<HelpCrossRef> refs;  // in reading order
  int Width() const;               // longest line
};

class HelpFile {
 public:
  // Reads the whole file, opened by the caller through the application's
  // file system.
  explicit HelpFile(io::File& file);
  // Reads a text already in memory (tests, the fuzz target).
  static HelpFile FromText(std::string_view text);

  bool Ok() const { return error_.empty(); }
  // Empty when Ok(); else e.g. "line 12: unterminated cross reference".
  const std::string& Error() const { return error_; }

  // The topic of `number`, or nullptr when the file has none.
  const HelpTopic* Topic(uint16_t number) const;
  size_t TopicCount() const { return topics_.size(); }

 private:
  HelpFile() = default;
  void Parse(std::string_view text);
  bool ParseTopicLine(std::string_view rest, int lineNo);
  bool ParseTextLine(std::string_view line, int lineNo);
  void Fail(int lineNo, std::string_view why);

  std::vector<HelpTopic> topics_;
  std::map<uint16_t, size_t> index_;  // number -> topic
  std::string error_;
};

}  // namespace ui
