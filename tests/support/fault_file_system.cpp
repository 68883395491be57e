/*
 * Each call overridden here first asks Tick, which may fail it before the inner file system hears
 * of it, and a change that succeeds is also recorded in a model of the disk. The model holds a
 * Node per file (committed bytes plus pending changes) and two name maps, nodes_ as the program
 * sees it and durable_ as the directories have committed it, with entries_ between them. The
 * shared counter sequence_ numbers writes and directory changes alike, so Survive can replay the
 * kept ones in order of issue. Crash makes that result the new state; CrashInto only copies it
 * out.
 */
#include "support/fault_file_system.h"

#include <algorithm>
#include <set>
#include <utility>

namespace test_support {
namespace {

// The inner file system is the test's own disk (real or in memory): a
// failure of it shows in what the test reads back, so its answers are not
// checked here.
std::string Content(io::File& file) {
  uint64_t size = 0;
  (void)file.Size(&size);
  std::string bytes(size, '\0');
  size_t got = 0;
  (void)file.Read(0, bytes.data(), bytes.size(), &got);
  // Cut to the bytes really read, so a short read does not leave zeros that the file never held.
  bytes.resize(got);
  return bytes;
}

}  // namespace

// An open handle. It shares its Node with every other handle on the same file and with the name
// maps, so a Sync through one handle commits what another wrote, and the Node lives on when the
// file is renamed or removed while open.
class FaultFileSystem::FaultFile final : public io::File {
 public:
  FaultFile(FaultFileSystem& fs, std::shared_ptr<Node> node, std::unique_ptr<io::File> inner)
      : fs_(fs), node_(std::move(node)), inner_(std::move(inner)) {}

  int Read(uint64_t offset, void* data, size_t size, size_t* got) override {
    if (int rc = fs_.Tick(Op::kRead)) {
      *got = 0;
      return rc;
    }
    return inner_->Read(offset, data, size, got);
  }
  int Write(uint64_t offset, const void* data, size_t size) override {
    if (int rc = fs_.Tick(Op::kWrite)) return rc;
    if (int rc = inner_->Write(offset, data, size)) return rc;
    // Recorded only after the inner write succeeded, so a failed write can never turn up in a
    // crash. The bytes are copied because the caller's buffer may be gone by the time of the
    // replay.
    node_->pending.push_back(
        {++fs_.sequence_, false, offset, std::string(static_cast<const char*>(data), size)});
    return io::kOk;
  }
  int Size(uint64_t* size) override {
    if (int rc = fs_.Tick(Op::kSize)) return rc;
    return inner_->Size(size);
  }
  int Truncate(uint64_t size) override {
    if (int rc = fs_.Tick(Op::kTruncate)) return rc;
    if (int rc = inner_->Truncate(size)) return rc;
    // A truncation keeps its new size in the offset field and carries no bytes.
    node_->pending.push_back({++fs_.sequence_, true, size, {}});
    return io::kOk;
  }
  int Sync() override {
    if (int rc = fs_.Tick(Op::kSync)) return rc;
    if (int rc = inner_->Sync()) return rc;
    // Read back rather than replay: the test may have changed the file
    // behind this file system's back.
    node_->committed = Content(*inner_);
    node_->pending.clear();
    return io::kOk;
  }

