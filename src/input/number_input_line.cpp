/*
 * Brings a picture and the keys typed against it to one decimal mark. The picture is rewritten
 * once, at construction, and each typed point just before the base class matches it, so both sides
 * meet on the same character.
 */
#include "input/number_input_line.h"

namespace input {

std::string NumberPicture(std::string_view picture, char mark) {
  std::string out;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    // A pair such as ";#" is copied whole, so the escaped character keeps its literal meaning; a
    // lone ";" at the end is copied as it is.
    if (c == ';' && i + 1 < picture.size()) {
      out += c;
      out += picture[++i];
    } else if (c == '.' && mark != '.') {
      // The picture's own characters (the comma separates alternatives) are
      // escaped to stand for themselves.
      if (std::string_view("!#&*,?@[]{}").find(mark) != std::string_view::npos) out += ';';
      // With "," as the mark, "#.#" becomes "#;,#".
      out += mark;
    } else {
      out += c;
    }
  }
  return out;
}

NumberInputLine::NumberInputLine(const ui::Rect& bounds, int maxLen, std::string_view picture,
                                 char mark)
    : PictureInputLine(bounds, maxLen, NumberPicture(picture, mark)), mark_(mark) {}

void NumberInputLine::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvKeyDown && ev.key.key == ui::Key::Char && ev.key.ch == '.' &&
      (ev.key.mods & (ui::kAlt | ui::kCtrl)) == 0)
    ev.key.ch = static_cast<uint8_t>(mark_);
  PictureInputLine::HandleEvent(ev);
}

}  // namespace input
