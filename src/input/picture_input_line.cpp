/*
 * Splits events between the picture rules and the plain input line. Printable keys of a selected
 * line go to TypePictureKey and validation goes to CheckPictureText; both change the base class's
 * editing model directly, so Changed() follows each of them. Refusals are reported through the
 * virtual ReportError, which a subclass can replace.
 */
#include "input/picture_input_line.h"

#include "input/picture.h"
#include "input/picture_typing.h"
#include "ui/core/program.h"
#include "ui/dialogs/message_box.h"

namespace input {
namespace {

bool IsPrintableKey(const ui::KeyEvent& key) {
  return key.key == ui::Key::Char && (key.mods & (ui::kAlt | ui::kCtrl)) == 0 && key.ch >= 0x20;
}

}  // namespace

std::string PictureErrorText(std::string_view picture) {
  const std::string gap(22, ' ');
  return "Error in Formatted Input Line" + gap + std::string(picture) + gap +
         "(Using Paradox Picture Format)";
}

// The picture is copied, so the caller's string need only last for this call; NumberInputLine
// passes a temporary.
PictureInputLine::PictureInputLine(const ui::Rect& bounds, int maxLen, std::string_view picture)
    : ui::InputLine(bounds, maxLen), picture_(picture.substr(0, kMaxPictureLength)) {}

void PictureInputLine::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvKeyDown && GetState(ui::kSfSelected) && IsPrintableKey(ev.key)) {
    const TypingOutcome outcome = TypePictureKey(Edit(), ev.key.ch, picture_, Size().x);
    // A full line leaves the event uncleared for the base class. A refused key still needs
    // Changed(), because the cursor and the selection may have moved.
    if (outcome != TypingOutcome::kLineFull) {
      if (outcome == TypingOutcome::kRefused) ReportError(kRefusedKey);
      Changed();
      ClearEvent(ev);
      return;
    }
  }
  ui::InputLine::HandleEvent(ev);
}

bool PictureInputLine::Valid(ui::Command /*command*/) {
  const PictureMatch m = CheckPictureText(Edit(), picture_);
  if (m.result == MatchResult::kComplete) {
    Changed();
    return true;
  }
  ReportError(kIncompleteText);
  Select();
  // Taking the focus selects the whole text; the user goes on typing where
  // matching stopped instead.
  Edit().SetSelection(0, 0);
  // A count of matched characters is also the index just after them: 3 matched puts the cursor
  // before the fourth.
  Edit().SetCurPos(static_cast<int>(m.consumed));
  Changed();
  return false;
}

void PictureInputLine::ReportError(int kind) {
  if (kind == kRefusedKey) {
    // The PC's 220 Hz for 200 ms is the terminal bell here.
    if (ui::Program* program = GetProgram()) program->Beep();
  } else if (kind == kIncompleteText) {
    ui::MessageBox(*this, PictureErrorText(picture_), ui::kMfError | ui::kMfOKButton);
  }
}

}  // namespace input
