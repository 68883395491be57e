// What Pack leaves on disk, byte for byte: the packed table and memo file
// of a book are the ones this program has always written for it, however
// the copy is cut into reads and writes; a disk that fills at any write of
// the copy refuses the pack and leaves the old files as they were.
//
// The expected files and figures were written by the packer that copied a
// memo text 512 bytes at a time; they are the format's reference, not this
// code's output.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/memo_file.h"
#include "support/memory_file_system.h"
#include "support/recording_file_system.h"

namespace engine_test {
namespace {

constexpr size_t kBlock = 512;
constexpr size_t kHeaderLength = 32 * 10 + 1;
constexpr size_t kRecordLength = 112;

std::string FixturePath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "packed_book" / name)
      .string();
}

// A recipe record pointing at memo block text `memo` (already 10 wide).
Bytes RecipeRecord(bool deleted, int id, const std::string& name, const std::string& memo) {
  char record[256];
  std::snprintf(record, sizeof record, "%c%5d%-50s%-15s%4.1f%2d%-15s%5.3f%5.3f%10s",
                deleted ? '*' : ' ', id, name.c_str(), "Ale", 5.0, 3, "All grain", 1.048, 1.012,
                memo.c_str());
  return Bytes(record, kRecordLength);
}

std::string Block(uint64_t block) {
  char text[24];
  std::snprintf(text, sizeof text, "%10llu", static_cast<unsigned long long>(block));
  return text;
}

// A memo file built text by text, each starting at a block boundary.
struct MemoBuilder {
  Bytes bytes = Bytes(kBlock, '\0');
  // Adds `text` (its end marker included when it has one) and gives its block.
  uint64_t Add(const Bytes& text) {
    bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, '\0');
    const uint64_t block = bytes.size() / kBlock;
    bytes += text;
    return block;
  }
  Bytes Finish() {
    const uint32_t next = static_cast<uint32_t>((bytes.size() + kBlock - 1) / kBlock);
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(next >> (8 * i));
    return bytes;
  }
};

// Lines of `length` bytes in all, each of up to 60 letters then CR LF.
Bytes Lines(size_t length, char letter) {
  Bytes text;
  while (text.size() < length) {
    const size_t line = std::min<size_t>(60, length - text.size());
    text += Bytes(line, letter);
    if (text.size() + 2 <= length) text += "\r\n";
  }
  text.resize(length);
  return text;
}

class PackOutputTest : public EngineTest {
 protected:
  // Writes the table (header from CreateDbf, on the fixed clock) and memo file.
  void WriteBook(const std::vector<Bytes>& records, const Bytes& memo) {
    ASSERT_EQ(engine_->CreateDbf(Path("ZYMORCP.DBF"), RecipeSchema()), 0);
    Bytes table = ReadFile(Path("ZYMORCP.DBF")).substr(0, kHeaderLength);
    for (const Bytes& record : records) table += record;
    table += '\x1a';
    const uint32_t count = static_cast<uint32_t>(records.size());
    for (int i = 0; i < 4; ++i)
      table[4 + static_cast<size_t>(i)] = static_cast<char>(count >> (8 * i));
    WriteFile(Path("ZYMORCP.DBF"), table);
    WriteFile(Path("ZYMORCP.DBT"), memo);
  }

