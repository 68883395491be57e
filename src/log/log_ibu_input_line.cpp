/*
 * Turns a right button press into the hop worksheet command; a line without an owner consumes the
 * click and sends nothing.
 */
#include "log/log_ibu_input_line.h"

#include "recipes/commands.h"
#include "ui/core/group.h"

namespace logbook {

void LogIbuInputLine::HandleEvent(ui::Event& ev) {
  if (ev.what == ui::kEvMouseDown && (ev.mouse.buttons & ui::kButtonRight) != 0) {
    ClearEvent(ev);
    if (Owner()) ui::Message(Owner(), ui::kEvCommand, recipes::CmdHopWorksheet, this);
    return;
  }
  input::PictureInputLine::HandleEvent(ev);
}

}  // namespace logbook
