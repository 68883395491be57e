// The index against a model (a std::multimap, which like the tree keeps equal
// keys in insertion order), plus damaged files: flipped bytes and failing I/O.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "io/errors.h"
#include "store/engine/index_file.h"
#include "support/fault_file_system.h"
#include "support/scratch_dir.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads the lowest byte first: 01 02 00 00 gives 513. The top byte is widened to unsigned before
// the shift, since a value of 0x80 or more would otherwise run into the sign bit of int.
uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Gives each test its own index path and raw access to the bytes there. path_ is made from dir_,
// so dir_ has to be declared first.
class TempIndex {
 public:
  const std::string& Path() const { return path_; }
  Bytes Read() const {
    const std::string bytes = test_support::ReadFile(path_);
    return Bytes(bytes.begin(), bytes.end());
  }
  void Write(const Bytes& bytes) const {
    test_support::WriteFile(path_, std::string(bytes.begin(), bytes.end()));
  }

 private:
  test_support::ScratchDir dir_{"zymo-model"};
  std::string path_ = dir_.Path("M.IND");
};

// Checks every tree rule on the raw bytes of a flushed index file and returns
// the records in key order (empty with a failure on a broken rule).
std::vector<uint32_t> CheckTreeRules(const Bytes& file) {
  std::vector<uint32_t> inOrder;
  const int keyLength = file.at(10);
  const size_t n = keyLength + 21;
  const uint32_t count = Get32(file, 13);
  // Counts the header as block 0, so valid node numbers run from 1 to nodes - 1.
  const size_t nodes = file.size() / n;
  auto key = [&](uint32_t k) {
    return std::string(file.begin() + k * n + 21, file.begin() + k * n + 21 + keyLength);
  };
  auto field = [&](uint32_t k, size_t at) { return Get32(file, k * n + at); };
  // An empty index still has its placeholder node 1, which must not be walked as an entry; only
  // the header's first and last are checked.
  if (count == 0) {
    EXPECT_EQ(Get32(file, 2), 0u);
    EXPECT_EQ(Get32(file, 6), 0u);
    return inOrder;
  }
  // Iterative in-order walk with key bounds; every node visited once.
  struct Frame {
    uint32_t node;
    std::string low, high;  // low <= key < high (empty high = none)
    // Tells whether high applies. The root and the nodes reached from it by right links alone have
    // no upper bound, and comparing with an empty string would reject every key.
    bool hasHigh;
    bool expanded;
  };
  std::vector<Frame> stack{{1, "", "", false, false}};
  std::set<uint32_t> seen;
  EXPECT_EQ(field(1, 16), 0u) << "root has a parent";
  while (!stack.empty()) {
    Frame frame = stack.back();
    stack.pop_back();
    uint32_t k = frame.node;
    if (k == 0 || k >= nodes) {
      ADD_FAILURE() << "node " << k << " outside the file";
      return {};
    }
    // A node is popped twice: first to check it and push its children, then to record it. This
    // test must come before the one on seen, or the second pop would count as a repeated node.
    if (frame.expanded) {
      inOrder.push_back(field(k, 0));
      continue;
    }
    if (!seen.insert(k).second) {
      ADD_FAILURE() << "node " << k << " reached twice";
      return {};
    }
    const std::string own = key(k);
    EXPECT_EQ(field(k, 4), k);
    EXPECT_EQ(file[k * n + 20], keyLength);
    EXPECT_GE(own, frame.low) << "node " << k;
    if (frame.hasHigh) {
      EXPECT_LT(own, frame.high) << "node " << k;
    }
    uint32_t right = field(k, 8), left = field(k, 12);
    if (right != 0) {
      EXPECT_EQ(field(right, 16), k);
      // Pushed right, node, left, so the stack gives them back as left, node, right. The right
      // child takes this key as an inclusive lower bound, where equal keys may go; the left child
      // takes it as an exclusive upper bound.
      stack.push_back({right, own, frame.high, frame.hasHigh, false});
    }
    stack.push_back({k, "", "", false, true});
    if (left != 0) {
      EXPECT_EQ(field(left, 16), k);
      stack.push_back({left, frame.low, own, true, false});
    }
  }
  // Catches entries that the header counts but no link reaches, and the reverse.
  EXPECT_EQ(inOrder.size(), count);
  if (!inOrder.empty()) {
    EXPECT_EQ(Get32(file, 2), inOrder.front()) << "first";
    EXPECT_EQ(Get32(file, 6), inOrder.back()) << "last";
  }
  return inOrder;
}

