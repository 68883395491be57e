/*
 * Compares index files byte for byte with images assembled by hand from header and node blocks,
 * after building, changing and reopening an index. The fixture holds the path and the recurring
 * steps: build, close and reopen, walk in key order, find. Node changes reach the file before the
 * header does, so tests that compare a full image after a change reopen the index first. Other
 * tests write damaged files and expect a given error code and message. The last two check name
 * parsing and key transforms without any file.
 */
#include "store/engine/index_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "io/errors.h"
#include "support/scratch_dir.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

// GoogleTest creates a new fixture object for each test. The tests keep the index in a local
// pointer, so it is destroyed before fs_, the file system it was opened with.
class IndexFileTest : public ::testing::Test {
 protected:
  // An empty root would turn path_ into "/T.IND", directly under the file system root; a fatal
  // failure here keeps the test body from running.
  void SetUp() override { ASSERT_FALSE(scratch_.Root().empty()); }

  // Reads by path and not through the IndexFile, so it shows what has reached the file, not what
  // an open index still holds in memory.
  Bytes FileBytes() const {
    const std::string bytes = test_support::ReadFile(path_);
    return Bytes(bytes.begin(), bytes.end());
  }
  void WriteBytes(const Bytes& bytes) const {
    test_support::WriteFile(path_, std::string(bytes.begin(), bytes.end()));
  }

  // Builds over keys given in record order (record i + 1 has keys[i]).
  std::unique_ptr<IndexFile> Build(const std::vector<std::string>& keys, int keyLength) {
    std::vector<IndexEntry> entries;
    for (size_t i = 0; i < keys.size(); ++i)
      entries.push_back({keys[i], static_cast<uint32_t>(i + 1)});
    std::unique_ptr<IndexFile> index;
    std::string message;
    // An ASSERT macro does not compile in a function that returns a value, so a failed build is
    // only recorded here and the caller may get a null pointer.
    EXPECT_EQ(IndexFile::Create(fs_, path_, keyLength, entries, &index, &message), io::kOk)
        << message;
    return index;
  }

  // Takes over the old index and closes it before opening the file again, because closing is what
  // writes the header. With nullptr it opens the file just as it lies on disk, which lets a test
  // look at an index that was dropped without Close.
  std::unique_ptr<IndexFile> Reopen(std::unique_ptr<IndexFile> index) {
    if (index) {
      EXPECT_EQ(index->Close(), io::kOk);
    }
    std::unique_ptr<IndexFile> opened;
    std::string message;
    EXPECT_EQ(IndexFile::Open(fs_, path_, &opened, &message), io::kOk) << message;
    return opened;
  }

  // Records in key order, walked with First/Next.
  static std::vector<uint32_t> Walk(IndexFile& index) {
    std::vector<uint32_t> records;
    uint32_t node = 0;
    EXPECT_EQ(index.First(&node), io::kOk);
    // The limit ends the walk if damaged links form a cycle. It also cuts off a sound index with
    // more than 100000 entries, so larger tests must check by other means.
    while (node != 0 && records.size() < 100000) {
      uint32_t record = 0;
      EXPECT_EQ(index.RecordOf(node, &record), io::kOk);
      records.push_back(record);
      EXPECT_EQ(index.Next(node, &node), io::kOk);
    }
    return records;
  }

  // Returns 0 when no key matches. That cannot be confused with a hit, since the records in these
  // tests count from 1.
  static uint32_t FindRecord(IndexFile& index, const std::string& key) {
    uint32_t node = 0;
    EXPECT_EQ(index.Find(key, &node), io::kOk);
    uint32_t record = 0;
    if (node != 0) {
      EXPECT_EQ(index.RecordOf(node, &record), io::kOk);
    }
    return record;
  }

  io::PosixFileSystem fs_;
  test_support::ScratchDir scratch_{"zymo-index"};
  std::string dir_ = scratch_.Root().string();
  std::string path_ = dir_ + "/T.IND";
};

// Stores the lowest byte first: 0x01020304 becomes 04 03 02 01. The index is unchecked, so the
// caller must leave four bytes from at onwards.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One node as the file holds it.
Bytes NodeBytes(uint32_t record, uint32_t own, uint32_t right, uint32_t left, uint32_t parent,
                const std::string& key, int keyLength) {
  // Five 32-bit numbers and the length byte take 21 bytes, then comes the key. Key bytes not given
  // stay zero: an empty key with keyLength 5 yields a length byte of 5 and five zero bytes.
  Bytes b(keyLength + 21, 0);
  Put32(b, 0, record);
  Put32(b, 4, own);
  Put32(b, 8, right);
  Put32(b, 12, left);
  Put32(b, 16, parent);
  b[20] = static_cast<uint8_t>(keyLength);
  for (size_t i = 0; i < key.size(); ++i) b[21 + i] = static_cast<uint8_t>(key[i]);
  return b;
}

