#pragma once
// One open index file: a binary search tree of fixed-size nodes, one node per
// table record, node 0 the header (layout in doc/index-format.md).
//
// IndexFile knows nothing of tables, key makers or work areas: the Engine
// makes the keys (TransformKey below), checks the entry count against the
// table's record count, reads the records and applies the deleted-record
// setting and filters. IndexFile keeps the tree rules on every write:
//   - node 1 is the root; one node per entry;
//   - left subtree keys < node key <= right subtree keys (equal keys go right,
//     so equal keys stay in insertion order);
//   - parent links and own numbers agree with the child links;
//   - the header's first/last record numbers are the leftmost/rightmost node's.
//
// Every operation returns 0 or an engine error number (errors.h); the text
// of the last failure is ErrorMessage(). Outside bytes never cause undefined
// behaviour: node numbers out of range, cycles and unreadable nodes end in
// kErrCorruptIndex (222), a broken key length on open in 222 as well, a link
// to node 0 where a node is needed in kErrInternal (254).
//
// Node writes go to the file at once (WriteNode and WriteNodes are the only
// places they are made); the header (node 0) is written by
// Commit(), Flush() and Close() and only when it changed. The Engine commits
// an index it changed when it settles it (at close), between the index
// journal's Begin and End (index_journal.h); an index whose update failed is
// dropped with Drop(), never flushed. The destructor does not
// write.
//
// Node cache: unless switched off (SetCaching(false), what the NOCACHE
// option asks for), every node read from the file or written to it is kept
// in memory as the bytes the file holds, so each node is read from the file
// at most once while the object lives; a node not kept yet is read with the
// rest of its page of 256. It is write-through: every write is
// made to the file first, at once, in the same order as without the cache,
// and only a write that succeeded updates the cached bytes (a failed one
// forgets them, as the file's content is then unknown). The cache belongs to
// this object alone: a rebuild, Pack or close replaces or ends the object
// and its cache with it; nothing else writes an open index file. With the
// cache on, the leftmost and rightmost nodes are remembered as well (the
// header keeps only their record numbers), so First, Last and inserts and
// searches beyond either end take one step instead of a walk. With it off
// every node is read from the file each time it is needed.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "io/file.h"

namespace store {

constexpr int kMinKeyLength = 1;
constexpr int kMaxKeyLength = 100;
// Bytes of a node in front of its key: record, own number, right, left,
// parent (4 bytes each) and the key's length byte.
constexpr int kNodeOverhead = 21;

// The name given to Set_Index_To / Index_On: a path followed by options, each
// preceded by a blank. Options are not stored in the file.
struct IndexOptions {
  std::string path;  // ".IND" added when the file name has no extension
  bool descending = false;
  bool soundex = false;
  bool nocache = false;
};

// Recognises " DESCENDING", " SOUNDEX" and " NOCACHE" (any order, any letter
// case) at the end of the name, so directories whose names hold blanks work.
IndexOptions ParseIndexName(const std::string& nameWithOptions);

// Every byte replaced by 255 - byte: a DESCENDING index then lists the key
// maker's texts in descending byte order.
std::string DescendingKey(const std::string& key);

// The 4-character soundex code of a text (letter and three digits; "0000"
// for a text without letters).
std::string SoundexKey(const std::string& text);

// The key maker's text as stored under the options: soundex code, or
// descending complement, or unchanged.
std::string TransformKey(const IndexOptions& options, const std::string& text);

struct IndexEntry {
  std::string key;  // exactly the index's key length
  uint32_t record = 0;
};

class IndexFile {
 public:
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  // Builds (or rebuilds, replacing the file) an index over `entries`, given
  // in record order (entries[i].record is normally i + 1). Sorts the entries
  // by key (stable: equal keys keep record order), builds the balanced tree,
  // writes all nodes in large blocks and the header. Every key must be
  // `keyLength` long (216 otherwise). On failure `*index` stays empty and
  // `*message` (when given) names the file.
  static int Create(io::FileSystem& fs, const std::string& path, int keyLength,
                    const std::vector<IndexEntry>& entries, std::unique_ptr<IndexFile>* index,
                    std::string* message);

  // Opens an existing index: the node size comes from byte 10 of the
  // header, the signature must be "1T" (223 otherwise). The caller checks
  // Count() against the table's record count.
  static int Open(io::FileSystem& fs, const std::string& path, std::unique_ptr<IndexFile>* index,
                  std::string* message);

  const std::string& Path() const { return path_; }
  int KeyLength() const { return keyLength_; }
  int NodeSize() const { return keyLength_ + kNodeOverhead; }
  uint32_t Count() const { return count_; }
  uint32_t FirstRecord() const { return first_; }
  uint32_t LastRecord() const { return last_; }
  // Nodes the file holds, node 0 included.
  uint32_t NodesInFile() const { return nodesInFile_; }
  const std::string& ErrorMessage() const { return message_; }

