#pragma once
// How a picture line edits its text: the keystroke rule and the validity rule,
// on the framework's editing model alone, so the view that owns the model only
// has to route keys here and report what came of them.

#include <cstdint>
#include <string_view>

#include "input/picture.h"
#include "ui/controls/input_line.h"

namespace input {

enum class TypingOutcome : uint8_t {
  kLineFull,  // nothing done: the input line's own handling gets the key
  kAccepted,  // the text (with the matcher's changes) now holds the key
  kRefused,   // the text stayed as it was; the caller beeps
};

// Types the printable character `ch` (32-255) into `edit` under `picture`:
// in overwrite mode the character after the cursor is dropped, otherwise a
// selection is; the character goes in at the cursor and the result is matched
// against the picture, never growing past the line's maximum length. Accepted
// or refused, the cursor moves to where matching stopped (the end of the text
// after an accepted key), the selection is cleared and the first visible
// position follows the cursor in a field of `width` cells.
TypingOutcome TypePictureKey(ui::InputLineEdit& edit, uint8_t ch, std::string_view picture,
                             int width);

// Matches the text itself against `picture` (so it may be completed or
// upper-cased) and puts the cursor where matching stopped. The text fills the
// picture when the result is kComplete.
PictureMatch CheckPictureText(ui::InputLineEdit& edit, std::string_view picture);

}  // namespace input