// The header fills one node-sized block, so node k starts at k * (keyLength + 21). Here first and
// last are record numbers, not node numbers: for the keys G to A below, first is 7 although 'A'
// sits in node 4.
Bytes HeaderBytes(uint32_t first, uint32_t last, uint32_t count, int keyLength) {
  Bytes b(keyLength + 21, 0);
  b[0] = 0x31;
  b[1] = 0x54;
  Put32(b, 2, first);
  Put32(b, 6, last);
  b[10] = static_cast<uint8_t>(keyLength);
  Put32(b, 13, count);
  return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// An index without entries still has a node 1, with record 0 and a zeroed key. The first append
// fills that block instead of adding one, so the file stays at two blocks of 26 bytes.
TEST_F(IndexFileTest, EmptyBuildIsHeaderAndPlaceholderThenFirstAppendFillsNodeOne) {
  auto index = Build({}, 5);
  EXPECT_EQ(FileBytes(), Concat({HeaderBytes(0, 0, 0, 5), NodeBytes(0, 1, 0, 0, 0, "", 5)}));
  EXPECT_TRUE(Walk(*index).empty());
  EXPECT_EQ(FindRecord(*index, "    0"), 0u);

  ASSERT_EQ(index->Append("    0", 1), io::kOk);
  index = Reopen(std::move(index));
  EXPECT_EQ(FileBytes(), Concat({HeaderBytes(1, 1, 1, 5), NodeBytes(1, 1, 0, 0, 0, "    0", 5)}));
}

// The middle key 'B' becomes node 1, 'A' its left child as node 2 and 'C' its right child as node
// 3. The header names record 2 as first and record 3 as last.
TEST_F(IndexFileTest, ThreeRecordBuildBAC) {
  auto index = Build({"B", "A", "C"}, 1);
  EXPECT_EQ(FileBytes(),
            Concat({HeaderBytes(2, 3, 3, 1), NodeBytes(1, 1, 3, 2, 0, "B", 1),
                    NodeBytes(2, 2, 0, 0, 1, "A", 1), NodeBytes(3, 3, 0, 0, 1, "C", 1)}));
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(IndexFileTest, BuildNumbersNodesInRecursionOrderLeftFirst) {
  // Sorted A..G: root D, left subtree B (A, C), right subtree F (E, G); the
  // counter hands out 2, 3 at the root, then 4, 5 under B, then 6, 7 under F.
  auto index = Build({"G", "F", "E", "D", "C", "B", "A"}, 1);
  Bytes expected = Concat({HeaderBytes(7, 1, 7, 1), NodeBytes(4, 1, 3, 2, 0, "D", 1),
                           NodeBytes(6, 2, 5, 4, 1, "B", 1), NodeBytes(2, 3, 7, 6, 1, "F", 1),
                           NodeBytes(7, 4, 0, 0, 2, "A", 1), NodeBytes(5, 5, 0, 0, 2, "C", 1),
                           NodeBytes(3, 6, 0, 0, 3, "E", 1), NodeBytes(1, 7, 0, 0, 3, "G", 1)});
  EXPECT_EQ(FileBytes(), expected);
}

// A left subtree holds strictly smaller keys, so a subtree's root must be the first of its equal
// keys. Find can then return the earliest of them, here record 2.
TEST_F(IndexFileTest, EqualKeysGoRightAndFindTakesTheFirst) {
  auto index = Build({"A", "B", "B", "B"}, 1);
  // m = 2 is the first 'B': root, with 'A' left and the other 'B's right.
  EXPECT_EQ(FileBytes(), Concat({HeaderBytes(1, 4, 4, 1), NodeBytes(2, 1, 3, 2, 0, "B", 1),
                                 NodeBytes(1, 2, 0, 0, 1, "A", 1), NodeBytes(3, 3, 4, 0, 1, "B", 1),
                                 NodeBytes(4, 4, 0, 0, 3, "B", 1)}));
  EXPECT_EQ(FindRecord(*index, "B"), 2u);
  // Inserted equal keys come after the stored ones.
  ASSERT_EQ(index->Append("B", 5), io::kOk);
  ASSERT_EQ(index->Append("A", 6), io::kOk);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{1, 6, 2, 3, 4, 5}));
  EXPECT_EQ(index->LastRecord(), 5u);
  EXPECT_EQ(FindRecord(*index, "A"), 1u);
}

