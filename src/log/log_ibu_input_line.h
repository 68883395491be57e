#pragma once
// LogIbuInputLine: the Hop IBUs field of the log entry window. A press of
// the right mouse button on it opens the hop IBU worksheet: the command is
// sent to the window that owns the line and the click is consumed. All else
// is the picture line's own handling.

#include "input/picture_input_line.h"

namespace logbook {

class LogIbuInputLine : public input::PictureInputLine {
 public:
  using input::PictureInputLine::PictureInputLine;

  void HandleEvent(ui::Event& ev) override;
};

}  // namespace logbook