// Returns the records met before an error, with the code in *error. A sound index has fewer nodes
// than NodesInFile, which includes the header, so the step limit only cuts off walks caught in a
// cycle.
std::vector<uint32_t> Walk(IndexFile& index, int* error) {
  std::vector<uint32_t> records;
  uint32_t node = 0;
  *error = index.First(&node);
  for (uint32_t steps = 0; *error == io::kOk && node != 0 && steps <= index.NodesInFile();
       ++steps) {
    uint32_t record = 0;
    if ((*error = index.RecordOf(node, &record)) != io::kOk) break;
    records.push_back(record);
    *error = index.Next(node, &node);
  }
  return records;
}

// Puts the model into the same form as the walk results, so one comparison checks both which
// records are present and their order.
std::vector<uint32_t> ModelOrder(const std::multimap<std::string, uint32_t>& model) {
  std::vector<uint32_t> records;
  for (const auto& [key, record] : model) records.push_back(record);
  return records;
}

TEST(IndexModel, RandomAppendsReplacesAndFindsMatchAMultimap) {
  // The base seed differs on each run. The trace prints the seed of the failing round, and using
  // that number as seed repeats its keys and actions.
  const unsigned baseSeed = std::random_device{}();
  for (unsigned round = 0; round < 12; ++round) {
    const unsigned seed = baseSeed + round;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int keyLength = 1 + static_cast<int>(random() % 3);
    // A small alphabet, high and low bytes included, gives many equal keys
    // and shared prefixes, and tests unsigned comparison.
    const std::string alphabet = std::string("AB\xFF", 3) + std::string(1, '\0') + "a";
    auto randomKey = [&](size_t length) {
      std::string key;
      for (size_t i = 0; i < length; ++i) key.push_back(alphabet[random() % alphabet.size()]);
      return key;
    };

    TempIndex temp;
    io::PosixFileSystem fs;
    // May be empty, which covers a build without entries followed by appends.
    std::vector<std::string> keys(random() % 8);  // records 1..n, built at once
    std::vector<IndexEntry> entries;
    std::multimap<std::string, uint32_t> model;
    for (size_t i = 0; i < keys.size(); ++i) {
      keys[i] = randomKey(keyLength);
      entries.push_back({keys[i], static_cast<uint32_t>(i + 1)});
      model.emplace(keys[i], static_cast<uint32_t>(i + 1));
    }
    std::unique_ptr<IndexFile> index;
    std::string message;
    ASSERT_EQ(IndexFile::Create(fs, temp.Path(), keyLength, entries, &index, &message), io::kOk)
        << message;

    for (int step = 0; step < 400; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const unsigned action = random() % 10;
      // An empty index must append first, because the branches below pick a record with a
      // remainder by keys.size(), which would divide by zero.
      if (action < 3 || keys.empty()) {
        keys.push_back(randomKey(keyLength));
        ASSERT_EQ(index->Append(keys.back(), static_cast<uint32_t>(keys.size())), io::kOk)
            << index->ErrorMessage();
        model.emplace(keys.back(), static_cast<uint32_t>(keys.size()));
      } else if (action < 7) {
        const uint32_t record = 1 + random() % keys.size();
        std::string newKey = randomKey(keyLength);
        const uint64_t sizeBefore = index->NodesInFile();
        ASSERT_EQ(index->Replace(keys[record - 1], newKey, record), io::kOk)
            << index->ErrorMessage();
        EXPECT_EQ(index->NodesInFile(), sizeBefore) << "a replace never grows the file";
        // An unchanged key leaves the index as it is, so the model must not move either: erasing
        // and adding the pair again would put the record behind its equals.
        if (newKey != keys[record - 1]) {
          // Erasing by key would remove all equal entries, so the pair with this record is looked
          // up. The break is needed because erase invalidates the iterator.
          auto range = model.equal_range(keys[record - 1]);
          for (auto it = range.first; it != range.second; ++it) {
            if (it->second == record) {
              model.erase(it);
              break;
            }
          }
          model.emplace(newKey, record);
          keys[record - 1] = newKey;
        }
      } else if (action < 9) {
        // Up to one byte longer than a stored key. With keyLength 2, the search "ABa" is cut to
        // "AB" for the model, as the index is expected to do.
        const std::string prefix = randomKey(1 + random() % (keyLength + 1));
        const std::string cut = prefix.substr(0, keyLength);
        uint32_t expected = 0;
        // The first key not below the prefix is the earliest match if it starts with the prefix;
        // if it does not, no key matches.
        auto it = model.lower_bound(cut);
        if (it != model.end() && it->first.compare(0, cut.size(), cut) == 0) expected = it->second;
        uint32_t node = 0;
        ASSERT_EQ(index->Find(prefix, &node), io::kOk);
        uint32_t record = 0;
        if (node != 0) {
          ASSERT_EQ(index->RecordOf(node, &record), io::kOk);
        }
        EXPECT_EQ(record, expected) << "find of a " << prefix.size() << "-byte prefix";
      } else {
        // Close writes the header, without which the raw check would see old first, last and count
        // values.
        ASSERT_EQ(index->Close(), io::kOk);
        ASSERT_EQ(IndexFile::Open(fs, temp.Path(), &index, &message), io::kOk) << message;
        EXPECT_EQ(index->Count(), keys.size());
        EXPECT_EQ(CheckTreeRules(temp.Read()), ModelOrder(model));
      }
      // EXPECT failures do not stop the test, and after one mismatch the later steps would only
      // report its consequences.
      if (HasFatalFailure() || HasFailure()) return;
    }
    int error = io::kOk;
    EXPECT_EQ(Walk(*index, &error), ModelOrder(model));
    EXPECT_EQ(error, io::kOk);
    ASSERT_EQ(index->Flush(), io::kOk);
    EXPECT_EQ(CheckTreeRules(temp.Read()), ModelOrder(model));

    // A rebuild lists the same records in the same order: equal keys in
    // record order there, which the model gives after re-inserting that way.
    entries.clear();
    // The two orders can differ: if record 1 is changed to a key that record 2 already has, the
    // live index lists 2 before 1, but the rebuilt one lists 1 before 2.
    std::multimap<std::string, uint32_t> rebuilt;
    for (size_t i = 0; i < keys.size(); ++i) {
      entries.push_back({keys[i], static_cast<uint32_t>(i + 1)});
      rebuilt.emplace(keys[i], static_cast<uint32_t>(i + 1));
    }
    ASSERT_EQ(index->Close(), io::kOk);
    ASSERT_EQ(IndexFile::Create(fs, temp.Path(), keyLength, entries, &index, &message), io::kOk);
    EXPECT_EQ(CheckTreeRules(temp.Read()), ModelOrder(rebuilt));
  }
}

