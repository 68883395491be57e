#pragma once
// The dBASE table engine: numbered work areas, each holding one open table
// with its memo file and up to 16 indexes, and one current work area on which
// every table operation acts.
//
// Ownership and lifetime: the Engine owns every open file; the caller owns
// the FileSystem, the clock and each table's record buffer, which must all
// outlive the Engine (or the table's closing). The destructor closes every
// table as CloseDatabases does. Nothing is global: several engines can run
// side by side.
//
// Errors: every operation clears the error number at entry and on failure
// sets it (ErrorNumber) with a message naming what failed, the file or key
// and, in square brackets, the operation (ErrorMessage). With halting on
// (the default) a failure then calls the fatal handler: the engine reports
// the halt to its caller and never prints or exits itself. The program's
// own handler (shell/fatal.h) returns the terminal to normal, prints the
// halt report and exits; a handler that returns, or none at all, lets the
// operation return its number, as with halting off. Operations return the
// error number (0 = success).
//
// Record buffers: `USE` binds the caller's record struct through a Schema
// (schema.h). Navigation reads records into it; `Append` and `Replace` write
// from it. Key makers, filters and while-conditions read the same struct.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "io/file.h"
#include "store/engine/date_text.h"
#include "store/engine/schema.h"

namespace store {

class IndexJournal;
class MemoStream;
struct WorkArea;
struct OpenIndex;

// Builds the key of the record in the buffer; the same length every time.
using KeyMaker = std::function<std::string()>;
// A record test on the buffer (filter, while-condition).
using Condition = std::function<bool()>;
using FatalHandler = std::function<void(int number, const std::string& message)>;

constexpr int kWorkAreas = 10;
constexpr int kIndexSlots = 16;

class Engine {
 public:
  // Date form from the country code (base::CountryFromEnvironment, read
  // once at the start), century off, system clock.
  Engine(io::FileSystem& fs, int countryCode);
  // A given clock (tests) and date settings.
  Engine(io::FileSystem& fs, const base::DateClock& clock, DateSettings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The program's one clock: every "today" and "now" asks it.
  const base::DateClock& Clock() const { return *clock_; }

  // --- errors and settings -------------------------------------------------
  [[nodiscard]] int ErrorNumber() const { return error_; }
  const std::string& ErrorMessage() const { return message_; }
  void SetHalting(bool on) { halting_ = on; }
  bool Halting() const { return halting_; }
  // An empty handler takes the one set away.
  void SetFatalHandler(FatalHandler handler);
  // Navigation skips records marked deleted (off at start).
  void SetDeletedHidden(bool on) { deletedHidden_ = on; }
  bool DeletedHidden() const { return deletedHidden_; }
  // Date texts in buffers carry the century (off at start).
  void SetCentury(bool on);
  void SetDateForm(DateForm form);
  const DateTexts& Dates() const { return dates_; }
  // "," for the forms 3 to 6, else ".": the decimal mark of number texts.
  char DecimalMark() const;
  char ThousandsSeparator() const;

  // Repairs the engine made on its own since the last call, one line each,
  // for the program to show (status line, message box): an index rebuilt
  // because it was damaged or its last update did not finish, a pack that
  // an earlier run left half-way finished or undone.
  std::vector<std::string> TakeNotes();

  // --- date operations (errors reported the engine's way) ------------------
  bool ValidDate(const std::string& text) const { return dates_.ValidDate(text); }
  std::string DatePlus(const std::string& text, int16_t n);
  std::string DateFrom(int year, int month, int day);
  std::string TodayDate() const { return dates_.TodayDate(); }
  int DateMonth(const std::string& text) const { return dates_.DateMonth(text); }
  int DateDay(const std::string& text) const { return dates_.DateDay(text); }
  int DateYear(const std::string& text) const { return dates_.DateYear(text); }
  std::string DateSortText(const std::string& text) const { return dates_.DateSortText(text); }
  std::string TimeOfDay() const { return dates_.TimeOfDay(); }

  // --- work areas and tables -----------------------------------------------
  // Makes work area 1..kWorkAreas current.
  int Select(int area);
  int SelectedArea() const { return current_; }

  // A new empty table (".DBF" added when the name has no extension) and,
  // when a field is of type M, its empty memo file. `fields` is normalised
  // in place (upper case, fixed widths, decimals only for N and F).
  [[nodiscard]] int CreateDbf(const std::string& name, std::vector<FieldDescriptor>& fields);
  [[nodiscard]] int CreateDbf(const std::string& name, const Schema& schema);

  // Opens a table in the current work area (closing what it held), binds
  // `buffer` through `schema` and makes the first record current.
  template <class Record>
  [[nodiscard]] int USE(const std::string& name, const Schema& schema, Record& buffer) {
    return USE(name, schema, &buffer, std::type_index(typeid(Record)));
  }
  [[nodiscard]] int USE(const std::string& name, const Schema& schema, void* buffer,
                        std::type_index type);

  // Blanks the current area's buffer (texts blanks, dates the blank date,
  // numbers 0, deletion flag false); the position does not change.
  void ClearRecord();
  // Closes every area: every index changed in this run committed and ended
  // in its journal (never a stale index, whose update failed: its header is
  // not written and the journal keeps naming it), table headers rewritten as
  // the change state asks, memo and table files closed, the index journals
  // closed.
  [[nodiscard]] int CloseDatabases();

  // --- indexes ---------------------------------------------------------------
  // `name` carries the options (" DESCENDING", " NOCACHE", " SOUNDEX").
  // Set_Index_To opens an existing index into slot `order` (1..16); its entry
  // count must equal the record count, its shape pass IndexFile::CheckShape,
  // the index journal must not name it as unfinished (all 222 otherwise) and
  // the key maker's key must have its length. Opened into the controlling
  // slot, it moves to its first entry.
  int Set_Index_To(KeyMaker keyMaker, const std::string& name, int order);
  // After a Set_Index_To that failed: whether the index was refused only
  // because its journal still names it, which is what a run that changed it
  // and ended before closing (a kill, a power cut) leaves.
  [[nodiscard]] bool IndexLeftUnsettled() const { return indexLeftUnsettled_; }
  // Builds (or rebuilds) the index file from every record, deleted ones
  // included; the current record stays current. An open index of the same
  // file takes the new one in place.
  [[nodiscard]] int Index_On(const KeyMaker& keyMaker, const std::string& name);
  // The same, converting for each record only the deletion flag and the
  // fields named in `keyFields`, which must be all that the key maker reads
  // (the other members keep what they held); a name the table lacks is 220.
  [[nodiscard]] int Index_On(const KeyMaker& keyMaker, const std::string& name,
                             const std::vector<std::string>& keyFields);
  // Called while an index is built (Index_On, and the rebuilds of Pack and
  // of a damaged index) after each batch of records read, with the records
  // read so far and the table's record count; empty: none.
  using BuildProgress = std::function<void(uint32_t done, uint32_t total)>;
  void SetBuildProgress(BuildProgress progress) { buildProgress_ = std::move(progress); }
  // Makes the index opened into slot `order` the controlling one; the
  // current record stays current.
  int SET_ORDER_TO(int order);

  // --- navigation ------------------------------------------------------------
  int GoTop();
  int GoBottom();
  int SKIP(int count = 1);
  int GO(uint32_t record);
  // The first entry of the controlling index whose key starts with `key`
  // and which navigation would not skip; none: the table goes to its end.
  // Found() tells which.
  int FIND(const std::string& key);
  // While set, navigation also skips records the condition refuses.
  void Set_Filter_To(Condition condition);
  // While set, a forward SKIP that reaches a record the condition refuses
  // ends at the end of the table.
  void Set_While_To(Condition condition);
  // Reads every record of the current area in file order, in large blocks,
  // converting into the buffer only the deletion flag and the fields named
  // in `fields` (a name the table lacks is 220; the other members keep what
  // they held), and calls `visit` with each record's number; false stops the
  // scan after that record. Records marked deleted are visited too (the
  // buffer's flag tells), and filters and index orders play no part. The
  // position does not move, and the current record as it was last read or
  // written is back in the buffer afterwards, after a failed read too (what
  // the buffer held and no write had stored yet is gone).
  using RecordScan = std::function<bool(uint32_t record)>;
  int ScanRecords(const std::vector<std::string>& fields, const RecordScan& visit);
  [[nodiscard]] bool dEOF() const;
  [[nodiscard]] bool dBOF() const;
  [[nodiscard]] bool Found() const { return found_; }
  uint32_t RecCount() const;
  uint32_t RecNo() const;

  // --- writes ----------------------------------------------------------------
  // Append and Replace make every open index's key first (a wrong length
  // writes nothing), name the indexes they will change in the index journal
  // (committed once, the first time an index changes after it was opened or
  // settled), write and commit the record, then write the index nodes
  // without a commit (their headers when they are settled): the journal
  // names the indexes as dirty until they are committed at close (or
  // rebuilt), and a start after a kill or a power cut rebuilds them from the
  // table. When an index turns out damaged (222, 254, 212) it is rebuilt at
  // once and the write succeeds, with a note (TakeNotes). When
  // an index write fails otherwise (disk full, I/O error) the record is put
  // back as it was (an appended one cut off again), the indexes changed so
  // far become stale, and the error is returned: the table is as before the
  // call and the stale indexes are rebuilt before their next use, or at the
  // next start. Navigation (GoTop, GoBottom, SKIP, FIND, SET_ORDER_TO)
  // rebuilds stale indexes first, and rebuilds and retries once when it
  // meets a damaged controlling index.
  [[nodiscard]] int Append();
  [[nodiscard]] int Replace();
  // Marks the current record deleted (one byte, committed).
  [[nodiscard]] int DeleteRec();
  // Removes the records marked deleted, packs the memo file, rebuilds every
  // open index and makes record 1 current. The packed table and memo file
  // are written whole beside the old ones and switched in together
  // (pack_switch.h); the old files are never written. A failure before the
  // switch leaves both old files open and in use; a failure during it
  // closes the work area (the next start finishes the switch); a failed
  // index rebuild after it leaves that index stale.
  [[nodiscard]] int Pack();
  // Called by Pack before each record of the table is copied, with the
  // number of records gone through and the table's record count; false
  // stops the pack there, before the switch: the old files stay, whole and
  // in use, the scratch files go, and Pack returns 0 with *stopped true.
  using PackProgress = std::function<bool(uint32_t done, uint32_t total)>;
  [[nodiscard]] int Pack(const PackProgress& progress, bool* stopped);

  // Binds a memo stream to a memo field of the current work area's buffer,
  // named by its field name or given as the member itself.
  int AssignMemo(MemoStream& stream, const std::string& fieldName);
  int AssignMemo(MemoStream& stream, const int32_t& member) {
    return AssignMemoMember(stream, &member);
  }
  int AssignMemo(MemoStream& stream, const uint32_t& member) {
    return AssignMemoMember(stream, &member);
  }

 private:
  friend class MemoStream;

  int AssignMemoMember(MemoStream& stream, const void* member);
  WorkArea* Current();
  WorkArea* Area(int number);
  void ClearError() {
    error_ = 0;
    message_.clear();
  }
  int Fail(int number, std::string message);
  int NoTable(const char* operation);
  void CloseArea(WorkArea* area, int* firstError, std::string* firstMessage);

  // Record access on an area.
  int Load(WorkArea& area, uint32_t record);
  bool Skipped(WorkArea& area);
  void ToEnd(WorkArea& area);
  void ClearBuffer(WorkArea& area);
  void RefreshKeys(WorkArea& area);
  // Fills the bound buffer from one raw record, deletion mark first.
  // Every field, or (with `only`) the fields whose entry is true.
  void Decode(WorkArea& area, std::string_view raw, const std::vector<bool>* only = nullptr);
  int Encode(WorkArea& area, std::string* raw);
  int MakeKey(WorkArea& area, int slot, std::string* key, const char* operation);
  // The keys an Append or Replace made, by index slot (0 unused).
  using SlotKeys = std::array<std::string, kIndexSlots + 1>;
  // Writes one changed index's key for the area's record; 0 or the number.
  using KeyWrite = std::function<int(int slot, OpenIndex& index, const std::string& key)>;
  // After the record is written: `write` for each of the `changed` slots in
  // turn, then every open index holds its new key. The first failure stops
  // the writes and ends as IndexUpdateFailed does, with `rollBack` taking
  // the record back.
  int CommitKeys(WorkArea& area, const SlotKeys& keys, const std::vector<int>& changed,
                 const KeyWrite& write, const std::function<int()>& rollBack);
  int LocateCurrent(WorkArea& area);
  int IndexFailure(WorkArea& area, int number);

  // Navigation in record order and in index order.
  int TopOrBottom(WorkArea& area, bool top);
  int Step(WorkArea& area, bool forward, bool* ran);
  int SkipIn(WorkArea* area, int count);
  int FindIn(WorkArea* area, const std::string& key);

  // Pack (engine_pack.cpp).
  int WritePacked(WorkArea& area, uint32_t* kept, const PackProgress& progress, bool* stopped);
  int SwitchPacked(WorkArea& area);
  int RecoverPack(const std::string& tablePath);
  int Rebuild(WorkArea& area, int slot);

  // Index journal and repairs (engine_repair.cpp).
  IndexJournal& JournalOf(const std::string& indexPath);
  std::vector<std::string> IndexPaths(WorkArea& area, const std::vector<int>& slots);
  int BeginIndexUpdate(WorkArea& area, const std::vector<int>& slots);
  // An index the journal names as dirty is committed and its entry ended;
  // a clean or stale one is left as it is. Never halts (the close path
  // uses it): a failure is returned with its text in `message`.
  int SettleIndex(OpenIndex& index, std::string* message);
  int IndexUpdateFailed(WorkArea& area, const std::vector<int>& slots, int number,
                        std::string message, const std::function<int()>& rollBack);
  int RepairIndexes(WorkArea& area);
  int WithIndexRepair(WorkArea& area, const std::function<int()>& operation);
  void AddNote(std::string note) { notes_.push_back(std::move(note)); }
  static bool IndexDamage(int number);
  int BuildIndex(WorkArea& area, const KeyMaker& keyMaker, const std::string& name, int reuseSlot,
                 const std::vector<bool>* convert = nullptr);

  // Memo streams.
  int ReadMemo(int areaNumber, size_t field, std::vector<std::string>* lines,
               std::vector<bool>* softEnds);
  int StoreMemo(int areaNumber, size_t field, const std::vector<std::string>& lines,
                const std::vector<bool>& softEnds);
  int CheckMemoField(int areaNumber, size_t field, WorkArea** area);

  io::FileSystem& fs_;
  std::unique_ptr<base::DateClock> ownClock_;
  const base::DateClock* clock_;
  DateTexts dates_;
  std::array<std::unique_ptr<WorkArea>, kWorkAreas + 1> areas_;
  int current_ = 1;
  int error_ = 0;
  std::string message_;
  bool halting_ = true;
  bool inFatal_ = false;
  FatalHandler fatal_;
  bool deletedHidden_ = false;
  bool indexLeftUnsettled_ = false;
  bool found_ = false;
  // Blocks of the text that the last memo read returned, in any area: a
  // new text adds them to the memo file's abandoned-block count.
  uint32_t lastMemoBlocks_ = 0;
  // One journal per directory that holds open indexes, by directory.
  std::map<std::string, std::unique_ptr<IndexJournal>> journals_;
  std::vector<std::string> notes_;
  BuildProgress buildProgress_;
  // While a navigation runs under WithIndexRepair, a failure that a damaged
  // index caused does not halt: the index is rebuilt and the step retried.
  bool repairArmed_ = false;
  bool indexSuspect_ = false;
};

}  // namespace store
