#pragma once
// The engine's error numbers. The numbers and their texts are the program's
// one numbering (io/errors.h), named here as the engine's own so engine code
// reads store::kErrDiskWrite. Corruption of outside bytes (a damaged table,
// memo or index file) is always reported with one of the engine's own
// numbers (210 and up), never as undefined behaviour.

#include "io/errors.h"

namespace store {

using EngineError = io::ErrorNumber;
using enum io::ErrorNumber;
using io::ErrorText;

}  // namespace store