// With equal keys only to the right, 200000 of them form a single chain that deep, and one level
// of recursion per node could exhaust the stack. Walk is not used because it stops at 100000.
TEST_F(IndexFileTest, BuildOverManyEqualKeysNeedsNoDeepStack) {
  std::vector<std::string> keys(200000, "SAME");
  auto index = Build(keys, 4);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(FindRecord(*index, "SAME"), 1u);
  EXPECT_EQ(index->FirstRecord(), 1u);
  EXPECT_EQ(index->LastRecord(), 200000u);
}

// Each byte is complemented so that plain ascending order lists keys backwards: 'Z' 0x5A becomes
// 0xA5, 'M' 0x4D becomes 0xB2 and 'A' 0x41 becomes 0xBE, giving records 2, 3, 1. Search keys need
// the same transform.
TEST_F(IndexFileTest, DescendingKeysListInReverse) {
  IndexOptions descending = ParseIndexName("T DESCENDING");
  EXPECT_EQ(TransformKey(descending, "a"), "\x9E");
  auto index = Build(
      {TransformKey(descending, "A"), TransformKey(descending, "Z"), TransformKey(descending, "M")},
      1);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(FileBytes()[22 + 21], 0xB2);  // node 1 holds the median, 'M' complemented
  EXPECT_EQ(FindRecord(*index, TransformKey(descending, "Z")), 2u);
}

TEST_F(IndexFileTest, FindByPrefixPastTheKeyLengthAndEmpty) {
  auto index = Build({"SMITH JOHN", "BROWN ANN ", "SMITH ANNA", "SMYTHE    ", "ADAMS     "}, 10);
  struct Case {
    const char* key;
    uint32_t record;
  };
  // A short key matches the first stored key that begins with it: "SMITH" finds "SMITH ANNA",
  // record 3, before "SMITH JOHN". A longer one is cut to 10 bytes, so "ADAMS     X" still finds
  // record 5. The empty key finds nothing, although it is a prefix of every key.
  const Case cases[] = {
      {"SMITH", 3}, {"SMITH J", 1}, {"SMITH JOHN AND MORE", 1}, {"SM", 3},     {"SMY", 4},
      {"S", 3},     {"A", 5},       {"ADAMS     X", 5},         {"SMITHS", 0}, {"Z", 0},
      {"", 0},      {"AA", 0},      {"BROWN ANN ", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(FindRecord(*index, c.key), c.record) << c.key;
}

TEST_F(IndexFileTest, UnchangedKeyLeavesTheFileUntouched) {
  auto index = Build({"B", "A", "C"}, 1);
  Bytes before = FileBytes();
  ASSERT_EQ(index->Replace("A", "A", 2), io::kOk);
  ASSERT_EQ(index->Flush(), io::kOk);
  EXPECT_EQ(FileBytes(), before);
}

// Removing 'A' clears the left link of node 1 and frees node 2. 'D' then goes to the right of 'C'
// in that same node, so the file keeps its size and only links, entry and header change.
TEST_F(IndexFileTest, ChangedKeyReusesTheFreedNode) {
  auto index = Build({"B", "A", "C"}, 1);
  const size_t size = FileBytes().size();
  ASSERT_EQ(index->Replace("A", "D", 2), io::kOk);  // node 2 freed, then reused under C
  index = Reopen(std::move(index));
  EXPECT_EQ(FileBytes(),
            Concat({HeaderBytes(1, 2, 3, 1), NodeBytes(1, 1, 3, 0, 0, "B", 1),
                    NodeBytes(2, 2, 0, 0, 3, "D", 1), NodeBytes(3, 3, 2, 0, 1, "C", 1)}));
  EXPECT_EQ(FileBytes().size(), size);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{1, 3, 2}));
}

