#pragma once
// FaultFileSystem: a io::FileSystem for tests that passes every call to an
// inner one (the real file system, or a MemoryFileSystem for speed) and can
//   - fail the Nth operation of a kind with a chosen error number, once or
//     from then on (Fail, FailAt);
//   - report a chosen amount of free space (SetFreeSpace);
//   - cut the power (Crash): every write and truncation not yet committed by
//     Sync is lost, or, given a Survivor, kept whole, torn to a prefix or
//     dropped one by one, as a disk that reorders and tears its writes would:
//     any subset of a file's unsynced writes may reach the disk, a later one
//     without an earlier one. Reorderings lists the fates a sweep tries, and
//     CrashInto leaves this file system as it is, so that one moment can be
//     cut many ways.
//
// What counts as committed: a file's writes and truncations once Sync of any
// handle on it succeeds; a file's bytes and name when it is first opened
// here; the emptying by kCreate of an existing file. A directory entry made
// here (a file created, renamed or removed) only once SyncDir of its
// directory succeeds: until then a power cut may keep the old name or the
// new one (the entry is a pending change like a write, see Crash). A failed
// operation is not passed on and leaves nothing pending.
//
// The inner file system must outlive this one; files opened here must not
// outlive it. Every other call (Exists, IsLink, LinkTarget, the directories,
// the lock, the processes) goes to the inner file system, never counted or
// failed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "io/errors.h"
#include "io/file.h"

namespace test_support {

// The kinds of operation a fault can be aimed at; kAny matches them all.
enum class Op {
  kAny,
  kOpen,
  kRead,
  kWrite,
  kSize,
  kTruncate,
  kSync,
  kRename,
  kRemove,
  kFreeSpace,
  kSyncDir
};

class FaultFileSystem final : public io::FileSystemWrapper {
 public:
  // Over the real file system.
  FaultFileSystem();
  // Over `inner`, which stays the caller's.
  explicit FaultFileSystem(io::FileSystem& inner);
  ~FaultFileSystem() override;

  // --- Failures ---
  // The `nth` operation of kind `op` counted from this call (from 1) fails
  // with `number`; with `onward`, every later one of that kind fails too.
  // Faults add up: each counts its own operations.
  void Fail(Op op, int nth, int number, bool onward = false);
  // Only the Nth operation of any kind fails (0: none); clears every other
  // fault and starts Operations() again from 0.
  void FailAt(int operation, int number = io::kErrDiskWrite);
  void ClearFaults() { FailAt(0); }
  // Operations of any kind since the last FailAt or ClearFaults.
  int Operations() const { return operations_; }

  // What FreeSpace reports; nullopt asks the inner file system.
  void SetFreeSpace(std::optional<uint64_t> bytes) { freeSpace_ = bytes; }

  // --- Power cuts ---
  // What a directory change does to a name.
  enum class Entry { kNone, kCreate, kRename, kRemove };
  // A write, truncation or directory change not yet committed.
  struct Pending {
    std::string path;
    bool truncate = false;
    uint64_t offset = 0;  // a truncation: the new size
    uint64_t size = 0;    // bytes written; 0 for a truncation or an entry
    // Not kNone: the directory change of `path` (renamed to `to`); kept,
    // the new name survives, lost the old one.
    Entry entry = Entry::kNone;
    std::string to;
  };
  // How much of pending change number `index` (in order of issue over every
  // file) survives: bytes kept from the start of a write; for a truncation,
  // anything but 0 keeps it.
  using Survivor = std::function<uint64_t(int index, const Pending& change)>;

  // Every uncommitted change in order of issue.
  std::vector<Pending> PendingChanges() const;
  // The power goes: every file returns to what it last committed.
  void Crash();
  // The power goes and `keep` decides the fate of each uncommitted change;
  // the changes kept are applied in order of issue over the committed bytes
  // (a hole left by a lost write reads as zeros). What results is committed.
  void Crash(const Survivor& keep);

