// The upkeep of the tables around their ordinary use: what a start makes
// again before it opens them, and the program's Pack command.

#include <memory>

#include "store/engine/memo_file.h"
#include "store/engine/table_file.h"
#include "store/log_save.h"
#include "store/tables.h"

namespace store {

namespace {

// The first bytes of `path` (fewer when the file is shorter); false when
// there is no such file or it cannot be read.
bool ReadStart(io::FileSystem& fs, const std::string& path, size_t count, std::string* bytes,
               uint64_t* size) {
  std::unique_ptr<io::File> file;
  if (fs.Open(path, io::OpenMode::kReadOnly, &file) != 0 || file->Size(size) != 0) return false;
  bytes->assign(count, '\0');
  size_t got = 0;
  if (file->Read(0, bytes->data(), count, &got) != 0) return false;
  bytes->resize(got);
  return true;
}

}  // namespace

bool Tables::PrepareTable(const std::string& name, const Schema& schema) {
  const std::string path = dataDir_ + name;
  const std::string memoPath = path.substr(0, path.size() - 3) + "DBT";
  bool memo = false;
  for (const BoundField& field : schema.Fields()) memo = memo || field.descriptor.type == 'M';
  if (!fs_.Exists(path)) return true;
  // What a creation cut short by an older version leaves: a file shorter
  // than the header this schema gives the table (0 bytes, or cut inside
  // the header). It can hold no record, so it is made again; a longer one
  // is USE's to open or refuse, records and all.
  const size_t headerLength =
      static_cast<size_t>(kDescriptorSize) * (schema.Fields().size() + 1) + 1;
  std::string start;
  uint64_t size = 0;
  if (!ReadStart(fs_, path, 8, &start, &size)) return false;  // USE tells why
  if (size < headerLength) {
    notes_.push_back(name +
                     " was left unfinished by an earlier start, before it held any record, "
                     "and has been made again, empty.");
    return true;
  }
  if (!memo) return false;
  // A table without records whose memo file is missing or shorter than its
  // header block: no text can be lost, and without it no text could be
  // stored. With records, the table's texts were in it: left to fail.
  std::string memoStart;
  uint64_t memoSize = 0;
  const bool memoThere = ReadStart(fs_, memoPath, 0, &memoStart, &memoSize);
  if (memoThere && memoSize >= kMemoBlockSize) return false;
  const auto byte = [&start](size_t i) {
    return static_cast<uint32_t>(static_cast<uint8_t>(start[i]));
  };
  const uint32_t records = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
  if (records != 0) return false;
  if (MemoFile::Create(fs_, memoPath) == 0)
    notes_.push_back(name.substr(0, name.size() - 3) +
                     "DBT was left unfinished by an earlier start, before it held any text, "
                     "and has been made again, empty.");
  return false;
}

int Tables::PackTables(const Engine::PackProgress& progress, bool* stopped, std::string* message) {
  *stopped = false;
  bool undone = false;
  if (int rc = SettleLogSave(*this, &undone, message)) return rc;
  HaltingOff quiet(engine_);
  uint32_t total = 0;
  for (int area : {kRecipeArea, kLogArea, kHopArea}) {
    engine_.Select(area);
    total += engine_.RecCount();
  }
  uint32_t before = 0;  // the records of the tables already packed
  for (int area : {kRecipeArea, kLogArea, kHopArea}) {
    engine_.Select(area);
    const uint32_t count = engine_.RecCount();
    auto step = [&](uint32_t done, uint32_t) {
      return !progress || progress(before + done, total);
    };
    if (int rc = engine_.Pack(step, stopped); rc != 0) {
      *message = engine_.ErrorMessage();
      return rc;
    }
    if (*stopped) return 0;
    before += count;
  }
  return 0;
}

}  // namespace store
