#pragma once
// The steps that let a whole new file take a name without a moment at which
// a kill, a power cut or a failed write leaves a half-written file there: the
// bytes go to a scratch file beside it, are committed, the scratch file is
// renamed over the name (one step: the old file or the new one, never
// neither) and the directory is committed so that the rename survives too.
//
// Every call returns 0 or an engine error number (errors.h). On failure the
// name still holds what it held before (the old file, or nothing) and the
// scratch file is removed when that is still possible; a scratch file that a
// kill leaves behind is harmless, never read, and overwritten next time.

#include <cstddef>
#include <string>

#include "io/file.h"

namespace store {

// "dir/NAME.EXT" -> "dir" ("" for a bare name, "/" for a file in the root):
// what SyncDir takes.
std::string DirectoryOf(const std::string& path);
// "dir/NAME.EXT" -> "NAME.EXT".
std::string BaseNameOf(const std::string& path);
// "dir/NAME.EXT" + "OTHER" -> "dir/OTHER".
std::string Beside(const std::string& path, const std::string& name);

// Where a new version of `path` is written before it takes the name.
std::string ScratchFileName(const std::string& path);

// Writes `size` bytes as the whole content of `path`: scratch file, commit,
// rename, directory commit. A symbolic link at `path` is replaced itself;
// nothing is written through it.
int WriteWholeFile(io::FileSystem& fs, const std::string& path, const void* data, size_t size);

// Where a whole new version of the brewer's file `path` (an index rebuilt)
// is written so that a symbolic link the brewer made there to keep the file
// elsewhere stays: the file the link ends at, when that is an existing
// regular file with the same extension (in any letter case); then the
// scratch file lies beside it and its directory is the one committed.
// Otherwise `path` itself: a dangling link, or one to a file of another
// kind, is replaced by the new file and nothing is written where it points.
std::string LinkedFile(io::FileSystem& fs, const std::string& path);

// The committed file `from` takes the name `to` (replacing it) and the
// directory is committed.
int SwitchIn(io::FileSystem& fs, const std::string& from, const std::string& to);

}  // namespace store
