#pragma once
// The lines of a stored memo text, as the recipe window and the reports show
// them: every line the memo reader yields but the empty one it ends with (a
// line stored in pieces comes whole: MemoStream joins them).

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

// Why a stored text could not be read, to follow "... cannot be read: ":
// for a block number past the end of the memo file (what a memo file cut
// short or a damaged record leaves) "its memo block lies past the end of
// ZYMORCP.DBT." with `memoFile` named; otherwise the engine's error number,
// text and message (write_failure.h).
std::string MemoReadProblem(int number, const std::string& message, const std::string& memoFile);

// The lines of a stored text for a printed report, read with halting off:
// a text that cannot be read gives one line saying why, "(This text cannot
// be read: ...)" (MemoReadProblem), so the page never passes it over in
// silence and the report goes on. A line longer than a stored line comes
// as the pieces the memo stores it in (store::MemoLinePieces).
std::vector<std::string> ReportLines(store::Engine& engine, const int32_t& memoField,
                                     const std::string& memoFile);

// A CR-separated text as the memo stores it: each line as the pieces
// store::MemoLinePieces cuts it into (one for a line of at most 253
// characters), the line feeds and 0x1A the memo stream drops left out.
// Gives the first line (counted from 1) whose pieces would take the stored
// lines past `mostStoredLines`, 0 when the whole text fits; `*storedLines`,
// when given, gets how many stored lines the whole text takes.
size_t FirstLinePastMemo(std::string_view text, size_t mostStoredLines,
                         size_t* storedLines = nullptr);

}  // namespace recipes
