/*
 * Plays a scripted queue of events, clock steps and size changes to an application, and keeps the
 * last presented screen for inspection. The script side appends items under mu_; Poll takes them
 * in order and, when it runs dry, marks itself waiting and sleeps on cv_. WaitIdle sleeps on the
 * same condition variable, so a change that either side waits for has to notify all. Present
 * updates the kept screen and the counters, which the query methods read under the same lock.
 */
#include "ui/screen/headless_backend.h"

#include <chrono>

#include "base/cp437.h"

namespace ui {

HeadlessBackend::HeadlessBackend(Point size, ScreenKind kind) : size_(size), kind_(kind) {
  shown_.Resize(size.x, size.y);
}

Point HeadlessBackend::Size() const {
  std::lock_guard lock(mu_);
  return size_;
}

void HeadlessBackend::Present(const ScreenBuffer& screen) {
  std::lock_guard lock(mu_);
  long changed = 0;
  if (fullRedraw_ || shown_.Width() != screen.Width() || shown_.Height() != screen.Height()) {
    shown_ = screen;
    // A full redraw counts every cell, equal or not: 80 x 25 adds 2000.
    changed = static_cast<long>(screen.Width()) * screen.Height();
    fullRedraw_ = false;
  } else {
    for (int y = 0; y < screen.Height(); ++y) {
      for (int x = 0; x < screen.Width(); ++x) {
        if (!(shown_.At(x, y) == screen.At(x, y))) {
          shown_.At(x, y) = screen.At(x, y);
          ++changed;
        }
      }
    }
    // Cursor changes are copied but not counted, so a present that only moves the cursor reports 0
    // changed cells.
    shown_.cursor = screen.cursor;
    shown_.cursorShape = screen.cursorShape;
  }
  ++presents_;
  changed_ += changed;
  lastChanged_ = changed;
}

std::optional<Event> HeadlessBackend::Poll(int timeoutMs) {
  std::unique_lock lock(mu_);
  for (;;) {
    // Tested before the queue, so closing or a signal takes effect at once and items still queued
    // stay there undelivered.
    if (closed_ || signal_) return std::nullopt;
    if (!queue_.empty()) {
      Item item = queue_.front();
      queue_.pop_front();
      switch (item.type) {
        case Item::kEvent:
          return item.ev;
        case Item::kClock:
          // A clock step ends the Poll with nothing, as a timeout would, so the caller gets a
          // chance to look at NowMs() before the next item is taken.
          now_ += item.ms;
          return std::nullopt;
        case Item::kResize: {
          // Size() changes only here, when the item is reached. shown_ keeps its old dimensions
          // until a Present with a buffer of another size replaces it whole.
          size_ = item.size;
          Event ev;
          ev.what = kEvResize;
          return ev;
        }
      }
    }
    if (timeoutMs == 0 || nonBlocking_) return std::nullopt;
    // Nothing queued: the application has caught up with the script. The
    // clock does not run on its own, so a timeout would only spin; wait for
    // the script instead.
    waiting_ = true;
    // Wakes WaitIdle, which can check its condition once the wait below releases mu_. After
    // waking, the loop starts over so that closing and signals again come before the queue.
    cv_.notify_all();
    cv_.wait(lock, [&] { return closed_ || signal_ || !queue_.empty(); });
    waiting_ = false;
  }
}

int64_t HeadlessBackend::NowMs() const {
  std::lock_guard lock(mu_);
  return now_;
}

void HeadlessBackend::Beep() {
  std::lock_guard lock(mu_);
  ++beeps_;
}

void HeadlessBackend::Suspend() {}

void HeadlessBackend::Resume() {
  std::lock_guard lock(mu_);
  fullRedraw_ = true;
}

bool HeadlessBackend::Closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

int HeadlessBackend::PendingSignal() const {
  std::lock_guard lock(mu_);
  return signal_;
}

void HeadlessBackend::Signal(int number) {
  std::lock_guard lock(mu_);
  // Nothing sets signal_ back to 0, so after the first signal every later Poll returns nothing.
  if (signal_ == 0) signal_ = number;
  // The application is busy again until it waits anew or finishes.
  waiting_ = false;
  cv_.notify_all();
}

void HeadlessBackend::QueueEvent(const Event& ev) {
  std::lock_guard lock(mu_);
  Item item;
  item.ev = ev;
  queue_.push_back(item);
  cv_.notify_all();
}

void HeadlessBackend::QueueMouse(uint16_t what, Point where, uint8_t buttons, uint8_t mods) {
  Event ev;
  ev.what = what;
  ev.mouse.where = where;
  ev.mouse.buttons = buttons;
  ev.mouse.mods = mods;
  // mu_ is not taken here because QueueEvent locks it, and a std::mutex must not be locked twice
  // by one thread.
  QueueEvent(ev);
}

void HeadlessBackend::QueueClock(int ms) {
  std::lock_guard lock(mu_);
  Item item;
  item.type = Item::kClock;
  item.ms = ms;
  queue_.push_back(item);
  cv_.notify_all();
}

void HeadlessBackend::QueueResize(Point size) {
  std::lock_guard lock(mu_);
  Item item;
  item.type = Item::kResize;
  item.size = size;
  queue_.push_back(item);
  cv_.notify_all();
}

bool HeadlessBackend::WaitIdle(int timeoutMs) {
  std::unique_lock lock(mu_);
  // waiting_ alone is not enough: after an item is queued it stays true until the polling thread
  // wakes up, and the non-empty queue is what keeps this from returning too early.
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return finished_ || (waiting_ && queue_.empty()); });
}