 private:
  FaultFileSystem& fs_;
  std::shared_ptr<Node> node_;
  std::unique_ptr<io::File> inner_;
};

namespace {

// The real file system keeps nothing between calls: one serves every double.
io::FileSystem& RealFiles() {
  static io::PosixFileSystem posix;
  return posix;
}

}  // namespace

FaultFileSystem::FaultFileSystem() : FileSystemWrapper(RealFiles()) {}
FaultFileSystem::FaultFileSystem(io::FileSystem& inner) : FileSystemWrapper(inner) {}
FaultFileSystem::~FaultFileSystem() = default;

void FaultFileSystem::Fail(Op op, int nth, int number, bool onward) {
  faults_.push_back({op, nth, number, onward});
}

void FaultFileSystem::FailAt(int operation, int number) {
  faults_.clear();
  operations_ = 0;
  if (operation > 0) Fail(Op::kAny, operation, number);
}

// Counts one operation and returns the error it must fail with, or kOk. Every matching fault
// advances its own count even when an earlier one has already hit; the first in the list gives the
// number. With nth 2, the second matching call fails and the third passes, unless onward is set.
int FaultFileSystem::Tick(Op op) {
  ++operations_;
  int rc = io::kOk;
  for (Fault& f : faults_) {
    if (f.op != Op::kAny && f.op != op) continue;
    ++f.seen;
    bool hit = f.seen == f.nth || (f.onward && f.seen > f.nth);
    if (hit && rc == io::kOk) rc = f.number;
  }
  return rc;
}

// Finds the Node of a path, or on first sight makes one from what the inner file system holds now.
// It must therefore run before an operation that destroys those bytes. The reference points into
// nodes_ and dies when that name is erased, so callers that erase take a copy.
std::shared_ptr<FaultFileSystem::Node>& FaultFileSystem::Known(const std::string& path) {
  std::shared_ptr<Node>& node = nodes_[path];
  if (!node) {
    node = std::make_shared<Node>();
    std::unique_ptr<io::File> inner;
    if (Inner().Open(path, io::OpenMode::kReadOnly, &inner) == io::kOk)
      node->committed = Content(*inner);
    durable_[path] = node;
  }
  return node;
}

int FaultFileSystem::Open(const std::string& path, io::OpenMode mode,
                          std::unique_ptr<io::File>* file) {
  if (int rc = Tick(Op::kOpen)) return rc;
  // Asked before the inner Open, since kCreate makes the file and it would then look as if it had
  // been there all along.
  const bool existed = nodes_.count(path) != 0 || Inner().Exists(path);
  std::unique_ptr<io::File> inner;
  if (int rc = Inner().Open(path, mode, &inner)) return rc;
  if (!existed) {
    // A new name: the file's bytes commit with Sync, its name with SyncDir.
    auto node = std::make_shared<Node>();
    // Entered in nodes_ before Known is called below, so that Known finds it and does not put the
    // new name into durable_ ahead of SyncDir.
    nodes_[path] = node;
    entries_.push_back({++sequence_, Entry::kCreate, path, {}, node});
  }
  std::shared_ptr<Node>& node = Known(path);
  if (mode == io::OpenMode::kCreate) {
    node->committed = Content(*inner);
    node->pending.clear();
  }
  *file = std::make_unique<FaultFile>(*this, node, std::move(inner));
  return io::kOk;
}

int FaultFileSystem::Remove(const std::string& path) {
  if (int rc = Tick(Op::kRemove)) return rc;
  // Known reads the content while the file still exists; a lost removal brings the file back from
  // this Node.
  std::shared_ptr<Node> node = Known(path);
  if (int rc = Inner().Remove(path)) return rc;
  nodes_.erase(path);
  entries_.push_back({++sequence_, Entry::kRemove, path, {}, std::move(node)});
  return io::kOk;
}

int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int rc = Tick(Op::kRename)) return rc;
  std::shared_ptr<Node> node = Known(from);
  // The file about to be replaced is recorded too. Its old Node stays in durable_ under this name,
  // so a crash that loses the rename restores the old target as well as the source.
  if (Inner().Exists(to)) Known(to);
  if (int rc = Inner().Rename(from, to)) return rc;
  nodes_.erase(from);
  nodes_[to] = node;
  entries_.push_back({++sequence_, Entry::kRename, from, to, std::move(node)});
  return io::kOk;
}

int FaultFileSystem::FreeSpace(const std::string& path, uint64_t* bytes) {
  if (int rc = Tick(Op::kFreeSpace)) return rc;
  if (freeSpace_) {
    *bytes = *freeSpace_;
    return io::kOk;
  }
  return Inner().FreeSpace(path, bytes);
}

