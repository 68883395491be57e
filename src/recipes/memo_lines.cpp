#include "recipes/memo_lines.h"

#include <algorithm>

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

std::string StoredText(store::Engine& engine, const int32_t& memoField) {
  std::string text;
  bool first = true;
  for (const std::string& line : StoredLines(engine, memoField)) {
    if (!first) text += '\r';
    text += line;
    first = false;
  }
  return text;
}

size_t FirstLineTooLongForMemo(std::string_view text, size_t* length) {
  size_t start = 0;
  for (size_t line = 1; start <= text.size(); ++line) {
    size_t end = std::min(text.find('\r', start), text.size());
    // A LF after the CR belongs to the line end.
    size_t from = start < text.size() && text[start] == '\n' && line > 1 ? start + 1 : start;
    if (end - from > kMostMemoLineLength) {
      if (length) *length = end - from;
      return line;
    }
    start = end + 1;
  }
  return 0;
}

}  // namespace recipes
