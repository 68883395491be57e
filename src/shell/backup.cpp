#include "shell/backup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "io/errors.h"
#include "store/engine/durable_file.h"

namespace shell {
namespace {

constexpr size_t kBlock = 512;
// tar reads records of 20 blocks; an archive padded to a whole one ends
// cleanly for every reader.
constexpr size_t kRecord = 20 * kBlock;
constexpr size_t kCopyChunk = size_t{1} << 20;

constexpr const char* kFixedFiles[] = {
    "ZYMORCP.DBF", "ZYMORCP.DBT", "ZYMOLOG.DBF", "ZYMOLOG.DBT", "ZYMOHOP.DBF",
    "RCPID.IND",   "RCPNAM.IND",  "LOGID.IND",   "RCPLID.IND",  "HOPLID.IND",
    "INDEX.JNL",   "ZYMOLOG.UND", "ZYMOHST.DAT",
};
constexpr int kMostRescueFiles = 99;

// An octal number in `width - 1` digits, zeros in front, and a NUL, as
// ustar writes its numeric fields (sizes up to 8 GiB in 11 digits).
void PutOctal(char* field, size_t width, uint64_t value) {
  for (size_t i = width - 1; i-- > 0;) {
    field[i] = static_cast<char>('0' + (value & 7));
    value >>= 3;
  }
  field[width - 1] = '\0';
}

std::array<char, kBlock> Header(const std::string& name, uint64_t size, std::time_t modified) {
  std::array<char, kBlock> h{};
  std::memcpy(h.data(), name.data(), std::min<size_t>(name.size(), 100));
  PutOctal(&h[100], 8, 0600);  // mode: the brewer's own, as ZYMO makes its files
  PutOctal(&h[108], 8, 0);     // uid
  PutOctal(&h[116], 8, 0);     // gid
  PutOctal(&h[124], 12, size);
  PutOctal(&h[136], 12, static_cast<uint64_t>(std::max<std::time_t>(modified, 0)));
  h[156] = '0';  // a regular file
  std::memcpy(&h[257], "ustar", 6);
  std::memcpy(&h[263], "00", 2);
  PutOctal(&h[329], 8, 0);  // devmajor
  PutOctal(&h[337], 8, 0);  // devminor
  // The checksum counts its own field as eight blanks.
  std::memset(&h[148], ' ', 8);
  unsigned sum = 0;
  for (char c : h) sum += static_cast<unsigned char>(c);
  PutOctal(&h[148], 7, sum);  // six digits and a NUL
  h[155] = ' ';
  return h;
}

class ArchiveWriter {
 public:
  explicit ArchiveWriter(io::File& out) : out_(out) {}

  int Write(const void* data, size_t size) {
    if (int rc = out_.Write(offset_, data, size)) return rc;
    offset_ += size;
    return 0;
  }
  int PadTo(size_t multiple) {
    static const std::array<char, kRecord> kZeros{};
    size_t pad = (multiple - offset_ % multiple) % multiple;
    return pad == 0 ? 0 : Write(kZeros.data(), pad);
  }

 private:
  io::File& out_;
  uint64_t offset_ = 0;
};

// One member: its header and its bytes as long as the file is now. A
// failure to read names the book's file in `*failedFile`; one to write
// leaves it at the archive.
int AddFile(io::FileSystem& fs, const std::string& path, const std::string& name,
            std::time_t modified, ArchiveWriter& archive, std::vector<char>& buffer,
            uint64_t* bytes, std::string* failedFile) {
  auto readFailed = [&](int rc) {
    *failedFile = path;
    return rc;
  };
  std::unique_ptr<io::File> in;
  if (int rc = fs.Open(path, io::OpenMode::kReadOnly, &in)) return readFailed(rc);
  uint64_t size = 0;
  if (int rc = in->Size(&size)) return readFailed(rc);
  std::array<char, kBlock> header = Header(name, size, modified);
  if (int rc = archive.Write(header.data(), header.size())) return rc;
  for (uint64_t done = 0; done < size;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), size - done));
    size_t got = 0;
    if (int rc = in->Read(done, buffer.data(), want, &got)) return readFailed(rc);
    // A file that shrank under the copy would leave the member short of the
    // size its header gives: the archive would be unreadable after it.
    if (got != want) return readFailed(io::kErrDiskRead);
    if (int rc = archive.Write(buffer.data(), got)) return rc;
    done += got;
  }
  *bytes += size;
  return archive.PadTo(kBlock);
}

}  // namespace

