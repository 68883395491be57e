/*
 * Both functions run the matcher on a copy of the line's text and then store the outcome in the
 * editing model. Typing stores the copy only when the matcher accepts it, while the validity check
 * stores any change the matcher made.
 */
#include "input/picture_typing.h"

#include <string>

namespace input {

TypingOutcome TypePictureKey(ui::InputLineEdit& edit, uint8_t ch, std::string_view picture,
                             int width) {
  std::string s = edit.Text();
  int cursor = edit.CurPos();
  // Overwrite mode ignores a selection, and at the end of the text it drops nothing, so the key is
  // appended.
  if (edit.Overwrite()) {
    if (cursor < static_cast<int>(s.size())) s.erase(static_cast<size_t>(cursor), 1);
  } else if (edit.HasSelection()) {
    s.erase(static_cast<size_t>(edit.SelStart()),
            static_cast<size_t>(edit.SelEnd() - edit.SelStart()));
    cursor = edit.SelStart();
  }
  const size_t maxLength = static_cast<size_t>(edit.MaxLen());
  // Tested after the removal, so a full line can still replace a character or a selection. The
  // model is untouched up to here.
  if (s.size() >= maxLength) return TypingOutcome::kLineFull;

  s.insert(static_cast<size_t>(cursor), 1, static_cast<char>(ch));
  const PictureMatch m = MatchPicture(s, picture, maxLength);
  const bool accepted = m.result != MatchResult::kRejected;
  if (accepted) edit.SetText(s);
  edit.SetSelection(0, 0);
  // Counts filled-in literals too: typing 2 after "1" under "##/##" gives "12/" and cursor 3.
  edit.SetCurPos(static_cast<int>(m.consumed));
  edit.ScrollToCursor(width);
  return accepted ? TypingOutcome::kAccepted : TypingOutcome::kRefused;
}

PictureMatch CheckPictureText(ui::InputLineEdit& edit, std::string_view picture) {
  std::string s = edit.Text();
  const PictureMatch m = MatchPicture(s, picture, static_cast<size_t>(edit.MaxLen()));
  // Holds for a rejected text as well: "ab1" under "&&&" is stored as "AB1" with the cursor at 2.
  if (s != edit.Text()) edit.SetText(s);
  edit.SetCurPos(static_cast<int>(m.consumed));
  return m;
}

}  // namespace input