namespace {

// Gives "/a" for "/a/b", "/" for "/a" and an empty string for a bare name. SyncDir compares the
// result as text, so its argument must be spelled the same way, without a trailing slash.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// One directory change applied to a set of names.
void FaultFileSystem::Apply(const EntryChange& e,
                            std::map<std::string, std::shared_ptr<Node>>* names) {
  switch (e.entry) {
    case Entry::kCreate:
      (*names)[e.path] = e.node;
      break;
    case Entry::kRename:
      // The entry carries its own Node, so a kept rename gives the file its new name even if the
      // creation before it was lost.
      names->erase(e.path);
      (*names)[e.to] = e.node;
      break;
    case Entry::kRemove:
      names->erase(e.path);
      break;
    case Entry::kNone:
      break;
  }
}

int FaultFileSystem::SyncDir(const std::string& directory) {
  if (int rc = Tick(Op::kSyncDir)) return rc;
  if (int rc = Inner().SyncDir(directory)) return rc;
  std::vector<EntryChange> left;
  for (EntryChange& e : entries_) {
    // A rename between two directories is committed whole by a sync of either one.
    const bool here = DirectoryOf(e.path) == directory ||
                      (e.entry == Entry::kRename && DirectoryOf(e.to) == directory);
    if (here)
      Apply(e, &durable_);
    else
      left.push_back(std::move(e));
  }
  entries_ = std::move(left);
  return io::kOk;
}

std::vector<FaultFileSystem::Pending> FaultFileSystem::PendingChanges() const {
  std::vector<std::pair<uint64_t, Pending>> all;
  for (const auto& [path, node] : nodes_) {
    for (const Change& c : node->pending)
      all.push_back({c.sequence, {path, c.truncate, c.offset, c.bytes.size(), Entry::kNone, {}}});
  }
  // A removed file's writes still count: the removal may be lost.
  for (const EntryChange& e : entries_) {
    all.push_back({e.sequence, {e.path, false, 0, 0, e.entry, e.to}});
    if (e.entry != Entry::kRemove) continue;
    for (const Change& c : e.node->pending)
      all.push_back({c.sequence, {e.path, c.truncate, c.offset, c.bytes.size(), Entry::kNone, {}}});
  }
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A Node reached by two routes lists its changes twice. Equal sequence numbers mark the same
  // change, and the sort has made them neighbours, as unique requires.
  all.erase(std::unique(all.begin(), all.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            all.end());
  std::vector<Pending> out;
  for (auto& [sequence, pending] : all) out.push_back(std::move(pending));
  return out;
}

void FaultFileSystem::Crash() {
  Crash([](int, const Pending&) { return uint64_t{0}; });
}

FaultFileSystem::Disk FaultFileSystem::Survive(const Survivor& keep) const {
  // Every node with its pending changes, each once.
  std::set<std::shared_ptr<Node>> all;
  // A file can be reachable by its current name, by its old durable name, or only through an entry
  // such as a removal; the set holds it once whichever way it is found.
  for (const auto& [path, node] : nodes_) all.insert(node);
  for (const auto& [path, node] : durable_) all.insert(node);
  for (const EntryChange& e : entries_) all.insert(e.node);
  // Each change's index in the order of issue over every file and entry.
  std::vector<uint64_t> order;
  for (const auto& node : all)
    for (const Change& c : node->pending) order.push_back(c.sequence);
  for (const EntryChange& e : entries_) order.push_back(e.sequence);
  std::sort(order.begin(), order.end());
  auto indexOf = [&](uint64_t sequence) {
    // Sequence numbers have gaps where changes were committed, so the index is the position among
    // those left: pending numbers 4, 5 and 6 become 0, 1 and 2.
    return static_cast<int>(std::lower_bound(order.begin(), order.end(), sequence) - order.begin());
  };
  Disk disk;
  // The names that survive: the durable ones and the entries kept.
  disk.names = durable_;
  // Directory changes are put to keep first and the bytes file by file afterwards, so calls do not
  // come in index order. A Survivor has to decide from its arguments, not from how often it was
  // called.
  for (const EntryChange& e : entries_)
    if (keep(indexOf(e.sequence), {e.path, false, 0, 0, e.entry, e.to}) != 0) Apply(e, &disk.names);
  // The bytes that survive, file by file.
  std::map<std::shared_ptr<Node>, std::string> path;  // a name for the Survivor
  for (const auto& [name, node] : nodes_) path[node] = name;
  for (const auto& node : all) {
    std::string bytes = node->committed;
    for (const Change& c : node->pending) {
      const uint64_t kept =
          keep(indexOf(c.sequence),
               {path[node], c.truncate, c.offset, c.bytes.size(), Entry::kNone, {}});
      if (kept == 0) continue;
      if (c.truncate) {
        bytes.resize(c.offset, '\0');
        continue;
      }
      // Survivors may answer more than the write holds, such as 1 for an empty write, so the
      // answer is capped here.
      const uint64_t n = std::min<uint64_t>(kept, c.bytes.size());
      if (n == 0) continue;  // an empty write does not lengthen a file
      // Worked cases: "abcdef" at 2 torn to 3 bytes turns "0123456789" into "01abc56789", and "XY"
      // at 8 in an empty file leaves eight zeros before it.
      if (bytes.size() < c.offset + n) bytes.resize(c.offset + n, '\0');
      bytes.replace(c.offset, n, c.bytes, 0, n);
    }
    disk.bytes[node] = std::move(bytes);
  }
  return disk;
}

void FaultFileSystem::Crash(const Survivor& keep) {
  Disk disk = Survive(keep);
  // The Nodes are updated in place, so handles still open go on sharing the state that the names
  // refer to.
  for (auto& [node, bytes] : disk.bytes) {
    node->committed = std::move(bytes);
    node->pending.clear();
  }
  // The disk as the next start finds it.
  std::set<std::string> seen;
  for (const auto& [name, node] : nodes_) seen.insert(name);
  for (const auto& [name, node] : durable_) seen.insert(name);
  // Only names this double has known are removed; other files in the inner file system are left
  // alone. Going through Inner() also keeps this rebuilding out of the operation count and beyond
  // the reach of faults.
  for (const std::string& name : seen)
    if (disk.names.count(name) == 0 && Inner().Exists(name)) (void)Inner().Remove(name);
  for (const auto& [name, node] : disk.names) {
    std::unique_ptr<io::File> file;
    if (Inner().Open(name, io::OpenMode::kCreate, &file) == io::kOk) {
      (void)file->Write(0, node->committed.data(), node->committed.size());
      (void)file->Sync();
    }
  }
  // Both maps now agree and nothing is pending. Faults and the operation count carry on across the
  // crash.
  nodes_ = disk.names;
  durable_ = std::move(disk.names);
  entries_.clear();
}

void FaultFileSystem::CrashInto(const Survivor& keep, io::FileSystem& disk) const {
  const Disk after = Survive(keep);
  for (const auto& [name, node] : after.names) {
    // The bytes come from the computed result, since the Nodes still hold the state before the
    // cut. The lookup cannot miss: surviving names come from durable_ and entries_, whose Nodes
    // Survive all covers.
    const std::string& bytes = after.bytes.at(node);
    std::unique_ptr<io::File> file;
    if (disk.Open(name, io::OpenMode::kCreate, &file) == io::kOk) {
      (void)file->Write(0, bytes.data(), bytes.size());
      (void)file->Sync();
    }
  }
}

FaultFileSystem::Survivor FaultFileSystem::KeepFirst(int count) {
  return [count](int index, const Pending& change) -> uint64_t {
    // Truncations and directory changes have size 0, which would read as lost, so at least 1 is
    // returned to keep them.
    return index < count ? std::max<uint64_t>(change.size, 1) : 0;
  };
}

FaultFileSystem::Survivor FaultFileSystem::TearAt(int index, uint64_t bytes) {
  return [index, bytes](int i, const Pending& change) -> uint64_t {
    if (i < index) return std::max<uint64_t>(change.size, 1);
    return i == index && !change.truncate && change.entry == Entry::kNone ? bytes : 0;
  };
}

FaultFileSystem::Survivor FaultFileSystem::TearAtPage(int index, uint64_t page) {
  return [index, page](int i, const Pending& change) -> uint64_t {
    if (i < index) return std::max<uint64_t>(change.size, 1);
    if (i > index || change.truncate || change.entry != Entry::kNone) return 0;
    // Integer division rounds the end of the write down to a page boundary. A write of 6 bytes at
    // 2 with pages of 3 ends at 8, rounded to 6, so 4 bytes stay; with pages of 16 the boundary is
    // 0, before the write, and nothing stays.
    const uint64_t end = (change.offset + change.size) / page * page;
    return end > change.offset ? end - change.offset : 0;
  };
}

FaultFileSystem::Survivor FaultFileSystem::KeepOnly(std::set<int> indexes) {
  return [indexes = std::move(indexes)](int index, const Pending& change) -> uint64_t {
    return indexes.count(index) ? std::max<uint64_t>(change.size, 1) : 0;
  };
}

FaultFileSystem::Survivor FaultFileSystem::Decide(Fates fates) {
  return [fates = std::move(fates)](int index, const Pending& change) -> uint64_t {
    const Fate fate = index < static_cast<int>(fates.size()) ? fates[index] : Fate::kLost;
    if (fate == Fate::kWhole) return std::max<uint64_t>(change.size, 1);
    // Half is rounded down, so a torn write of one byte is lost.
    if (fate == Fate::kTorn && !change.truncate && change.entry == Entry::kNone)
      return change.size / 2;
    return 0;
  };
}

namespace {

// SplitMix64: a generator whose every output the code fixes, unlike the
// distributions of <random>, so a seed means the same draws everywhere.
uint64_t NextDraw(uint64_t* state) {
  uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

std::vector<FaultFileSystem::Fates> FaultFileSystem::Reorderings(
    const std::vector<Pending>& pending, size_t limit, uint64_t seed) {
  // How many fates each change can have.
  std::vector<int> ways;
  for (const Pending& p : pending)
    ways.push_back(!p.truncate && p.entry == Entry::kNone && p.size >= 2 ? 3 : 2);
  size_t combinations = 1;
  for (int w : ways) {
    combinations *= static_cast<size_t>(w);
    // Stopping here keeps the product within three times limit, however many changes there are.
    if (combinations > limit) break;
  }
  std::vector<Fates> out;
  if (combinations <= limit) {
    // Counted in mixed radix, change 0 the fastest: all lost comes first.
    Fates fates(pending.size(), Fate::kLost);
    for (size_t n = 0; n < combinations; ++n) {
      out.push_back(fates);
      for (size_t i = 0; i < fates.size(); ++i) {
        // Works like an odometer and relies on the order kLost, kWhole, kTorn: a change with two
        // ways wraps after kWhole and never reaches kTorn. Two writes and a truncation give 3 * 3
        // * 2 = 18 lists.
        const int next = static_cast<int>(fates[i]) + 1;
        if (next < ways[i]) {
          fates[i] = static_cast<Fate>(next);
          break;
        }
        fates[i] = Fate::kLost;
      }
    }
    return out;
  }
  std::set<Fates> tried;
  auto add = [&](Fates fates) {
    if (tried.insert(fates).second) out.push_back(std::move(fates));
  };
  // The two extremes go in without regard to limit, so they are present even when limit is 1.
  add(Fates(pending.size(), Fate::kLost));
  add(Fates(pending.size(), Fate::kWhole));
  uint64_t state = seed;
  // Draws that repeat an earlier one are drawn again, a bounded number of
  // times (a handful of changes has few fates to give).
  for (size_t attempt = 0; out.size() < limit && attempt < 8 * limit; ++attempt) {
    // The share runs from 0 to 1024 inclusive. As the draw below is at most 1023, 0 loses every
    // change and 1024 keeps every one.
    const uint64_t share = NextDraw(&state) % 1025;  // of 1024 changes, this many kept
    Fates fates(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
      // One draw settles one change: its low ten bits decide whether it is kept, and higher bits
      // decide whether it is torn, so the two choices do not use the same bits.
      const uint64_t draw = NextDraw(&state);
      if (draw % 1024 >= share) {
        fates[i] = Fate::kLost;
        continue;
      }
      // A quarter of the writes kept are torn.
      fates[i] = ways[i] == 3 && (draw >> 10) % 4 == 0 ? Fate::kTorn : Fate::kWhole;
    }
    add(std::move(fates));
  }
  return out;
}

}  // namespace test_support
