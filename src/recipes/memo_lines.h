#pragma once
// The lines of a stored memo text, as the recipe window and the reports show
// them: every line the memo reader yields but the empty one it ends with.

#include <cstdint>
#include <string>
#include <vector>

#include "store/engine/engine.h"

namespace recipes {

// Reads the memo whose block number is in `memoField` (a member of a work
// area's record buffer, as Engine::AssignMemo takes it). No memo or a memo
// that cannot be read gives no lines; the engine reports the failure.
std::vector<std::string> StoredLines(store::Engine& engine, const int32_t& memoField);

}  // namespace recipes