  // On by default; off drops what was kept.
  void SetCaching(bool on);
  bool Caching() const { return caching_; }

  // After Append: raises the entry count by one, then inserts the new
  // record's key.
  int Append(const std::string& key, uint32_t record);
  // Inserts a key (the entry count already includes it). With a count of 1
  // node 1 becomes the only entry; otherwise the key goes to a new leaf (the
  // node number freed by the last removal, else a new node at the end).
  int Insert(const std::string& key, uint32_t record);
  // Removes the entry (key, record); 254 "Stored Key ... not found." when it
  // is missing. The freed node number is reused by the next Insert. The
  // entry count does not change.
  int Remove(const std::string& key, uint32_t record);
  // A key change on Replace: nothing when the keys are equal, else Remove
  // and Insert (the file does not grow).
  int Replace(const std::string& oldKey, const std::string& newKey, uint32_t record);

  // FIND: the first entry in key order whose key starts with `searchKey`
  // (already transformed; cut to the key length here). *result = 0 when
  // none or when the search key is empty or the index has no entries.
  int Find(const std::string& searchKey, uint32_t* result);
  // The node holding (key, record); *result = 0 when missing.
  int NodeOf(const std::string& key, uint32_t record, uint32_t* result);

  // Key-order walking from node `number`. The node found is 0 when there
  // is no such entry (an empty index, the end, the beginning). Next reports the end as soon as the
  // current entry's record is the header's last.
  int First(uint32_t* result);
  int Last(uint32_t* result);
  int Next(uint32_t number, uint32_t* next);
  int Prev(uint32_t number, uint32_t* prev);

  int RecordOf(uint32_t number, uint32_t* record);
  // Record number and key of a node in one read.
  int EntryOf(uint32_t number, uint32_t* record, std::string* key);
  int KeyOf(uint32_t number, std::string* key);
  // True when the node's key starts with `searchKey` (cut to the key length).
  int Matches(uint32_t number, const std::string& searchKey, bool* matches);

  // The checks an open can afford before the index is trusted: the file
  // holds exactly the header and one node per entry (two nodes when empty),
  // first and last name records 1..tableCount (0 when empty), and node 1 is
  // a root whose record and children lie in range. 222 otherwise.
  int CheckShape(uint32_t tableCount);
  // 222 when `record`, read from a node, is not one of the table's 1..count:
  // a damaged index, not a read beyond the table.
  int CheckRecord(uint32_t record, uint32_t tableCount);

  // Writes the header when it changed. Commit then commits the file to the
  // device. Close also releases the file; the object is then unusable.
  int Flush();
  int Commit();
  int Close();
  // Releases the file without writing anything: the index is stale.
  void Drop();

 private:
  struct Node;  // one decoded node (index_node.h)

  IndexFile(std::unique_ptr<io::File> file, std::string path, int keyLength);

  int ReadNode(uint32_t number, Node* node);
  int WriteNode(const Node& node);
  // `first` then `second`, as two WriteNode calls would leave the file.
  int WriteNodes(const Node& first, const Node& second);
  const uint8_t* CachedNode(uint32_t number) const;
  void KeepNode(uint32_t number, const uint8_t* bytes);
  void ForgetNode(uint32_t number);
  // Reads the cache page holding node `number` in one read and keeps every
  // whole node of it that is not kept yet (the header, node 0, never).
  int ReadPage(uint32_t number);
  void ForgetAll();
  // The remembered leftmost (rightmost) node, read, when it still is one:
  // *found false when none is remembered or it no longer fits.
  int RememberedEnd(bool last, Node* node, bool* found);
  int Fail(int number, std::string message);
  int Corrupt(const std::string& what);
  int KeyLengthError(const std::string& key);
  int ReadChild(uint32_t child, uint32_t parent, Node* node);
  int Descend(const std::string& key, Node* leaf, bool* right);
  int Neighbour(uint32_t number, bool forward, uint32_t* out);
  int End(bool last, uint32_t* result);
  int Leftmost(Node* node);
  int Rightmost(Node* node);
  int Unlink(uint32_t number);
  int SetChild(uint32_t parent, uint32_t oldChild, uint32_t newChild);

  std::unique_ptr<io::File> file_;
  std::string path_;
  int keyLength_;
  uint32_t first_ = 0;
  uint32_t last_ = 0;
  uint32_t count_ = 0;
  uint32_t nodesInFile_ = 0;
  bool partialNode_ = false;  // the file ends inside a node
  uint32_t freedNode_ = 0;    // 0 = none remembered
  bool headerChanged_ = false;
  std::string message_;

  bool caching_ = true;
  static constexpr size_t kCachePageNodes = 256;
  struct CachePage;                                // index_cache.cpp
  std::vector<std::unique_ptr<CachePage>> cache_;  // node k in page k / 256, as in the file
  uint32_t firstNode_ = 0;                         // leftmost / rightmost node; 0 = not known
  uint32_t lastNode_ = 0;
};

}  // namespace store
