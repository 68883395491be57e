#pragma once
// CommandSet: which of the commands 0..255 are enabled. Commands above 255
// cannot be disabled: Has() is always true for them and Enable/Disable ignore
// them.

#include <bitset>
#include <initializer_list>

#include "ui/screen/event.h"

namespace ui {

class CommandSet {
 public:
  static constexpr int kMaxDisableable = 255;

  CommandSet() = default;  // empty: nothing 0..255 in the set
  CommandSet(std::initializer_list<Command> commands) {
    for (Command c : commands) Enable(c);
  }
  static CommandSet All() {
    CommandSet s;
    s.bits_.set();
    return s;
  }

  bool Has(Command c) const { return c > kMaxDisableable || bits_.test(c); }
  void Enable(Command c) {
    if (c <= kMaxDisableable) bits_.set(c);
  }
  void Disable(Command c) {
    if (c <= kMaxDisableable) bits_.reset(c);
  }
  void Enable(const CommandSet& s) { bits_ |= s.bits_; }
  void Disable(const CommandSet& s) { bits_ &= ~s.bits_; }
  bool Empty() const { return bits_.none(); }

  CommandSet& operator+=(Command c) {
    Enable(c);
    return *this;
  }
  CommandSet& operator-=(Command c) {
    Disable(c);
    return *this;
  }
  CommandSet& operator+=(const CommandSet& s) {
    Enable(s);
    return *this;
  }
  CommandSet& operator-=(const CommandSet& s) {
    Disable(s);
    return *this;
  }
  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<kMaxDisableable + 1> bits_;
};

}  // namespace ui