  // The small book: deleted recipes among kept ones, short and long texts,
  // texts out of the records' order, one text ending on the last byte of its
  // block and one whose end marker starts the next block, records with no
  // memo text, and a last text that ends the file off a block boundary.
  void WriteSmallBook() {
    MemoBuilder memo;
    const uint64_t tenth = memo.Add("Pitch at 64 F.\r\n\x1a");
    const uint64_t first = memo.Add("Mash at 152 F.\r\nBoil one hour.\r\n\x1a");
    const uint64_t gone = memo.Add(Lines(1300, 'g') + "\r\n\x1a");
    const uint64_t longText = memo.Add(Lines(1100, 'l') + "\r\n\x1a");
    const uint64_t fills = memo.Add(Lines(kBlock - 3, 'f') + "\r\n\x1a");
    const uint64_t spills = memo.Add(Lines(kBlock - 2, 's') + "\r\n\x1a");
    const uint64_t goneToo = memo.Add("Deleted with its recipe.\r\n\x1a");
    const uint64_t soft = memo.Add("Soft\x8d\nline end and a lone \x8d letter.\r\n\x1a");
    const uint64_t last = memo.Add("Dry hop five days.\r\n\x1a");
    std::vector<Bytes> records{
        RecipeRecord(false, 1, "Pale Ale", Block(first)),
        RecipeRecord(true, 2, "Gone Porter", Block(gone)),
        RecipeRecord(false, 3, "Long Stout", Block(longText)),
        RecipeRecord(false, 4, "Block Filler", Block(fills)),
        RecipeRecord(false, 5, "Block Spiller", Block(spills)),
        RecipeRecord(true, 6, "Gone Bock", Block(goneToo)),
        RecipeRecord(false, 7, "No Text", ""),
        RecipeRecord(false, 8, "Zero Text", "0"),
        RecipeRecord(false, 9, "Soft Ends", Block(soft)),
        RecipeRecord(false, 10, "Early Text", Block(tenth)),
        RecipeRecord(false, 11, "Last Text", Block(last)),
    };
    WriteBook(records, memo.Finish());
  }

