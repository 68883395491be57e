#pragma once
// The menu bar and the status line of the program: their texts, hot letters,
// key captions, commands and help contexts.

#include <vector>

#include "ui/core/menu.h"
#include "ui/core/status_line.h"

namespace shell {

ui::Menu MainMenu();
std::vector<ui::StatusDef> MainStatusLine();

}  // namespace shell