std::vector<std::string> BookFiles(io::FileSystem& fs, const std::string& dataDir) {
  std::vector<std::string> names;
  for (const char* name : kFixedFiles)
    if (fs.Exists(dataDir + name)) names.emplace_back(name);
  for (int n = 1; n <= kMostRescueFiles; ++n) {
    for (const char* ext : {".TXT", ".LOG"}) {
      char name[16];
      std::snprintf(name, sizeof name, "RESCUE%02d%s", n, ext);
      if (fs.Exists(dataDir + name)) names.emplace_back(name);
    }
  }
  return names;
}

int WriteBackup(io::FileSystem& fs, const std::string& dataDir, const std::string& target,
                std::time_t modified, BackupResult* result, std::string* failedFile) {
  *result = BackupResult{};
  if (!fs.Exists(dataDir + kFixedFiles[0])) {
    *failedFile = dataDir + kFixedFiles[0];
    return io::kErrFileNotFound;
  }
  const std::string scratch = store::ScratchFileName(target);
  std::unique_ptr<io::File> out;
  *failedFile = target;
  if (int rc = fs.Open(scratch, io::OpenMode::kCreate, &out)) return rc;

  auto fail = [&](int rc) {
    out.reset();
    // The failure is what the brewer hears; a scratch archive that stays is
    // the program's own name, written over by the next backup.
    (void)fs.Remove(scratch);
    *result = BackupResult{};
    return rc;
  };
  ArchiveWriter archive(*out);
  std::vector<char> buffer(kCopyChunk);
  for (const std::string& name : BookFiles(fs, dataDir)) {
    if (int rc = AddFile(fs, dataDir + name, name, modified, archive, buffer, &result->bytes,
                         failedFile))
      return fail(rc);
    result->files.push_back(name);
  }
  // The end: two empty blocks, then up to a whole record.
  static const std::array<char, 2 * kBlock> kEnd{};
  if (int rc = archive.Write(kEnd.data(), kEnd.size())) return fail(rc);
  if (int rc = archive.PadTo(kRecord)) return fail(rc);
  if (int rc = out->Sync()) return fail(rc);
  out.reset();
  if (int rc = store::SwitchIn(fs, scratch, target)) {
    (void)fs.Remove(scratch);  // as in `fail`
    *result = BackupResult{};
    return rc;
  }
  failedFile->clear();
  return 0;
}

int BackupCommand(io::FileSystem& fs, const std::string& dataDir, const std::string& target,
                  const base::DateClock& clock, std::FILE* out, std::FILE* err) {
  const std::string where = dataDir.empty() ? std::string("./") : dataDir;
  BackupResult result;
  std::string failed;
  int rc = WriteBackup(fs, dataDir, target, base::MomentOf(clock.Now()), &result, &failed);
  if (rc == io::kErrFileNotFound && failed == dataDir + kFixedFiles[0]) {
    std::fprintf(err, "zymo: %s holds no recipe book (no %s): nothing was backed up\n",
                 where.c_str(), kFixedFiles[0]);
    return 1;
  }
  if (rc != 0) {
    if (failed == target)
      std::fprintf(err, "zymo: the backup %s cannot be written: %s\n", target.c_str(),
                   io::ErrorText(rc));
    else
      std::fprintf(err, "zymo: %s cannot be read for the backup: %s; %s was not written\n",
                   failed.c_str(), io::ErrorText(rc), target.c_str());
    return 1;
  }
  std::fprintf(out, "Backed up the book in %s to %s: %zu files, %llu bytes.\n", where.c_str(),
               target.c_str(), result.files.size(), static_cast<unsigned long long>(result.bytes));
  return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace shell