// Runs everything a reader does over an index that may be damaged. It may
// fail, but only with an error number, and every walk ends.
void ExerciseDamagedIndex(io::FileSystem& fs, const std::string& path) {
  std::unique_ptr<IndexFile> index;
  std::string message;
  if (IndexFile::Open(fs, path, &index, &message) != io::kOk) {
    EXPECT_FALSE(message.empty());
    return;
  }
  int error = io::kOk;
  Walk(*index, &error);
  uint32_t node = 0;
  if (index->Last(&node) == io::kOk) {
    for (uint32_t steps = 0; node != 0 && steps <= index->NodesInFile(); ++steps) {
      if (index->Prev(node, &node) != io::kOk) break;
    }
  }
  for (const char* key : {"A", "BB", "C", "\xFF"}) index->Find(key, &node);
  if (index->Count() > 0 && index->Replace("BB", "ZZ", 2) == io::kOk)
    index->Append("AB", index->Count() + 1);
  index->Close();
}

// The check is mainly that each run ends without a crash or an endless loop. With 23-byte blocks,
// a header and seven nodes make 184 bytes, so there are 920 flipped files and then 184 shortened
// ones.
TEST(IndexDamage, EveryFlippedByteEndsCleanly) {
  TempIndex temp;
  io::PosixFileSystem fs;
  std::vector<IndexEntry> entries;
  const char* keys[] = {"BB", "AA", "CC", "AB", "BB", "CA", "BA"};
  for (uint32_t i = 0; i < 7; ++i) entries.push_back({keys[i], i + 1});
  std::unique_ptr<IndexFile> index;
  std::string message;
  ASSERT_EQ(IndexFile::Create(fs, temp.Path(), 2, entries, &index, &message), io::kOk);
  ASSERT_EQ(index->Close(), io::kOk);
  const Bytes good = temp.Read();
  for (size_t offset = 0; offset < good.size(); ++offset) {
    for (uint8_t flip : {0x01, 0x02, 0x04, 0x80, 0xFF}) {
      // Starts from the good bytes each time, since the previous run may have written to the file
      // and damage must not add up.
      Bytes bad = good;
      bad[offset] ^= flip;
      temp.Write(bad);
      SCOPED_TRACE("byte " + std::to_string(offset) + " ^ " + std::to_string(flip));
      ExerciseDamagedIndex(fs, temp.Path());
    }
  }
  // Cut short at every length.
  for (size_t size = 0; size < good.size(); ++size) {
    temp.Write(Bytes(good.begin(), good.begin() + size));
    ExerciseDamagedIndex(fs, temp.Path());
  }
}

