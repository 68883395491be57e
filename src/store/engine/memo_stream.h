#pragma once
// A memo text as a text stream, bound by Engine::AssignMemo to one memo
// field of a work area's record buffer. The stream always works on the work
// area it was bound in, whatever area is current later.
//
//   Reset    opens for reading: the text of the block number in the buffer's
//            field is loaded; ReadLine hands out its lines, each cut to 253
//            characters. A stored text yields its lines and then one empty
//            line, after which Eof is true.
//   Rewrite  opens for writing an empty text.
//   Append   opens for writing after the existing text (a text that is a
//            single empty line is written over).
//   Write    adds characters to the pending line (CR, LF and 0x1A, which
//            would end the stored text, are dropped);
//            WriteLine ends the pending line. Text after the last line end is
//            not stored. A 1025th line fails with 101.
//   Close    after writing stores the lines as a new memo text and puts its
//            block number into the buffer's field (0 for no line or one empty
//            line); on failure the field keeps its old number. The caller
//            then writes the record with Replace or Append.
//
// Failures are reported through the engine (error number, message, halting)
// and returned. A stream refers to its engine and must not outlive it; an
// unbound stream answers 102 ("File not assigned") without the engine.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class Engine;

class MemoStream {
 public:
  MemoStream() = default;
  MemoStream(const MemoStream&) = delete;
  MemoStream& operator=(const MemoStream&) = delete;

  int Reset();
  int Rewrite();
  int Append();
  int Close();

  bool Eof() const { return next_ >= lines_.size(); }
  int ReadLine(std::string* line);
  int Write(std::string_view text);
  int WriteLine(std::string_view text = {});

  bool Bound() const { return engine_ != nullptr; }
  bool IsOpen() const { return mode_ != Mode::kClosed; }

 private:
  friend class Engine;
  enum class Mode { kClosed, kReading, kWriting };

  int NotOpen(const char* operation);
  int Load(Mode mode);

  Engine* engine_ = nullptr;
  int area_ = 0;
  size_t field_ = 0;
  Mode mode_ = Mode::kClosed;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string pending_;
};

}  // namespace store
