#pragma once
// GapBuffer: the storage of an editor's text. The bytes live in one block with
// a hole (the gap) at the last edit position, so typing and deleting where the
// user works costs only the distance the gap has to move, whatever the size of
// the text. Positions count bytes from 0 and never see the gap.
//
// The buffer never grows by itself: the caller reserves room first
// (Reserve), which is where an editor applies its size ceiling.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class GapBuffer {
 public:
  GapBuffer() = default;

  size_t Size() const { return store_.size() - (gapEnd_ - gapStart_); }
  size_t Capacity() const { return store_.size(); }
  bool Empty() const { return Size() == 0; }

  // The byte at `pos` (0 <= pos < Size()).
  uint8_t At(size_t pos) const {
    return static_cast<uint8_t>(store_[pos < gapStart_ ? pos : pos + (gapEnd_ - gapStart_)]);
  }

  // Makes room for at least `size` bytes of text. Returns false, changing
  // nothing, when `size` is smaller than the text.
  bool Reserve(size_t size);
  // Frees all storage; the text becomes empty.
  void Release();

  // Inserts `text` before `pos` (pos <= Size()). The caller must have reserved
  // room for the result; without room nothing changes and false is returned.
  bool Insert(size_t pos, std::string_view text);
  // Removes `count` bytes from `pos` (cut at the end of the text).
  void Erase(size_t pos, size_t count);

  // Copies of parts of the text.
  std::string Text() const { return Substr(0, Size()); }
  std::string Substr(size_t pos, size_t count) const;

  // Moves the gap to `pos`. Public so that benchmarks can measure it alone.
  void MoveGap(size_t pos);

 private:
  std::vector<char> store_;
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
};

}  // namespace ui
