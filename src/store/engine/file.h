#pragma once
// The engine's file interface is the program's one (io/file.h): every byte
// the engine reads or writes goes through an io::FileSystem, named here as
// store::FileSystem, so tests can substitute one that fails the Nth
// operation or forgets unsynced writes. Every call returns 0 or an engine
// error number (errors.h).

#include "io/file.h"

namespace store {

using io::File;
using io::FileSystem;
using io::OpenMode;
using io::PosixFileSystem;

}  // namespace store