TEST(IndexDamage, FailingTheNthOperationIsReported) {
  TempIndex temp;
  // Build, reopen, append, replace, find, close: each run fails one more
  // operation along the way, until the script gets through.
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE("failing operation " + std::to_string(failAt));
    // Each run fails with a different number: the one failed must come back.
    const int numbers[] = {io::kErrDiskRead, io::kErrDiskWrite, io::kErrAccessDenied};
    const int number = numbers[failAt % 3];
    test_support::FaultFileSystem fs;
    fs.FailAt(failAt, number);
    std::unique_ptr<IndexFile> index;
    std::string message;
    std::vector<IndexEntry> entries = {{"B", 1}, {"A", 2}, {"C", 3}};
    // The path is shared by all runs, so Create also has to replace whatever the previous failed
    // run left there. The checks on rc skip the remaining steps and keep the first error for the
    // comparison below.
    int rc = IndexFile::Create(fs, temp.Path(), 1, entries, &index, &message);
    if (rc == io::kOk) rc = index->Close();
    if (rc == io::kOk) rc = IndexFile::Open(fs, temp.Path(), &index, &message);
    uint32_t node = 0;
    if (rc == io::kOk) rc = index->Append("D", 4);
    if (rc == io::kOk) rc = index->Replace("A", "E", 2);
    if (rc == io::kOk) rc = index->Find("E", &node);
    if (rc == io::kOk) rc = index->Close();
    // Success means the script needed fewer operations than failAt, so the loop is done. If one of
    // the first ten failures were swallowed, success would come too early and the check on failAt
    // would fail.
    if (rc == io::kOk) {
      EXPECT_GT(failAt, 10);
      break;
    }
    EXPECT_EQ(rc, number);
    // A failure inside Create may leave no index to ask for a message.
    if (index) {
      EXPECT_FALSE(index->ErrorMessage().empty());
    }
    // Ends the loop if the script never gets through.
    ASSERT_LT(failAt, 1000);
  }
}

}  // namespace
}  // namespace store