  // A larger book, the same on every machine: texts of up to 6,000 bytes,
  // the first half of the records in the memo file's order and the second
  // shuffled, a tenth deleted; a text of 1.5 MiB; two records sharing a
  // text, one pointing into the middle of a text, one past the file's end,
  // one with letters in its number; the last text without an end marker,
  // running to the end of the file.
  void WriteLargeBook() {
    std::mt19937 random(1992);
    MemoBuilder memo;
    std::vector<uint64_t> blocks;
    const int texts = 2000;
    for (int i = 0; i < texts; ++i) {
      Bytes text;
      if (i == texts / 2) {
        text = Lines(size_t{3} << 19, 'H');
      } else {
        const size_t length = 1 + random() % 6000;
        for (size_t k = 0; k < length; ++k) {
          const uint32_t draw = random() % 64;
          text += draw == 0   ? '\r'
                  : draw == 1 ? '\n'
                  : draw == 2 ? '\x8d'
                              : static_cast<char>(' ' + draw);
        }
      }
      if (i == 7) text = Lines(kBlock - 1, 'e');
      if (i == 8) text = Lines(kBlock, 'n');
      blocks.push_back(memo.Add(text + "\x1a"));
    }
    std::vector<int> order(texts);
    for (int i = 0; i < texts; ++i) order[static_cast<size_t>(i)] = i;
    const int half = texts / 2;
    for (int i = texts - 1; i > half; --i) {
      const int j = half + static_cast<int>(random() % static_cast<uint32_t>(i - half + 1));
      std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
    std::vector<Bytes> records;
    int id = 0;
    for (int i : order) {
      ++id;
      records.push_back(RecipeRecord(random() % 10 == 0, id, "Recipe " + std::to_string(id),
                                     Block(blocks[static_cast<size_t>(i)])));
    }
    records.push_back(RecipeRecord(false, ++id, "Shares a text", Block(blocks[3])));
    records.push_back(RecipeRecord(false, ++id, "Shares it too", Block(blocks[3])));
    records.push_back(RecipeRecord(false, ++id, "Inside a text", Block(blocks[texts / 2] + 5)));
    records.push_back(RecipeRecord(false, ++id, "Past the end", Block(99999999)));
    records.push_back(RecipeRecord(false, ++id, "Letters", "     12ab"));
    records.push_back(
        RecipeRecord(false, ++id, "Runs to the end", Block(memo.Add(Lines(3000, 'r')))));
    WriteBook(records, memo.Finish());
  }

  // Texts of 2,500 bytes in the records' order, every fifth record
  // deleted: 3 MiB of memo file that the copy reads in a few runs and
  // writes in several pieces.
  void WriteBookInOrder() {
    MemoBuilder memo;
    std::vector<Bytes> records;
    for (int id = 1; id <= 1200; ++id)
      records.push_back(RecipeRecord(id % 5 == 0, id, "Recipe " + std::to_string(id),
                                     Block(memo.Add(Lines(2500, 'a' + id % 26) + "\x1a"))));
    WriteBook(records, memo.Finish());
  }

  Bytes Table() { return ReadFile(Path("ZYMORCP.DBF")); }
  Bytes Memo() { return ReadFile(Path("ZYMORCP.DBT")); }
};

// FNV-1a, 64 bits: a file's fingerprint that every machine computes alike.
uint64_t Fingerprint(const Bytes& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Figure(const Bytes& bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%zu bytes, %016llx", bytes.size(),
                static_cast<unsigned long long>(Fingerprint(bytes)));
  return text;
}

TEST_F(PackOutputTest, TheSmallBookPacksToTheReferenceFiles) {
  WriteSmallBook();
  OpenRecipes();
  ASSERT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  EXPECT_EQ(Table(), ReadFile(FixturePath("ZYMORCP.DBF")));
  EXPECT_EQ(Memo(), ReadFile(FixturePath("ZYMORCP.DBT")));
}

TEST_F(PackOutputTest, TheLargeBookPacksToTheReferenceFigures) {
  WriteLargeBook();
  OpenRecipes();
  ASSERT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  EXPECT_EQ(Figure(Table()), "202370 bytes, 5821c395ed47a98f");
  EXPECT_EQ(Figure(Memo()), "8945081 bytes, b1389a9abb164dbd");
}

// A disk that fills at the nth write and stays full: the pack is refused
// with the disk's error, the old files are as they were, no scratch file or
// marker is left, and the table is still in use; once there is room the same
// pack goes through to the same files.
TEST_F(PackOutputTest, ADiskFullAtAnyWriteRefusesThePackAndKeepsTheOldFiles) {
  for (bool large : {false, true}) {
    SCOPED_TRACE(large ? "large book" : "small book");
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (large)
      WriteLargeBook();
    else
      WriteSmallBook();
    const Bytes table = Table();
    const Bytes memo = Memo();
    engine_->SetHalting(false);
    for (int n = 1;; ++n) {
      SCOPED_TRACE("write " + std::to_string(n));
      OpenRecipes();
      const uint32_t count = engine_->RecCount();
      fs_.Fail(test_support::Op::kWrite, n, io::kErrDiskFull, true);
      const int rc = engine_->Pack();
      const std::string message = engine_->ErrorMessage();
      fs_.ClearFaults();
      if (rc == 0) break;
      EXPECT_EQ(rc, io::kErrDiskFull);
      EXPECT_TRUE(message == "Error packing " + Path("ZYMORCP.DBF") ||
                  message == "Unable to create temporary file for PackMemoFile")
          << message;
      EXPECT_EQ(Table(), table);
      EXPECT_EQ(Memo(), memo);
      for (const char* scratch : {"ZYMORCP.$$$", "ZYMORCP.DBF.tmp", "ZYMORCP.DBF.pack"})
        EXPECT_FALSE(std::filesystem::exists(Path(scratch))) << scratch;
      EXPECT_EQ(engine_->RecCount(), count);
      ASSERT_EQ(engine_->GO(count), 0) << engine_->ErrorMessage();
      ASSERT_EQ(engine_->CloseDatabases(), 0);
      ASSERT_LT(n, 100000) << "the pack never got through";
    }
    ASSERT_EQ(engine_->CloseDatabases(), 0);
    if (!large) {
      EXPECT_EQ(Table(), ReadFile(FixturePath("ZYMORCP.DBF")));
      EXPECT_EQ(Memo(), ReadFile(FixturePath("ZYMORCP.DBT")));
    } else {
      EXPECT_EQ(Figure(Table()), "202370 bytes, 5821c395ed47a98f");
      EXPECT_EQ(Figure(Memo()), "8945081 bytes, b1389a9abb164dbd");
    }
  }
}

// The free space is asked once for the memo file, not once a text: a second
// question fails, and the pack still goes through.
TEST_F(PackOutputTest, TheFreeSpaceIsAskedOnceATable) {
  WriteLargeBook();
  OpenRecipes();
  fs_.Fail(test_support::Op::kFreeSpace, 2, io::kErrDiskRead);
  EXPECT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
  fs_.ClearFaults();
}

// The power cut at every operation of a pack whose copy takes several
// writes, the unsynced changes faring several ways: the next USE finds the
// old table and memo file or the packed ones, never a mix.
TEST_F(PackOutputTest, APowerCutAnywhereInThePackLeavesTheOldFilesOrThePackedOnes) {
  WriteBookInOrder();
  const Bytes oldTable = Table();
  const Bytes oldMemo = Memo();
  using test_support::MemoryFileSystem;
  // The book committed, through `fs`, so that a power cut keeps it.
  auto fill = [&](io::FileSystem& fs) {
    for (const auto& [name, bytes] :
         {std::pair{"/data/ZYMORCP.DBF", &oldTable}, std::pair{"/data/ZYMORCP.DBT", &oldMemo}}) {
      std::unique_ptr<io::File> file;
      ASSERT_EQ(fs.Open(name, io::OpenMode::kCreate, &file), 0);
      ASSERT_EQ(file->Write(0, bytes->data(), bytes->size()), 0);
      ASSERT_EQ(file->Sync(), 0);
    }
    ASSERT_EQ(fs.SyncDir("/data"), 0);
  };
  // Pack with a fault from the nth operation on: nothing reaches the disk.
  auto pack = [&](io::FileSystem& fs) {
    store::Engine engine(fs, clock_, store::DateSettings{});
    engine.SetHalting(false);
    Recipe recipe;
    if (int rc = engine.USE("/data/ZYMORCP", RecipeSchema(), recipe)) return rc;
    int rc = engine.Pack();
    EXPECT_EQ(engine.CloseDatabases(), 0);
    return rc;
  };
  Bytes packedTable;
  Bytes packedMemo;
  {
    MemoryFileSystem memory;
    fill(memory);
    ASSERT_EQ(pack(memory), 0);
    packedTable = memory.Bytes("/data/ZYMORCP.DBF");
    packedMemo = memory.Bytes("/data/ZYMORCP.DBT");
  }
  int points = 0;
  for (int n = 1;; ++n) {
    MemoryFileSystem memory;
    FaultFileSystem fs(memory);
    fill(fs);
    fs.Fail(test_support::Op::kAny, n, io::kErrDiskWrite, true);
    if (pack(fs) == 0) break;
    ++points;
    fs.ClearFaults();
    for (const FaultFileSystem::Fates& fates :
         FaultFileSystem::Reorderings(fs.PendingChanges(), 4, static_cast<uint64_t>(n))) {
      MemoryFileSystem disk;
      fs.CrashInto(FaultFileSystem::Decide(fates), disk);
      store::Engine engine(disk, clock_, store::DateSettings{});
      engine.SetHalting(false);
      Recipe recipe;
      ASSERT_EQ(engine.USE("/data/ZYMORCP", RecipeSchema(), recipe), 0)
          << "cut at " << n << ": " << engine.ErrorMessage();
      ASSERT_EQ(engine.CloseDatabases(), 0);
      const Bytes table = disk.Bytes("/data/ZYMORCP.DBF");
      const Bytes memo = disk.Bytes("/data/ZYMORCP.DBT");
      const bool old = table == oldTable && memo == oldMemo;
      const bool packed = table == packedTable && memo == packedMemo;
      EXPECT_TRUE(old || packed) << "cut at " << n;
    }
  }
  EXPECT_GT(points, 0);
}

// The memo copy of a book whose texts follow their records goes through
// large pieces: the reads double up to a MiB along the run, and the packed
// file goes out a MiB at a time (plus block 0 and the header's next free
// block), not a block at a time.
TEST_F(PackOutputTest, TheMemoCopyReadsAndWritesInLargePieces) {
  WriteBookInOrder();
  const uint64_t old = Memo().size();
  test_support::RecordingFileSystem recording(fs_);
  {
    store::Engine engine(recording, clock_, store::DateSettings{});
    Recipe recipe;
    ASSERT_EQ(engine.USE(Path("ZYMORCP"), RecipeSchema(), recipe), 0);
    recording.Clear();
    ASSERT_EQ(engine.Pack(), 0) << engine.ErrorMessage();
  }
  const uint64_t packed = Memo().size();
  size_t writes = 0;
  for (const std::string& change : recording.Changes())
    if (change.rfind("write " + Path("ZYMORCP.$$$") + " ", 0) == 0) ++writes;
  size_t reads = 0;
  for (const auto& read : recording.Reads())
    if (read.path == Path("ZYMORCP.DBT")) ++reads;
  EXPECT_LE(writes, packed / store::kPackWriteBytes + 3);
  // Eight reads take the run from 8 KiB to 1 MiB.
  EXPECT_LE(reads, old / store::kPackReadBytes + 9);
}

}  // namespace
}  // namespace engine_test