  // The first `count` changes survive whole, the rest are lost: a disk that
  // writes in order and stops.
  static Survivor KeepFirst(int count);
  // Changes before `index` survive, change `index` keeps its first `bytes`
  // bytes (a directory change there is lost), later ones are lost: a write
  // torn at a chosen byte.
  static Survivor TearAt(int index, uint64_t bytes);
  // As TearAt, change `index` keeping only its whole pages of `page` bytes
  // (file offsets, from the start of the write up to its last page boundary).
  static Survivor TearAtPage(int index, uint64_t page = 4096);
  // Exactly the changes with these indexes survive, whole.
  static Survivor KeepOnly(std::set<int> indexes);

  // How one pending change fares: lost, kept whole, or (a write) torn, its
  // first half kept (a truncation or directory change "torn" is lost).
  enum class Fate : uint8_t { kLost, kWhole, kTorn };
  using Fates = std::vector<Fate>;
  // Change i fares as fates[i]; changes past the end are lost.
  static Survivor Decide(Fates fates);
  // The fates a power-cut sweep tries for `pending` (PendingChanges), each
  // change on its own: a write lost, whole or torn (one shorter than two
  // bytes has no half to keep), a truncation or directory change lost or
  // kept. Every combination when there are at most `limit` of them; else up
  // to `limit` distinct ones (at least two): every change lost, every change
  // kept, then draws from a generator seeded with `seed`, each draw keeping
  // its own share of the changes, so that nearly all kept and nearly all
  // lost are tried as well as halves. The same arguments give the same list
  // on every machine.
  static std::vector<Fates> Reorderings(const std::vector<Pending>& pending, size_t limit,
                                        uint64_t seed);
  // The disk a power cut with `keep` would leave, written into `disk`: every
  // name that survives with its bytes, committed there (`disk` should hold
  // none of this file system's names; a file this one never saw is not
  // copied). This file system and its pending changes stay as they are.
  void CrashInto(const Survivor& keep, io::FileSystem& disk) const;

  // --- What it changes of io::FileSystem ---
  int Open(const std::string& path, io::OpenMode mode, std::unique_ptr<io::File>* file) override;
  int Remove(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int FreeSpace(const std::string& path, uint64_t* bytes) override;
  int SyncDir(const std::string& directory) override;

 private:
  class FaultFile;
  struct Change {
    uint64_t sequence;
    bool truncate;
    uint64_t offset;
    std::string bytes;
  };
  // One file as the disk holds it: the committed bytes and what is pending.
  struct Node {
    std::string committed;
    std::vector<Change> pending;
  };
  // A directory change not yet committed; `node` is the file it names.
  struct EntryChange {
    uint64_t sequence;
    Entry entry;
    std::string path;
    std::string to;
    std::shared_ptr<Node> node;
  };
  struct Fault {
    Op op;
    int nth;
    int number;
    bool onward;
    int seen = 0;
  };

  // What a power cut with `keep` leaves: the surviving names, and the bytes
  // of every node (those no name reaches included).
  struct Disk {
    std::map<std::string, std::shared_ptr<Node>> names;
    std::map<std::shared_ptr<Node>, std::string> bytes;
  };
  Disk Survive(const Survivor& keep) const;

  int Tick(Op op);
  static void Apply(const EntryChange& e, std::map<std::string, std::shared_ptr<Node>>* names);
  // The node of `path`, known from now on (durable as it is found).
  std::shared_ptr<Node>& Known(const std::string& path);

  // The names as the program sees them, and as a power cut would leave
  // them if no directory change since the last SyncDir survived.
  std::map<std::string, std::shared_ptr<Node>> nodes_;
  std::map<std::string, std::shared_ptr<Node>> durable_;
  std::vector<EntryChange> entries_;
  std::vector<Fault> faults_;
  std::optional<uint64_t> freeSpace_;
  int operations_ = 0;
  uint64_t sequence_ = 0;
};

}  // namespace test_support