void HeadlessBackend::Close() {
  std::lock_guard lock(mu_);
  closed_ = true;
  cv_.notify_all();
}

void HeadlessBackend::NonBlocking(bool on) {
  std::lock_guard lock(mu_);
  nonBlocking_ = on;
}

void HeadlessBackend::SetFinished() {
  std::lock_guard lock(mu_);
  finished_ = true;
  cv_.notify_all();
}

bool HeadlessBackend::Finished() const {
  std::lock_guard lock(mu_);
  return finished_;
}

// A row outside the screen gives an empty string. Characters beyond ASCII take several bytes in
// UTF-8, so a byte offset in the result is not a column.
std::string HeadlessBackend::Row(int y) const {
  std::lock_guard lock(mu_);
  std::string out;
  if (y < 0 || y >= shown_.Height()) return out;
  for (int x = 0; x < shown_.Width(); ++x)
    base::AppendUtf8(out, base::Cp437ToUnicode(shown_.At(x, y).ch));
  return out;
}

// Cells outside the screen read as 0, which a cell on the screen may hold as well.
uint8_t HeadlessBackend::Attr(int x, int y) const {
  std::lock_guard lock(mu_);
  if (!shown_.Extent().Contains({x, y})) return 0;
  return shown_.At(x, y).attr;
}

uint8_t HeadlessBackend::Char(int x, int y) const {
  std::lock_guard lock(mu_);
  if (!shown_.Extent().Contains({x, y})) return 0;
  return shown_.At(x, y).ch;
}

Point HeadlessBackend::CursorPos() const {
  std::lock_guard lock(mu_);
  return shown_.cursor;
}

CursorShape HeadlessBackend::Cursor() const {
  std::lock_guard lock(mu_);
  return shown_.cursorShape;
}

ScreenBuffer HeadlessBackend::Snapshot() const {
  std::lock_guard lock(mu_);
  return shown_;
}

long HeadlessBackend::Presents() const {
  std::lock_guard lock(mu_);
  return presents_;
}

long HeadlessBackend::ChangedCells() const {
  std::lock_guard lock(mu_);
  return changed_;
}

long HeadlessBackend::LastChangedCells() const {
  std::lock_guard lock(mu_);
  return lastChanged_;
}

int HeadlessBackend::Beeps() const {
  std::lock_guard lock(mu_);
  return beeps_;
}

// The kept screen is not touched, so the next Present still counts only its differences from the
// last one, unless a full redraw is due.
void HeadlessBackend::ResetCounters() {
  std::lock_guard lock(mu_);
  presents_ = changed_ = lastChanged_ = 0;
  beeps_ = 0;
}

}  // namespace ui
