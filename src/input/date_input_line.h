#pragma once
// DateInputLine: a picture line for one date, "##/##/####,N/A" in 10
// characters (the separator and field order of the engine's date form:
// "##.##.####,N/A" in Germany): the separators are filled in, the four digits of the year are
// typed, a capital N gives "N/A". A complete date that names no day of the
// calendar, or a year outside 1901-2099, is warned about once per distinct
// text; the warning never blocks: a date left unchanged after it stays and
// may be saved. Month, day and year are read in the date form of the engine's
// date texts, which must outlive the line.

#include <string>

#include "input/date_check.h"
#include "input/picture_input_line.h"
#include "store/engine/date_text.h"

namespace input {

class DateInputLine : public PictureInputLine {
 public:
  DateInputLine(const ui::Rect& bounds, const store::DateTexts& dates);
  ~DateInputLine() override = default;

  // The picture line's handling, then the date check for every event but an
  // empty one or the Cancel command: after each key, click, command and
  // broadcast that reaches the line (focus changes among them).
  void HandleEvent(ui::Event& ev) override;
  // True when the text passes or need not be checked ("N/A", incomplete, the
  // text checked last). Otherwise the text becomes LastChecked and, when it is
  // out of range, the line takes the focus, shows the warning, selects its
  // whole text (the next key replaces it) and answers false.
  bool CheckDate();
  // Except for Cancel and the first validation of a new window, a date that
  // fails CheckDate is refused with the warning once more; everything else is
  // the picture line's answer, so an incomplete date fails with the picture
  // message.
  bool Valid(ui::Command command) override;

  const std::string& LastChecked() const { return check_.LastChecked(); }

 protected:
  const store::DateTexts& Dates() const { return dates_; }
  void Warn();

 private:
  const store::DateTexts& dates_;
  DateCheck check_;
};

}  // namespace input
