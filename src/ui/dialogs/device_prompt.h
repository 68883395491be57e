#pragma once
// The device error prompt: when the printer or a disk does not answer, a long
// operation asks the user, on the bottom screen line, whether to try again.
//
//   while (!WriteReport(...))
//     if (DevicePrompt(program, "Printer not ready.") == DeviceAnswer::Cancel) break;
//
// The question is shown over the status line followed by "Retry" and
// "Cancel". R or Enter answers Retry, C or Esc answers Cancel (with or without
// Alt), and so does a left click on either word. Nothing else reaches the
// program meanwhile: the prompt reads the backend itself, so it may be called
// from deep inside a command handler, with or without dialogs open. The
// status line comes back when it returns. A backend that closes, or a stop
// signal (acted on through Program::SafePoint), answers Cancel.

#include <string_view>

namespace ui {

class Program;

enum class DeviceAnswer { Retry, Cancel };

DeviceAnswer DevicePrompt(Program& program, std::string_view question);

}  // namespace ui
