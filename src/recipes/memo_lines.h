#pragma once
// The lines of a stored memo text, as the recipe window and the reports show
// them: every line the memo reader yields but the empty one it ends with.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/engine/engine.h"

namespace recipes {

// Reads the memo whose block number is in `memoField` (a member of a work
// area's record buffer, as Engine::AssignMemo takes it). No memo or a memo
// that cannot be read gives no lines; the engine reports the failure.
std::vector<std::string> StoredLines(store::Engine& engine, const int32_t& memoField);

// The stored text as an editor holds it: the lines joined by carriage
// returns, none after the last. Writing it back line by line at each CR,
// the part after the last one included, stores the same lines again, so
// load and save are exact inverses (a text ending in a line break keeps
// exactly one).
std::string StoredText(store::Engine& engine, const int32_t& memoField);

// The same with halting off, for a text whose failure must not end the
// program (a damaged memo file, an I/O error): 0, or the engine's error
// number (its message in the engine) with `*text` empty.
int ReadStoredText(store::Engine& engine, const int32_t& memoField, std::string* text);

// Why a stored text could not be read, to follow "... cannot be read: ":
// for a block number past the end of the memo file (what a memo file cut
// short or a damaged record leaves) "its memo block lies past the end of
// ZYMORCP.DBT." with `memoFile` named; otherwise the engine's error number,
// text and message (write_failure.h).
std::string MemoReadProblem(int number, const std::string& message, const std::string& memoFile);

// The lines of a stored text for a printed report, read with halting off:
// a text that cannot be read gives one line saying why, "(This text cannot
// be read: ...)" (MemoReadProblem), so the page never passes it over in
// silence and the report goes on.
std::vector<std::string> ReportLines(store::Engine& engine, const int32_t& memoField,
                                     const std::string& memoFile);

// The longest line the memo reader gives back whole; a longer one would come
// back cut the next time the text is loaded.
inline constexpr size_t kMostMemoLineLength = 253;

// The first line (counted from 1) of a CR-separated text that is longer than
// kMostMemoLineLength, with its length; 0 when every line fits.
size_t FirstLineTooLongForMemo(std::string_view text, size_t* length);

}  // namespace recipes
