#pragma once
// MessageWindow: the one-line window that tells the user a long operation is
// running (pack, export, import). It cannot be selected; it is drawn at once
// and disappears when the operation ends.

#include <string>

#include "ui/core/window.h"

namespace shell {

class MessageWindow : public ui::Window {
 public:
  // Sized n + 2 by 3 for a text of n characters, centred on `owner`'s extent.
  MessageWindow(const ui::Rect& ownerExtent, std::string text);
  void Draw() override;
  const std::string& Text() const { return text_; }

  // The bounds for a text of `length` characters on an owner extent.
  static ui::Rect BoundsFor(const ui::Rect& ownerExtent, int length);

 private:
  std::string text_;
};

}  // namespace shell
