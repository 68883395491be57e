#pragma once
// A memo text as a text stream, bound by Engine::AssignMemo to one memo
// field of a work area's record buffer. The stream always works on the work
// area it was bound in, whatever area is current later.
//
//   Reset    opens for reading: the text of the block number in the buffer's
//            field is loaded; ReadLine hands out its lines. A line stored
//            in pieces (each but the last ended by the soft line end 0x8D
//            LF, as this stream and other dBASE tools write a long line)
//            comes back as one line, its pieces joined as they are; a line
//            stored whole is cut to 253 characters. A stored text yields its
//            lines and then one empty line, after which Eof is true.
//   Rewrite  opens for writing an empty text.
//   Append   opens for writing after the existing text (a text that is a
//            single empty line is written over).
//   Write    adds characters to the pending line (CR, LF and 0x1A, which
//            would end the stored text, are dropped);
//            WriteLine ends the pending line. A line longer than 253
//            characters is stored as the pieces MemoLinePieces gives,
//            joined by soft line ends; every other line exactly as given,
//            ended by CR LF. Text after the last line end is not stored. A
//            line whose pieces would pass 1024 stored lines fails with 101
//            and stores none of them.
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

// The longest piece of a line the memo keeps on one stored line: the most
// the reader of other dBASE tools hands back whole.
inline constexpr size_t kMemoPieceLength = 253;

// The pieces a line is stored as: the line itself when it is at most
// kMemoPieceLength long; otherwise pieces of at most that length, each cut
// after its last blank (space or tab), so a word is never split. Only a
// word longer than a piece is cut inside, at the piece's length: that is
// all that is left of the memo's line limit. Joined, the pieces are the
// line again.
std::vector<std::string_view> MemoLinePieces(std::string_view line);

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
  std::vector<bool> softEnds_;  // one a line of lines_: ended by a soft line end
  size_t next_ = 0;
  std::string pending_;
};

}  // namespace store