// The header has no field for the root, so the root has to stay in node 1. Removing its entry
// therefore moves another entry in and frees the node that one came from.
TEST_F(IndexFileTest, RemovingTheRootKeepsNodeOneAsRoot) {
  // Root with one child: the child's entry moves into node 1.
  auto index = Build({"A", "B"}, 1);  // node 1 'A' with right child 2 'B'
  ASSERT_EQ(index->Replace("A", "C", 1), io::kOk);
  index = Reopen(std::move(index));
  EXPECT_EQ(FileBytes(), Concat({HeaderBytes(2, 1, 2, 1), NodeBytes(2, 1, 2, 0, 0, "B", 1),
                                 NodeBytes(1, 2, 0, 0, 1, "C", 1)}));
  // Root with two children: the successor's entry moves into node 1.
  ASSERT_EQ(index->Append("A", 3), io::kOk);  // node 3 left of 'B'
  // The successor of 'B' is 'C' in node 2. Its entry moves to node 1, and the freed node 2 takes
  // 'Z'.
  ASSERT_EQ(index->Replace("B", "Z", 2), io::kOk);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{3, 1, 2}));
  std::string key;
  uint32_t record = 0;
  ASSERT_EQ(index->EntryOf(1, &record, &key), io::kOk);
  EXPECT_EQ(key, "C");
  EXPECT_EQ(record, 1u);
}

TEST_F(IndexFileTest, OneRecordReplaceRewritesNodeOne) {
  auto index = Build({"K"}, 1);
  ASSERT_EQ(index->Replace("K", "L", 1), io::kOk);
  index = Reopen(std::move(index));
  EXPECT_EQ(FileBytes(), Concat({HeaderBytes(1, 1, 1, 1), NodeBytes(1, 1, 0, 0, 0, "L", 1)}));
  // The placeholder node 1 is never handed out again as a fresh node.
  ASSERT_EQ(index->Append("M", 2), io::kOk);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{1, 2}));
  // Header, node 1 and the new node 2, at 22 bytes each.
  EXPECT_EQ(FileBytes().size(), 3u * 22);
}

// Both ends of the key order move here: 'A' to 'F' makes 'B' (record 4) first and record 2 last,
// then 'F' to '0' puts record 2 in front again and leaves 'E' (record 3) last.
TEST_F(IndexFileTest, FirstAndLastFollowRemovals) {
  auto index = Build({"C", "A", "E", "B", "D"}, 1);
  EXPECT_EQ(index->FirstRecord(), 2u);
  EXPECT_EQ(index->LastRecord(), 3u);
  ASSERT_EQ(index->Replace("A", "F", 2), io::kOk);
  EXPECT_EQ(index->FirstRecord(), 4u);
  EXPECT_EQ(index->LastRecord(), 2u);
  ASSERT_EQ(index->Replace("F", "0", 2), io::kOk);
  EXPECT_EQ(index->FirstRecord(), 2u);
  EXPECT_EQ(index->LastRecord(), 3u);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{2, 4, 1, 5, 3}));
}

// Replace needs key and record to match: 'A' is stored, but for record 2, so asking for record 3
// fails. Keys of the wrong length are refused as well, and the final walk shows that none of these
// calls changed the tree.
TEST_F(IndexFileTest, MissingStoredKeyIsReported) {
  auto index = Build({"B", "A", "C"}, 1);
  EXPECT_EQ(index->Replace("A", "D", 3), io::kErrInternal);
  EXPECT_EQ(index->ErrorMessage(), "Stored Key A not found. " + path_ + " [REPLACE]");
  EXPECT_EQ(index->Replace("X", "D", 2), io::kErrInternal);
  EXPECT_EQ(index->Insert("TOO LONG", 4), io::kErrInvalidSize);
  EXPECT_EQ(index->Append("", 4), io::kErrInvalidSize);
  EXPECT_EQ(index->Count(), 3u);
  // The old key is valid here, so the new key's length has to be checked before the old entry is
  // removed; otherwise record 2 would be lost.
  EXPECT_EQ(index->Replace("A", "TOO LONG", 2), io::kErrInvalidSize);
  EXPECT_EQ(index->ErrorMessage(),
            "Incorrect key length returned by user defined key maker.\r\nExpected Length= 1\r\n"
            "Key= [TOO LONG] " +
                path_);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(IndexFileTest, HeaderIsWrittenOnlyOnFlush) {
  auto index = Build({"B", "A", "C"}, 1);
  ASSERT_EQ(index->Append("D", 4), io::kOk);
  Bytes bytes = FileBytes();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 22), HeaderBytes(2, 3, 3, 1));
  ASSERT_EQ(index->Flush(), io::kOk);
  bytes = FileBytes();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 22), HeaderBytes(2, 4, 4, 1));
}

