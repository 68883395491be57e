#include "shell/history_file.h"

#include <memory>
#include <string_view>

#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/text.h"
#include "ui/dialogs/file_dialog.h"

namespace shell {
namespace {

struct ListLetter {
  uint8_t list;
  char letter;
};
constexpr ListLetter kLists[] = {{1, 'C'}, {2, 'M'}, {3, 'H'}, {ui::kFileDialogPlaces, 'F'}};
constexpr std::string_view kSortByName = "SN";
constexpr std::string_view kSortByCategory = "SC";

void AddLine(std::string_view line, ui::HistoryStore& store, Remembered* remembered) {
  // A CR before the LF belongs to the line end; a file of LF lines reads too.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return;
  for (const auto& l : kLists)
    if (line[0] == l.letter) store.Add(l.list, line.substr(1));
  if (remembered && (line == kSortByName || line == kSortByCategory))
    remembered->sortByName = line == kSortByName;
}

// "DIR/ZYMOHST.DAT" -> "DIR/ZYMOHST.$$$", the engine's name for a file that
// is still being written.
std::string TemporaryName(const std::string& path) {
  // A dot counts only after the last slash: "data.d/hist" becomes "data.d/hist.$$$", not
  // "data.$$$".
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".$$$";
  return path.substr(0, dot) + ".$$$";
}

}  // namespace

int LoadHistory(io::FileSystem& files, const std::string& path, ui::HistoryStore& store,
                Remembered* remembered) {
  std::unique_ptr<io::File> file;
  if (int rc = files.Open(path, io::OpenMode::kReadOnly, &file))
    return rc == io::kErrFileNotFound ? 0 : rc;
  std::string line;
  char chunk[8192];
  uint64_t offset = 0;
  for (;;) {
    size_t got = 0;
    if (int rc = file->Read(offset, chunk, sizeof chunk, &got)) return rc;
    if (got == 0) break;
    offset += got;
    for (std::string_view rest(chunk, got); !rest.empty();) {
      size_t nl = rest.find('\n');
      line.append(rest.substr(0, nl));
      if (nl == std::string_view::npos) break;
      AddLine(line, store, remembered);
      line.clear();
      rest.remove_prefix(nl + 1);
    }
  }
  AddLine(line, store, remembered);
  return 0;
}

int SaveHistory(io::FileSystem& files, const std::string& path, const ui::HistoryStore& store,
                const Remembered& remembered) {
  std::string text;
  for (const auto& l : kLists) {
    std::string previous;
    store.ForEachOldestFirst(l.list, [&](std::string_view entry) {
      std::string line = l.letter + std::string(entry);
      if (store::TrimRight(line) != store::TrimRight(previous)) text += line + "\r\n";
      previous = line;
    });
  }
  if (remembered.sortByName) text += std::string(kSortByName) + "\r\n";
  const std::string temporary = TemporaryName(path);
  // The temporary name is the program's alone: a link left there is a
  // stale one, removed (never followed) so that the save can go on.
  // Should the link stay, the open below refuses it and says so.
  if (files.IsLink(temporary)) (void)files.Remove(temporary);
  std::unique_ptr<io::File> file;
  int rc = files.Open(temporary, io::OpenMode::kCreate, &file);
  if (rc != 0) return rc;
  rc = file->Write(0, text.data(), text.size());
  if (rc == 0) rc = file->Sync();
  file.reset();
  if (rc == 0) rc = files.Rename(temporary, path);
  if (rc != 0) {
    // The write's failure is the one to report; a temporary that stays is
    // written over by the next save.
    (void)files.Remove(temporary);
    return rc;
  }
  // The new name reaches the disk too: without it a power cut may bring
  // back the old history, or no file at all.
  return files.SyncDir(store::DirectoryOf(path));
}

}  // namespace shell
