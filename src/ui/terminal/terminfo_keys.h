#pragma once
// Teaches the key decoder the sequences the terminal description lists for
// the keys the program uses, standard and extended names alike (kf13 is
// Shift+F1, kDC5 is Ctrl+Del ...), so that a terminal whose keys differ from
// the xterm forms still works. Needs the terminal set up (after newterm).

#include "ui/terminal/key_decoder.h"

namespace ui {

void LearnTerminfoKeys(KeyDecoder& decoder);

}  // namespace ui
