/*
 * Keeps the text as two runs, one before the gap and one after it, and makes each edit where the
 * gap is. Insert fills the gap from its left end and Erase widens it to the right, both after
 * MoveGap has brought it to the position. Insert fails without room, so Reserve has to come first;
 * Substr reads around the gap and moves nothing.
 */
#include "ui/editor/gap_buffer.h"

#include <algorithm>
#include <cstring>

namespace ui {

bool GapBuffer::Reserve(size_t size) {
  size_t used = Size();
  if (size < used) return false;
  if (size <= store_.size()) return true;
  // Grow geometrically so that a text typed byte by byte is copied a bounded
  // number of times.
  size_t newCap = std::max(size, store_.size() + store_.size() / 2);
  std::vector<char> grown(newCap);
  size_t tail = store_.size() - gapEnd_;
  // An empty store has no data pointer to copy from.
  if (!store_.empty()) {
    std::memcpy(grown.data(), store_.data(), gapStart_);
    // The tail goes to the end of the new block, so all added room joins the gap: 10 bytes with
    // gap 4..6 grown to 15 have gap 4..11.
    std::memcpy(grown.data() + newCap - tail, store_.data() + gapEnd_, tail);
  }
  gapEnd_ = newCap - tail;
  store_.swap(grown);
  return true;
}

void GapBuffer::Release() {
  std::vector<char>().swap(store_);
  gapStart_ = gapEnd_ = 0;
}

void GapBuffer::MoveGap(size_t pos) {
  pos = std::min(pos, Size());
  if (pos < gapStart_) {
    size_t n = gapStart_ - pos;
    // The two ranges overlap when more bytes move than the gap is wide, hence memmove.
    std::memmove(store_.data() + gapEnd_ - n, store_.data() + pos, n);
    gapStart_ -= n;
    gapEnd_ -= n;
  } else if (pos > gapStart_) {
    size_t n = pos - gapStart_;
    std::memmove(store_.data() + gapStart_, store_.data() + gapEnd_, n);
    gapStart_ += n;
    gapEnd_ += n;
  }
}

bool GapBuffer::Insert(size_t pos, std::string_view text) {
  if (text.empty()) return true;
  if (gapEnd_ - gapStart_ < text.size()) return false;
  MoveGap(pos);
  std::memcpy(store_.data() + gapStart_, text.data(), text.size());
  gapStart_ += text.size();
  return true;
}

void GapBuffer::Erase(size_t pos, size_t count) {
  size_t size = Size();
  if (pos >= size) return;
  count = std::min(count, size - pos);
  MoveGap(pos);
  // The erased bytes stay in the store as part of the gap.
  gapEnd_ += count;
}

std::string GapBuffer::Substr(size_t pos, size_t count) const {
  size_t size = Size();
  if (pos >= size) return {};
  count = std::min(count, size - pos);
  std::string out(count, '\0');
  size_t end = pos + count;
  // Up to two runs: before the gap and after it.
  if (pos < gapStart_) {
    size_t n = std::min(end, gapStart_) - pos;
    std::memcpy(out.data(), store_.data() + pos, n);
  }
  if (end > gapStart_) {
    size_t from = std::max(pos, gapStart_);
    size_t n = end - from;
    std::memcpy(out.data() + (from - pos), store_.data() + from + (gapEnd_ - gapStart_), n);
  }
  return out;
}

}  // namespace ui
