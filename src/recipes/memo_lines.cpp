#include "recipes/memo_lines.h"

#include "store/engine/memo_stream.h"

namespace recipes {

std::vector<std::string> StoredLines(store::Engine& engine, const int32_t& memoField) {
  std::vector<std::string> lines;
  store::MemoStream memo;
  engine.AssignMemo(memo, memoField);
  memo.Reset();
  std::string line;
  memo.ReadLine(&line);
  // The line read last, after which the memo is exhausted, is the empty one
  // the reader adds: it is not part of the text.
  while (!memo.Eof()) {
    lines.push_back(line);
    memo.ReadLine(&line);
  }
  memo.Close();
  return lines;
}

}  // namespace recipes
