#include "recipes/memo_lines.h"

#include <algorithm>

#include "io/errors.h"
#include "recipes/write_failure.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"

namespace recipes {

namespace {

// The first failure is the one reported; none of the lines stay then.
int ReadLines(store::Engine& engine, const int32_t& memoField, std::vector<std::string>* lines) {
  lines->clear();
  store::MemoStream memo;
  int rc = engine.AssignMemo(memo, memoField);
  if (rc == 0) rc = memo.Reset();
  std::string line;
  if (rc == 0) rc = memo.ReadLine(&line);
  // The line read last, after which the memo is exhausted, is the empty one
  // the reader adds: it is not part of the text.
  while (rc == 0 && !memo.Eof()) {
    lines->push_back(line);
    rc = memo.ReadLine(&line);
  }
  if (memo.IsOpen()) memo.Close();
  if (rc != 0) lines->clear();
  return rc;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) text += '\r';
    text += line;
    first = false;
  }
  return text;
}

}  // namespace

std::vector<std::string> StoredLines(store::Engine& engine, const int32_t& memoField) {
  std::vector<std::string> lines;
  ReadLines(engine, memoField, &lines);
  return lines;
}

std::string StoredText(store::Engine& engine, const int32_t& memoField) {
  return Joined(StoredLines(engine, memoField));
}

std::vector<std::string> ReportLines(store::Engine& engine, const int32_t& memoField,
                                     const std::string& memoFile) {
  std::vector<std::string> lines;
  int rc = 0;
  {
    store::HaltingOff quiet(engine);
    rc = ReadLines(engine, memoField, &lines);
  }
  if (rc == 0) {
    // A page takes a line as the memo stores it: a line longer than a stored
    // line is printed as its pieces, one under the other, as it always was
    // when the brewer broke it by hand.
    std::vector<std::string> printed;
    printed.reserve(lines.size());
    for (const std::string& line : lines)
      for (std::string_view piece : store::MemoLinePieces(line)) printed.emplace_back(piece);
    return printed;
  }
  std::string problem = MemoReadProblem(rc, engine.ErrorMessage(), memoFile);
  std::replace(problem.begin(), problem.end(), '\n', ' ');
  return {"(This text cannot be read: " + problem + ")"};
}

std::string MemoReadProblem(int number, const std::string& message, const std::string& memoFile) {
  if (number == io::kErrInvalidMemoAddress)
    return "its memo block lies past the end of " + memoFile + ".";
  return WriteFailureText(number, message);
}

size_t FirstLinePastMemo(std::string_view text, size_t mostStoredLines, size_t* storedLines) {
  size_t stored = 0;
  size_t first = 0;
  std::string kept;
  size_t line = 1;
  for (size_t start = 0; start <= text.size(); ++line) {
    const size_t end = std::min(text.find('\r', start), text.size());
    kept.clear();
    for (char c : text.substr(start, end - start))
      if (c != '\n' && c != '\x1A') kept.push_back(c);
    stored += store::MemoLinePieces(kept).size();
    if (first == 0 && stored > mostStoredLines) first = line;
    start = end + 1;
  }
  if (storedLines) *storedLines = stored;
  return first;
}

}  // namespace recipes
