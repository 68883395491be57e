#pragma once
// Moved to ui/screen/; this name goes once every include says so.
#include "ui/screen/screen_buffer.h"
