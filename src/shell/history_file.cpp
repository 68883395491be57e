#include "shell/history_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "store/text.h"

namespace shell {
namespace {

struct ListLetter {
  uint8_t list;
  char letter;
};
constexpr ListLetter kLists[] = {{1, 'C'}, {2, 'M'}, {3, 'H'}};

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

}  // namespace

int LoadHistory(const std::string& path, ui::HistoryStore& store) {
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) return errno == ENOENT ? 0 : errno;
  std::string line;
  auto flush = [&] {
    // A CR before the LF belongs to the line end; a file of LF lines reads too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      for (const auto& l : kLists)
        if (line[0] == l.letter) store.Add(l.list, std::string_view(line).substr(1));
    }
    line.clear();
  };
  int c;
  while ((c = std::fgetc(file.get())) != EOF) {
    if (c == '\n') flush();
    else line += static_cast<char>(c);
  }
  if (std::ferror(file.get())) return errno ? errno : EIO;
  flush();
  return 0;
}

int SaveHistory(const std::string& path, const ui::HistoryStore& store) {
  FilePtr file(std::fopen(path.c_str(), "wb"));
  if (!file) return errno;
  for (const auto& l : kLists) {
    std::string previous;
    store.ForEachOldestFirst(l.list, [&](std::string_view entry) {
      std::string line = l.letter + std::string(entry);
      if (store::TrimRight(line) != store::TrimRight(previous)) {
        std::fputs(line.c_str(), file.get());
        std::fputs("\r\n", file.get());
      }
      previous = line;
    });
  }
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) return errno ? errno : EIO;
  return std::fclose(file.release()) == 0 ? 0 : errno;
}

}  // namespace shell
