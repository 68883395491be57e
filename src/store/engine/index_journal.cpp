#include "store/engine/index_journal.h"

#include "store/engine/durable_file.h"
#include "store/engine/errors.h"

namespace store {
namespace {

// A journal larger than this is not one of ours: read its start only.
constexpr uint64_t kMaxJournalRead = uint64_t{1} << 20;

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

bool Printable(const std::string& line) {
  for (unsigned char c : line)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

IndexJournal::IndexJournal(FileSystem& fs, std::string directory)
    : fs_(fs),
      directory_(std::move(directory)),
      path_(directory_.empty() ? std::string(kIndexJournalName)
                               : (directory_ == "/" ? "/" : directory_ + "/") + kIndexJournalName) {
}

IndexJournal::~IndexJournal() = default;

int IndexJournal::Load() {
  if (loaded_) return kOk;
  pending_.clear();
  if (fs_.Exists(path_)) {
    std::unique_ptr<File> file;
    int rc = fs_.Open(path_, OpenMode::kReadWrite, &file);
    if (rc != kOk) return rc;
    uint64_t size = 0;
    if ((rc = file->Size(&size)) != kOk) return rc;
    std::string bytes(static_cast<size_t>(size < kMaxJournalRead ? size : kMaxJournalRead), '\0');
    size_t got = 0;
    if ((rc = file->Read(0, bytes.data(), bytes.size(), &got)) != kOk) return rc;
    bytes.resize(got);
    // Only whole lines count: a line cut off by a power cut has no end.
    size_t pos = 0;
    for (size_t end; (end = bytes.find('\n', pos)) != std::string::npos; pos = end + 1) {
      const std::string line = bytes.substr(pos, end - pos);
      std::vector<std::string> words = Words(line);
      if (!Printable(line) || words.size() < 2 || (words[0] != "B" && words[0] != "E")) continue;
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
  return kOk;
}

int IndexJournal::Pending(const std::string& indexPath, bool* pending) {
  *pending = false;
  if (int rc = Load()) return rc;
  *pending = pending_.count(BaseNameOf(indexPath)) != 0;
  return kOk;
}

int IndexJournal::Append(char kind, const std::vector<std::string>& names, bool commit) {
  std::string line(1, kind);
  for (const std::string& name : names) line += " " + name;
  line += '\n';
  bool created = false;
  if (!file_) {
    int rc = fs_.Open(path_, OpenMode::kCreate, &file_);
    if (rc != kOk) return rc;
    size_ = 0;
    created = true;
  }
  int rc = file_->Write(size_, line.data(), line.size());
  if (rc != kOk) return rc;
  size_ += line.size();
  if (!commit) return kOk;
  if ((rc = file_->Sync()) != kOk) return rc;
  return created ? fs_.SyncDir(directory_) : kOk;
}

int IndexJournal::Begin(const std::vector<std::string>& indexPaths) {
  if (indexPaths.empty()) return kOk;
  if (int rc = Load()) return rc;
  std::vector<std::string> names;
  for (const std::string& path : indexPaths) names.push_back(BaseNameOf(path));
  // A journal with nothing pending starts over: an emptying lost to a power
  // cut can only leave lines of updates that finished, since this line is
  // committed before any node of its update is written.
  if (pending_.empty() && file_ && size_ > 0) {
    if (int rc = file_->Truncate(0)) return rc;
    size_ = 0;
  }
  if (int rc = Append('B', names, true)) return rc;
  for (const std::string& name : names) pending_.insert(name);
  return kOk;
}

int IndexJournal::End(const std::vector<std::string>& indexPaths) {
  if (int rc = Load()) return rc;
  std::vector<std::string> names;
  for (const std::string& path : indexPaths)
    if (pending_.erase(BaseNameOf(path)) != 0) names.push_back(BaseNameOf(path));
  if (names.empty()) return kOk;
  if (pending_.empty()) {
    size_ = 0;
    return file_->Truncate(0);
  }
  return Append('E', names, false);
}

int IndexJournal::Close() {
  if (!loaded_) return kOk;
  int rc = kOk;
  if (file_) {
    if (pending_.empty()) {
      // Emptied and committed first: should the removal be lost, the file
      // that comes back names nothing.
      rc = file_->Truncate(0);
      if (rc == kOk) rc = file_->Sync();
      file_.reset();
      if (rc == kOk) rc = fs_.Remove(path_);
    } else {
      rc = file_->Sync();
      file_.reset();
    }
  }
  loaded_ = false;
  pending_.clear();
  size_ = 0;
  return rc;
}

}  // namespace store
