#pragma once
// Static text: a block of text word-wrapped to its view's width. A line
// break ('\n', or '\r' with or without a following '\n') starts a new
// paragraph; a paragraph whose first character is 3 (Ctrl+C) is centred,
// every one of its wrapped rows on its own. Blanks where a row is broken are
// dropped, so a wrapped row never starts or ends with them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/view.h"

namespace ui {

constexpr char kCentreMark = '\x03';

// The rows `text` takes in a field `width` cells wide, centring blanks
// included; a word longer than the width is split across rows.
std::vector<std::string> WrapText(std::string_view text, int width);

// The view: draws WrapText(GetText()) row by row in the dialog's static-text
// colour; rows past its height are not shown. It takes no events.
class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  // The text shown; derived views may compute it.
  virtual std::string GetText() const { return text_; }
  void SetText(std::string text);

  void Draw() override;
  Palette GetPalette() const override;

 private:
  std::string text_;
};

inline constexpr std::array<uint8_t, 1> kStaticTextPalette{kDcStaticText};

}  // namespace ui
