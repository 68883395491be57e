#pragma once
// PictureInputLine: the framework's input line with a Paradox picture that
// every printable key is filtered against (see input/picture.h for the
// notation). The line upper-cases letters where the picture asks, turns a
// typed blank into the next fixed character, appends fixed characters as soon
// as they are due, and refuses at validation a text that does not fill the
// picture.
//
// Keys that are not characters (cursor movement, Backspace, Delete, Insert,
// Home, End) and the mouse are the input line's own and are not tested
// against the picture. Data: as the input line, a length byte and room for the
// maximum length.

#include <string>
#include <string_view>

#include "input/picture.h"
#include "ui/controls/input_line.h"

namespace input {

// What ReportError is asked to report.
enum PictureErrorKind : int {
  kRefusedKey = 1,      // a tone
  kIncompleteText = 2,  // the error box that shows the picture
};

// "Error in Formatted Input Line", the picture between 22 blanks on each side,
// "(Using Paradox Picture Format)": the text of the validity refusal.
std::string PictureErrorText(std::string_view picture);

class PictureInputLine : public ui::InputLine {
 public:
  // The picture is cut to kMaxPictureLength characters.
  PictureInputLine(const ui::Rect& bounds, int maxLen, std::string_view picture);

  const std::string& Picture() const { return picture_; }

  // Printable keys (32-255) while the line is selected go through the
  // picture: an accepted key leaves the cursor at the end of the text, a
  // refused one beeps and leaves the text as it was. A key that finds the
  // line full, and every other event, is the input line's own.
  void HandleEvent(ui::Event& ev) override;
  // Matches the text (completing or upper-casing it) and puts the cursor where
  // matching stopped. True when the text fills the picture; otherwise the
  // error box is shown, the line is selected and the answer is false. The
  // command is not looked at.
  bool Valid(ui::Command command) override;
  // kRefusedKey beeps, kIncompleteText shows the error box; other kinds do
  // nothing.
  virtual void ReportError(int kind);

 private:
  std::string picture_;
};

}  // namespace input
