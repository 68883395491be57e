#pragma once
// NumberInputLine: a picture line for a number, shown and typed with the
// decimal mark of the country (the engine's: "," for the date forms 3 to 6,
// else "."). Every literal point of the picture stands for that mark, and a
// typed point is taken as the mark too, so a brewer used to points is never
// refused. The text therefore only ever holds the mark (store::TypedNumber
// reads it back).

#include <string>
#include <string_view>

#include "input/picture_input_line.h"

namespace input {

// The picture with each literal "." as `mark` (escaped with ";" where the
// mark is one of the picture's special characters, as "," is).
std::string NumberPicture(std::string_view picture, char mark);

class NumberInputLine : public PictureInputLine {
 public:
  NumberInputLine(const ui::Rect& bounds, int maxLen, std::string_view picture, char mark);

  char Mark() const { return mark_; }
  // A typed "." becomes the mark; then the picture line's handling.
  void HandleEvent(ui::Event& ev) override;

 private:
  char mark_;
};

// The gravity pictures: digits, then the point and digits, so 1.050, the
// 0.998 of a dry cider and a mistyped 2.000 are all typed as they are
// written; whether the figure is a gravity is the dialog's check.
inline constexpr const char* kGravityPicture = "[ ]*#[.*#]";

}  // namespace input