TEST_F(IndexFileTest, StoppingWithoutCloseLeavesACountThatLags) {
  auto index = Build({"B", "A", "C"}, 1);
  ASSERT_EQ(index->Append("D", 4), io::kOk);
  index.reset();  // no Close: the header stays as built
  index = Reopen(nullptr);
  EXPECT_EQ(index->Count(), 3u);  // the table has 4: the caller refuses and rebuilds
  // The header block counts too: one header and four nodes make 5, while the stale header still
  // gives 3 entries.
  EXPECT_EQ(index->NodesInFile(), 5u);
  index = Build({"B", "A", "C", "D"}, 1);
  index = Reopen(std::move(index));
  EXPECT_EQ(index->Count(), 4u);
  EXPECT_EQ(Walk(*index), (std::vector<uint32_t>{2, 1, 3, 4}));
}

TEST_F(IndexFileTest, OpenRefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    Bytes bytes;
    int error;
    std::string message;
  };
  Bytes good = Concat({HeaderBytes(2, 3, 3, 1), NodeBytes(1, 1, 3, 2, 0, "B", 1),
                       NodeBytes(2, 2, 0, 0, 1, "A", 1), NodeBytes(3, 3, 0, 0, 1, "C", 1)});
  Bytes badSignature = good;
  badSignature[1] = 'X';
  Bytes zeroLength = good;
  zeroLength[10] = 0;
  Bytes longKey = good;
  longKey[10] = 101;
  Bytes tooLong = good;
  tooLong[10] = 60;  // node size 81 > the 88-byte file / 2
  const std::string corrupt = "Index file corrupted. " + path_ + " (Invalid node size).";
  // Open refuses a file unless two blocks of the stated node size fit in it. A key length of 0
  // gives 21 bytes, which would fit into the 88, so the length needs a check of its own. On each
  // refusal the index pointer stays null.
  const Case cases[] = {
      {"empty", {}, io::kErrCorruptIndex, corrupt},
      {"short header", Bytes(good.begin(), good.begin() + 15), io::kErrCorruptIndex, corrupt},
      {"header only", Bytes(good.begin(), good.begin() + 22), io::kErrCorruptIndex, corrupt},
      {"key length 0", zeroLength, io::kErrCorruptIndex, corrupt},
      {"key length 101", longKey, io::kErrCorruptIndex, corrupt},
      {"node size past the file", tooLong, io::kErrCorruptIndex, corrupt},
      {"signature", badSignature, io::kErrIndexVersion, "Index file version mismatch: " + path_},
  };
  for (const Case& c : cases) {
    WriteBytes(c.bytes);
    std::unique_ptr<IndexFile> index;
    std::string message;
    EXPECT_EQ(IndexFile::Open(fs_, path_, &index, &message), c.error) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(index, nullptr) << c.name;
  }
  std::unique_ptr<IndexFile> index;
  std::string message;
  EXPECT_EQ(IndexFile::Open(fs_, dir_ + "/NONE.IND", &index, &message), io::kErrFileNotFound);
  EXPECT_EQ(message, "Unable to open index: " + dir_ + "/NONE.IND");
}

