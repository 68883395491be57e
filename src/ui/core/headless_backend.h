#pragma once
// Moved to ui/screen/; this name goes once every include says so.
#include "ui/screen/headless_backend.h"
