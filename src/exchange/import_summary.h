#pragma once
// The sentence that ends an import, said once for both kinds of file: how
// many recipes were added and which were passed over as already in the
// book. The two commands have always punctuated it their own way, and the
// brewer knows each by it:
//   kNamesAfterColon  "2 recipes added; 1 skipped as already in the book: Bock."
//   kNamesInBrackets  "2 recipes added, 1 skipped as already in the book (Bock)."
// At most kNamesTold names are listed, then "and N more".

#include <cstddef>
#include <string>
#include <vector>

namespace exchange {

inline constexpr size_t kNamesTold = 3;

enum class SkippedNames { kAfterColon, kInBrackets };

std::string AddedAndSkippedText(size_t added, const std::vector<std::string>& skipped,
                                SkippedNames form);

// "A, B, C and 2 more": the first kNamesTold names, then how many others.
std::string SomeNames(const std::vector<std::string>& names);

// "1 recipe", "2 recipes".
std::string RecipeCount(size_t n);

}  // namespace exchange