TEST_F(IndexFileTest, BrokenLinksEndInTheCorruptionError) {
  // The 'B','A','C' tree, node size 22, with one field changed per case.
  const Bytes good = Concat({HeaderBytes(2, 3, 3, 1), NodeBytes(1, 1, 3, 2, 0, "B", 1),
                             NodeBytes(2, 2, 0, 0, 1, "A", 1), NodeBytes(3, 3, 0, 0, 1, "C", 1)});
  constexpr size_t kNode1 = 22, kNode2 = 44, kNode3 = 66;
  constexpr size_t kOwn = 4, kRight = 8, kLeft = 12, kParent = 16, kLengthByte = 20;
  struct Case {
    const char* name;
    size_t offset;
    uint32_t value;
    // Selects a one-byte write. Put32 at the length byte of node 2 would also overwrite its key
    // and the first two bytes of node 3.
    bool byte;
  };
  const Case cases[] = {
      {"child out of range", kNode1 + kRight, 9, false},
      {"left cycle", kNode2 + kLeft, 2, false},
      {"cycle through the root", kNode2 + kLeft, 1, false},
      {"same child twice", kNode1 + kRight, 2, false},
      {"wrong own number", kNode2 + kOwn, 7, false},
      {"wrong key length byte", kNode2 + kLengthByte, 2, true},
      {"parent link", kNode2 + kParent, 3, false},
      {"child points to the header", kNode3 + kParent, 0, false},
      {"huge child number", kNode3 + kParent, 0xFFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    if (c.byte) {
      bytes[c.offset] = static_cast<uint8_t>(c.value);
    } else {
      Put32(bytes, c.offset, c.value);
    }
    WriteBytes(bytes);
    std::unique_ptr<IndexFile> index;
    std::string message;
    ASSERT_EQ(IndexFile::Open(fs_, path_, &index, &message), io::kOk) << c.name;
    // Some operation over the whole tree must meet the damage and say so.
    int worst = io::kOk;
    // Keeps the latest failure; a later success does not clear it.
    auto note = [&worst](int rc) {
      if (rc != io::kOk) worst = rc;
    };
    uint32_t node = 0;
    note(index->First(&node));
    note(index->Last(&node));
    // Starting from each node in both directions follows links that a walk from one end may not
    // reach once it has failed. Ten steps are more than three nodes need and still end a cycle.
    for (uint32_t start = 1; start <= 3; ++start) {
      uint32_t at = start;
      for (int steps = 0; steps < 10 && at != 0; ++steps) note(index->Next(at, &at));
      at = start;
      for (int steps = 0; steps < 10 && at != 0; ++steps) note(index->Prev(at, &at));
    }
    for (const char* key : {"A", "B", "C", "D", "0"}) note(index->Find(key, &node));
    note(index->Append("D", 4));
    // A link to node 0 (the header) is the broken-tree error, anything else
    // the corruption error.
    if (worst == io::kErrInternal) {
      EXPECT_EQ(index->ErrorMessage(), "Invalid Node Number (0) in index " + path_) << c.name;
    } else {
      EXPECT_EQ(worst, io::kErrCorruptIndex) << c.name;
      // Searching backwards from position 0 tests only the start of the message, so the reason in
      // the parentheses may differ from case to case.
      EXPECT_EQ(index->ErrorMessage().rfind("Index file corrupted. " + path_ + " (", 0), 0u)
          << c.name;
    }
  }
}

TEST(IndexName, OptionsAndExtension) {
  struct Case {
    const char* name;
    const char* path;
    bool descending, soundex, nocache;
  };
  // Known option words are taken off the end in either order and in upper or lower case, while an
  // unknown word stays in the name. ".IND" is added only if the last path part has no extension:
  // the dot in "/a.b/RCPID" belongs to a directory.
  const Case cases[] = {
      {"RCPID NOCACHE", "RCPID.IND", false, false, true},
      {"/data/RCPLID DESCENDING NOCACHE", "/data/RCPLID.IND", true, false, true},
      {"/data/HOPLID NOCACHE DESCENDING", "/data/HOPLID.IND", true, false, true},
      {"RCPNAM", "RCPNAM.IND", false, false, false},
      {"names.idx SOUNDEX", "names.idx", false, true, false},
      {"/my data/RCPID NOCACHE", "/my data/RCPID.IND", false, false, true},
      {"/a.b/RCPID", "/a.b/RCPID.IND", false, false, false},
      {"X descending", "X.IND", true, false, false},
      {"X OTHER", "X OTHER.IND", false, false, false},
  };
  for (const Case& c : cases) {
    IndexOptions options = ParseIndexName(c.name);
    EXPECT_EQ(options.path, c.path) << c.name;
    EXPECT_EQ(options.descending, c.descending) << c.name;
    EXPECT_EQ(options.soundex, c.soundex) << c.name;
    EXPECT_EQ(options.nocache, c.nocache) << c.name;
  }
}

TEST(IndexKey, SoundexAndDescending) {
  // The harder Soundex rules: in "Ashcraft" the 'h' does not separate 's' and 'c', so their shared
  // code 2 counts once; in "Pfister" the 'f' has the code of the leading 'P' and is dropped.
  // Leading non-letters are skipped and short codes are padded with zeros.
  const std::pair<const char*, const char*> cases[] = {
      {"Robert", "R163"},  {"Rupert", "R163"}, {"Ashcraft", "A261"}, {"Tymczak", "T522"},
      {"Pfister", "P236"}, {"Lee", "L000"},    {"", "0000"},         {"12 main", "M500"},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(SoundexKey(text), code) << text;
  // The explicit length is needed because the text starts with a zero byte, which would otherwise
  // end it.
  EXPECT_EQ(DescendingKey(std::string("\x00\xFF\x41", 3)), std::string("\xFF\x00\xBE", 3));
  IndexOptions soundex;
  soundex.soundex = true;
  soundex.descending = true;
  // With both options set, Soundex wins and the code is not complemented.
  EXPECT_EQ(TransformKey(soundex, "Robert"), "R163");
}

}  // namespace
}  // namespace store
