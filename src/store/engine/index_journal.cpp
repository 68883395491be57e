#include "store/engine/index_journal.h"

#include <cstdlib>

#include "io/errors.h"
#include "store/engine/durable_file.h"

namespace store {
namespace {

// A journal larger than this is not one of ours: read its start only.
constexpr uint64_t kMaxJournalRead = uint64_t{1} << 20;
// Indexes stay named for a whole run while the record images of every
// Replace pile up after them: past this size, with no image waiting, the
// journal is written again as the one line of what is pending, far below
// the size a start reads.
constexpr uint64_t kCompactAt = uint64_t{64} << 10;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

bool FromHex(const std::string& hex, std::string* bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    bytes->push_back(static_cast<char>(value));
  }
  return true;
}

std::string ToHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

bool Printable(const std::string& line) {
  for (unsigned char c : line)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

IndexJournal::IndexJournal(io::FileSystem& fs, std::string directory)
    : fs_(fs),
      directory_(std::move(directory)),
      path_(directory_.empty() ? std::string(kIndexJournalName)
                               : (directory_ == "/" ? "/" : directory_ + "/") + kIndexJournalName) {
}

IndexJournal::~IndexJournal() = default;

int IndexJournal::Load() {
  if (loaded_) return io::kOk;
  pending_.clear();
  redo_.clear();
  // The journal is the program's own file: a link at its name, dangling or
  // not, is refused by the open, and neither it nor its target is touched.
  if (fs_.Exists(path_) || fs_.IsLink(path_)) {
    std::unique_ptr<io::File> file;
    int rc = fs_.Open(path_, io::OpenMode::kReadWriteOwn, &file);
    if (rc != io::kOk) return rc;
    uint64_t size = 0;
    if ((rc = file->Size(&size)) != io::kOk) return rc;
    std::string bytes(static_cast<size_t>(size < kMaxJournalRead ? size : kMaxJournalRead), '\0');
    size_t got = 0;
    if ((rc = file->Read(0, bytes.data(), bytes.size(), &got)) != io::kOk) return rc;
    bytes.resize(got);
    // Only whole lines count: a line cut off by a power cut has no end.
    size_t pos = 0;
    for (size_t end; (end = bytes.find('\n', pos)) != std::string::npos; pos = end + 1) {
      const std::string line = bytes.substr(pos, end - pos);
      std::vector<std::string> words = Words(line);
      if (!Printable(line) || words.size() < 2) continue;
      if ((words[0] == "R" && words.size() == 4) || (words[0] == "D" && words.size() == 3)) {
        char* stop = nullptr;
        const uint64_t offset = std::strtoull(words[2].c_str(), &stop, 10);
        if (stop == nullptr || *stop != '\0') continue;
        if (words[0] == "D") {
          for (auto it = redo_.begin(); it != redo_.end(); ++it)
            if (it->file == words[1] && it->offset == offset) {
              redo_.erase(it);
              break;
            }
          continue;
        }
        std::string image;
        if (!FromHex(words[3], &image)) continue;
        redo_.push_back({words[1], offset, std::move(image)});
        continue;
      }
      if (words[0] != "B" && words[0] != "E") continue;
      for (size_t i = 1; i < words.size(); ++i) {
        if (words[0] == "B")
          pending_.insert(words[i]);
        else
          pending_.erase(words[i]);
      }
    }
    file_ = std::move(file);
    size_ = size;
  }
  loaded_ = true;
  return io::kOk;
}

std::string IndexJournal::FailureMessage(const std::string& usual) {
  if (!fs_.IsLink(path_)) return usual;
  return std::string(kIndexJournalName) + " in " + (directory_.empty() ? "." : directory_) +
         " is a symbolic link; ZYMO does not write through it. Remove it and start again.";
}

int IndexJournal::Pending(const std::string& indexPath, bool* pending) {
  *pending = false;
  if (int rc = Load()) return rc;
  *pending = pending_.contains(BaseNameOf(indexPath));
  return io::kOk;
}

int IndexJournal::Append(char kind, const std::vector<std::string>& names, bool commit) {
  std::string line(1, kind);
  for (const std::string& name : names) line += " " + name;
  line += '\n';
  bool created = false;
  if (!file_) {
    int rc = fs_.Open(path_, io::OpenMode::kCreate, &file_);
    if (rc != io::kOk) return rc;
    size_ = 0;
    created = true;
  }
  int rc = file_->Write(size_, line.data(), line.size());
  if (rc != io::kOk) return rc;
  size_ += line.size();
  if (!commit) return io::kOk;
  if ((rc = file_->Sync()) != io::kOk) return rc;
  return created ? fs_.SyncDir(directory_) : io::kOk;
}

int IndexJournal::Begin(const std::vector<std::string>& indexPaths) {
  if (indexPaths.empty()) return io::kOk;
  if (int rc = Load()) return rc;
  // An index named already stays named until it is committed and ended:
  // its later changes need no line and no commit of their own.
  std::vector<std::string> names;
  for (const std::string& path : indexPaths)
    if (!pending_.contains(BaseNameOf(path))) names.push_back(BaseNameOf(path));
  if (names.empty()) return io::kOk;
  // A journal with nothing pending starts over: an emptying lost to a power
  // cut can only leave lines of updates that finished, since this line is
  // committed before any node of its update is written.
  if (Idle() && file_ && size_ > 0) {
    if (int rc = file_->Truncate(0)) return rc;
    size_ = 0;
  }
  if (int rc = Append('B', names, true)) return rc;
  for (const std::string& name : names) pending_.insert(name);
  return io::kOk;
}

int IndexJournal::End(const std::vector<std::string>& indexPaths) {
  if (int rc = Load()) return rc;
  std::vector<std::string> names;
  for (const std::string& path : indexPaths)
    if (pending_.erase(BaseNameOf(path)) != 0) names.push_back(BaseNameOf(path));
  if (names.empty()) return io::kOk;
  if (Idle()) {
    size_ = 0;
    return file_->Truncate(0);
  }
  return Append('E', names, false);
}

int IndexJournal::Redo(const std::string& filePath, uint64_t offset, const std::string& bytes) {
  if (int rc = Load()) return rc;
  if (Idle() && file_ && size_ > 0) {
    if (int rc = file_->Truncate(0)) return rc;
    size_ = 0;
  }
  const std::string file = BaseNameOf(filePath);
  if (int rc = Append('R', {file, std::to_string(offset), ToHex(bytes)}, true)) return rc;
  redo_.push_back({file, offset, bytes});
  return io::kOk;
}

int IndexJournal::Done(const std::string& filePath, uint64_t offset) {
  if (int rc = Load()) return rc;
  const std::string file = BaseNameOf(filePath);
  for (auto it = redo_.begin(); it != redo_.end(); ++it) {
    if (it->file != file || it->offset != offset) continue;
    redo_.erase(it);
    if (Idle()) {
      size_ = 0;
      return file_->Truncate(0);
    }
    // The end mark first, so that a compaction that fails leaves a journal
    // in which no image is waiting either.
    int rc = Append('D', {file, std::to_string(offset)}, false);
    if (rc == io::kOk && redo_.empty() && size_ > kCompactAt) rc = Compact();
    return rc;
  }
  return io::kOk;
}

int IndexJournal::Compact() {
  std::string line = "B";
  for (const std::string& name : pending_) line += " " + name;
  line += '\n';
  // Whole or not at all: the name holds the old journal or the new one,
  // and both name every pending index.
  file_.reset();
  int rc = WriteWholeFile(fs_, path_, line.data(), line.size());
  if (rc == io::kOk) rc = fs_.Open(path_, io::OpenMode::kReadWriteOwn, &file_);
  if (rc == io::kOk) {
    size_ = line.size();
    return io::kOk;
  }
  // Read again from the file at the next call: what it names is the truth.
  file_.reset();
  loaded_ = false;
  return rc;
}

int IndexJournal::ApplyRedo(const std::string& filePath) {
  if (int rc = Load()) return rc;
  const std::string file = BaseNameOf(filePath);
  std::vector<Image> images;
  for (const Image& image : redo_)
    if (image.file == file) images.push_back(image);
  if (images.empty()) return io::kOk;
  std::unique_ptr<io::File> table;
  int rc = fs_.Open(filePath, io::OpenMode::kReadWrite, &table);
  for (size_t i = 0; rc == io::kOk && i < images.size(); ++i)
    rc = table->Write(images[i].offset, images[i].bytes.data(), images[i].bytes.size());
  if (rc == io::kOk) rc = table->Sync();
  if (rc != io::kOk) return rc;
  table.reset();
  for (const Image& image : images)
    if ((rc = Done(filePath, image.offset)) != io::kOk) return rc;
  // Committed, so that no image of this run's past is written again over a
  // later save.
  return file_ ? file_->Sync() : io::kOk;
}

int IndexJournal::Commit() {
  return file_ ? file_->Sync() : io::kOk;
}

int IndexJournal::Close() {
  if (!loaded_) return io::kOk;
  int rc = io::kOk;
  if (file_) {
    if (Idle()) {
      // Emptied and committed first: should the removal be lost, the file
      // that comes back names nothing.
      rc = file_->Truncate(0);
      if (rc == io::kOk) rc = file_->Sync();
      file_.reset();
      if (rc == io::kOk) rc = fs_.Remove(path_);
    } else {
      rc = file_->Sync();
      file_.reset();
    }
  }
  loaded_ = false;
  pending_.clear();
  redo_.clear();
  size_ = 0;
  return rc;
}

}  // namespace store
