/*
 * Opens, creates and closes tables in the numbered work areas and carries records between their
 * raw bytes and the caller's struct, with the error reporting the operations share. An operation
 * that can fail clears the old error, acts on the area current_ names and hands a failure to Fail,
 * which stores it and may call the fatal handler. USE fills an area's table, schema, buffer and
 * raw record together, and CloseArea resets them together, so record work needs a USE that
 * succeeded. Load reads into area.raw and Decode passes that on to the struct; Encode goes the
 * other way, into a string its caller supplies.
 */
#include "store/engine/engine.h"

#include "io/errors.h"
#include "store/engine/field_codec.h"
#include "store/engine/index_journal.h"
#include "store/engine/work_area.h"

namespace store {

// Members are initialised in the order the class declares them: ownClock_ has to stand before
// clock_ and dates_, because both are made from it here.
Engine::Engine(io::FileSystem& fs, int countryCode)
    : fs_(fs),
      ownClock_(std::make_unique<base::SystemDateClock>()),
      clock_(ownClock_.get()),
      dates_(DateSettings{FormFromCountry(countryCode), false}, *ownClock_) {
  // Slot 0 stays null so that an area's number is its index; this is why loops over areas_ test
  // the pointer first.
  for (int i = 1; i <= kWorkAreas; ++i) {
    areas_[static_cast<size_t>(i)] = std::make_unique<WorkArea>();
    areas_[static_cast<size_t>(i)]->number = i;
  }
}

// ownClock_ stays empty here: the engine only points at the caller's clock, which has to outlive
// it.
Engine::Engine(io::FileSystem& fs, const base::DateClock& clock, DateSettings settings)
    : fs_(fs), clock_(&clock), dates_(settings, clock) {
  for (int i = 1; i <= kWorkAreas; ++i) {
    areas_[static_cast<size_t>(i)] = std::make_unique<WorkArea>();
    areas_[static_cast<size_t>(i)]->number = i;
  }
}

Engine::~Engine() {
  // Closing at the end must not halt: the program is already on its way out,
  // and a destructor has nobody to tell; a caller that cares closes first.
  inFatal_ = true;
  (void)CloseDatabases();
}

// --- errors ------------------------------------------------------------------

void Engine::SetFatalHandler(FatalHandler handler) {
  fatal_ = std::move(handler);
}

// Returns the number it was given, so that a caller can end with "return Fail(...)". The handler
// runs only with halting on, outside another handler call, and not while a navigation that can
// repair its index has met a damaged one. A failure inside the handler is therefore stored but
// does not call the handler again.
int Engine::Fail(int number, std::string message) {
  error_ = number;
  message_ = std::move(message);
  if (halting_ && !inFatal_ && !(repairArmed_ && indexSuspect_)) {
    inFatal_ = true;
    // The handler gets copies, because a CloseDatabases inside it runs ClearError, which would
    // empty message_ while the handler still reads it.
    int savedNumber = error_;
    std::string savedMessage = message_;
    if (fatal_) fatal_(savedNumber, savedMessage);
    inFatal_ = false;
    // The handler may have closed the tables, which clears the number.
    error_ = savedNumber;
    message_ = std::move(savedMessage);
  }
  return number;
}

int Engine::NoTable(const char* operation) {
  return Fail(io::kErrNoDatabase,
              "No database open in work area " + std::to_string(current_) + " [" + operation + "]");
}

// Relies on current_ lying in 1..kWorkAreas, which Select enforces; Area is the variant that
// checks its number and returns null.
WorkArea* Engine::Current() {
  return areas_[static_cast<size_t>(current_)].get();
}

WorkArea* Engine::Area(int number) {
  if (number < 1 || number > kWorkAreas) return nullptr;
  return areas_[static_cast<size_t>(number)].get();
}

// --- settings and dates --------------------------------------------------------

void Engine::SetCentury(bool on) {
  // The settings are read, changed in one member and put back whole, so that the date form stays
  // as it was.
  DateSettings settings = dates_.Settings();
  settings.century = on;
  dates_.SetSettings(settings);
}

void Engine::SetDateForm(DateForm form) {
  DateSettings settings = dates_.Settings();
  settings.form = form;
  dates_.SetSettings(settings);
}

char Engine::DecimalMark() const {
  return dates_.Settings().form >= 3 ? ',' : '.';
}
char Engine::ThousandsSeparator() const {
  return dates_.Settings().form >= 3 ? '.' : ',';
}

// The date code reports through out parameters, and Fail turns that into the engine's error. The
// result is returned after a failure too, so a caller has to look at ErrorNumber rather than at
// the text.
std::string Engine::DatePlus(const std::string& text, int16_t n) {
  ClearError();
  int error = 0;
  std::string message;
  std::string result = dates_.DatePlus(text, n, &error, &message);
  if (error != 0) Fail(error, message);
  return result;
}

std::string Engine::DateFrom(int year, int month, int day) {
  ClearError();
  int error = 0;
  std::string message;
  std::string result = dates_.DateFrom(year, month, day, &error, &message);
  if (error != 0) Fail(error, message);
  return result;
}

// --- work areas and tables -------------------------------------------------------

int Engine::Select(int area) {
  ClearError();
  // A refused number leaves the current area selected. Letting 0 through would make Current return
  // the null slot, and 11 would index past the array.
  if (area < 1 || area > kWorkAreas)
    return Fail(io::kErrInvalidParameter,
                "Invalid work area " + std::to_string(area) + " [Select]");
  current_ = area;
  return 0;
}

int Engine::CreateDbf(const std::string& name, const Schema& schema) {
  // The other overload normalises its fields in place; working on this local list keeps the
  // caller's schema unchanged.
  std::vector<FieldDescriptor> fields = schema.Descriptors();
  return CreateDbf(name, fields);
}

// The fields and the open areas are checked before a file is created, so a refusal at that stage
// leaves the disk as it was. The caller's list may by then be partly normalised.
int Engine::CreateDbf(const std::string& name, std::vector<FieldDescriptor>& fields) {
  ClearError();
  const std::string path = TableFileName(name);
  bool memo = false;
  for (FieldDescriptor& field : fields) {
    // Comes before the type test, which knows only upper-case letters.
    NormaliseField(&field);
    if (field.type != 'C' && field.type != 'N' && field.type != 'F' && field.type != 'D' &&
        field.type != 'L' && field.type != 'M')
      return Fail(io::kErrBadFieldType, "Field: " + field.name + " [" + std::string(1, field.type) +
                                            "] in " + path + " is not a valid field type.");
    // A width the descriptor's byte cannot hold would make a file that no
    // reader, this engine included, can take apart again.
    if (field.width < 1 || field.width > 255 || field.decimals < 0 || field.decimals > 255)
      return Fail(io::kErrInvalidParameter, "Field: " + field.name + " width " +
                                                std::to_string(field.width) + " in " + path +
                                                " is not valid. [CreateDbf]");
    memo = memo || field.type == 'M';
  }
  // The header takes one descriptor-sized block for its fixed part, one for each field and one
  // closing byte. With blocks of 32 bytes, 10 fields need 32 * 11 + 1 = 353 bytes.
  if (kDescriptorSize * (fields.size() + 1) + 1 > static_cast<size_t>(kMaxHeaderRead))
    return Fail(io::kErrInvalidParameter, "Too many fields for " + path + " [CreateDbf]");
  for (const auto& area : areas_)
    if (area && area->table && area->table->Path() == path)
      return Fail(io::kErrFileInUse, "File: " + path + " is already in use.");

  // The memo file first: a table file that exists always has its memo file,
  // so a creation cut short is simply done again at the next start.
  if (memo) {
    const std::string memoPath = MemoFileName(path);
    int rc = MemoFile::Create(fs_, memoPath);
    if (rc != 0) return Fail(rc, "Cannot create memo file " + memoPath + " [CreateDbf]");
  }
  std::string message;
  int rc = TableFile::Create(fs_, path, fields, clock_->Now(), &message);
  if (rc != 0) return Fail(rc, message);
  return 0;
}

// The arguments and the other areas are checked before the old table is closed, so those refusals
// leave it open. From there until the new table is stored in the area, a failure leaves the area
// empty, because table and memo are held in locals. A failure of the final move to the first
// record comes later and leaves the new table open.
int Engine::USE(const std::string& name, const Schema& schema, void* buffer, std::type_index type) {
  ClearError();
  const std::string path = TableFileName(name);
  // The buffer arrives as a bare pointer, so the type recorded in the schema is the one check that
  // its member addresses belong to this struct.
  if (buffer == nullptr || schema.Fields().empty() || schema.RecordType() != type)
    return Fail(io::kErrInvalidParameter,
                "Buffer is NIL or size is zero, attempting to open " + path + " [USE]");
  // The current area is left out because its table is closed just below; a table can thus be
  // reopened in its own area.
  for (const auto& other : areas_)
    if (other && other->number != current_ && other->table && other->table->Path() == path)
      return Fail(io::kErrFileInUse, "File: " + path + " is already in use.");

  WorkArea* area = Current();
  int closeError = 0;
  std::string closeMessage;
  CloseArea(area, &closeError, &closeMessage);

  // A pack that an earlier run left half-way is finished or undone first.
  if (int rc = RecoverPack(path)) return Fail(rc, "Error packing " + path + " [USE]");
  // A record a power cut tore while it was rewritten is made whole.
  if (int rc = JournalOf(path).ApplyRedo(path))
    return Fail(rc, JournalOf(path).FailureMessage("Error reading index journal " +
                                                   JournalOf(path).Path() + " [USE]"));
  std::unique_ptr<TableFile> table;
  std::string message;
  FieldDescriptor badField;
  int rc = TableFile::Open(fs_, path, *clock_, &table, &message, &badField);
  if (rc != 0) return Fail(rc, message);

  const std::vector<FieldDescriptor>& fileFields = table->Fields();
  int recordSize = BufferSize(fileFields);
  int bufferSize = schema.BufferSize();
  // Unequal field counts make fits false at once, which keeps the loop from indexing past the
  // shorter list.
  bool fits = schema.Valid() && fileFields.size() == schema.Fields().size();
  for (size_t i = 0; fits && i < fileFields.size(); ++i) {
    const BoundField& bound = schema.Fields()[i];
    // Fields are matched by position and type, not by name. Only C fields must agree in width:
    // this test refuses C 20 against C 25 but lets N 8 pass against N 10, and Decode and Encode
    // then use the width in the file.
    fits = MemberFits(fileFields[i], bound.member->Type()) &&
           fileFields[i].type == bound.descriptor.type &&
           (fileFields[i].type != 'C' || fileFields[i].width == bound.descriptor.width);
  }
  if (recordSize != bufferSize || !fits)
    return Fail(io::kErrInvalidSize,
                "Database record/buffer size mismatch: " + path + " [USE]\n\r" + "Record Size=" +
                    std::to_string(recordSize) + ", Buffer Size=" + std::to_string(bufferSize));

  // An append cut short may have left the count and the records apart.
  std::string mended;
  if (int mend = table->Mend(&mended)) return Fail(mend, table->ErrorMessage());
  if (!table->LengthNote().empty()) AddNote(table->LengthNote());
  if (!mended.empty()) AddNote(mended);

  std::unique_ptr<MemoFile> memo;
  if (table->HasMemoFile()) {
    const std::string memoPath = MemoFileName(path);
    rc = MemoFile::Open(fs_, memoPath, &memo);
    if (rc != 0) return Fail(rc, memoPath + " [USE or PACK]");
  }

  area->table = std::move(table);
  area->memo = std::move(memo);
  // The area keeps its own copy of the schema, so the caller's may go; the buffer is only pointed
  // at and has to stay.
  area->schema = std::make_unique<Schema>(schema);
  area->buffer = buffer;
  area->raw.assign(static_cast<size_t>(area->table->RecordLength()), ' ');
  area->order = 1;
  area->filter = nullptr;
  area->whileCondition = nullptr;
  // An empty table has no record to stand on: ToEnd sets RecNo to 0 + 1 = 1 and eof, and bof is
  // set as well.
  if (area->table->RecordCount() > 0) return TopOrBottom(*area, true);
  ToEnd(*area);
  area->bof = true;
  return 0;
}

// Without an open table this does nothing and reports no error. ClearBuffer blanks area.raw along
// with the struct.
void Engine::ClearRecord() {
  ClearError();
  WorkArea* area = Current();
  if (area->table) ClearBuffer(*area);
}

// Goes on after a failure so that the remaining files are closed too, and keeps only the first
// error. It hands that back instead of calling Fail, so the handler does not run with the area
// half closed.
void Engine::CloseArea(WorkArea* area, int* firstError, std::string* firstMessage) {
  auto note = [&](int rc, const std::string& message) {
    if (rc != 0 && *firstError == 0) {
      *firstError = rc;
      *firstMessage = message;
    }
  };
  for (auto& slot : area->slots) {
    if (!slot) continue;
    // A stale index lacks an update. Settling it would end its journal entry, and the next start
    // would then take it for complete.
    if (slot->stale) {
      slot->file->Drop();
    } else {
      // Committed and ended in the journal; one that cannot be stays named
      // and is rebuilt at the next start.
      std::string message;
      note(SettleIndex(*slot, &message), message);
      note(slot->file->Close(), slot->file->ErrorMessage());
    }
    slot.reset();
  }
  if (area->table) note(area->table->Close(), area->table->ErrorMessage());
  if (area->memo) area->memo->Close();
  // Resetting the whole struct would wipe the number too, and USE compares it with current_.
  int number = area->number;
  *area = WorkArea();
  area->number = number;
}

// Areas go before journals, because closing an area settles its indexes in them. Fail comes last,
// so the handler runs once, with the first error, after everything has been gone through.
int Engine::CloseDatabases() {
  ClearError();
  int firstError = 0;
  std::string firstMessage;
  for (auto& area : areas_)
    if (area) CloseArea(area.get(), &firstError, &firstMessage);
  for (auto& [directory, journal] : journals_)
    if (int rc = journal->Close(); rc != 0 && firstError == 0) {
      firstError = rc;
      firstMessage = journal->FailureMessage("Error writing index journal " + journal->Path());
    }
  journals_.clear();
  if (firstError != 0) return Fail(firstError, firstMessage);
  return 0;
}

// --- record access ---------------------------------------------------------------

int Engine::Load(WorkArea& area, uint32_t record) {
  TableFile& table = *area.table;
  area.raw.resize(static_cast<size_t>(table.RecordLength()));
  // Changes only raw and the struct; recNo, eof and bof are left to the caller. After a failed
  // read Decode is not reached, so the struct keeps what it held.
  int rc = table.ReadRecord(record, area.raw.data());
  if (rc != 0) return Fail(rc, table.ErrorMessage());
  Decode(area, area.raw);
  return 0;
}

// Expects a whole raw record, never an empty one, since byte 0 is the deletion mark. Field offsets
// count from that byte: a C 10 followed by an N 5 lie at 1 and 11 in a record of 16 bytes. Schema
// field i is paired with table field i, which USE has checked.
void Engine::Decode(WorkArea& area, std::string_view raw, const std::vector<bool>* only) {
  const TableFile& table = *area.table;
  *area.schema->DeletedFlag(area.buffer) = raw[0] == '*';
  const std::vector<BoundField>& fields = area.schema->Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    // The list needs one entry for each field, in table order; a member left out keeps its earlier
    // value.
    if (only != nullptr && !(*only)[i]) continue;
    const FieldDescriptor& field = table.Fields()[i];
    DecodeField(
        field, fields[i].member->Type(),
        raw.substr(static_cast<size_t>(table.FieldOffset(i)), static_cast<size_t>(field.width)),
        fields[i].member->Address(area.buffer), dates_);
  }
}

// The inverse of Decode. On failure the string already holds the fields before the one that did
// not fit, so it must not be written to the table.
int Engine::Encode(WorkArea& area, std::string* raw) {
  TableFile& table = *area.table;
  raw->assign(static_cast<size_t>(table.RecordLength()), ' ');
  (*raw)[0] = *area.schema->DeletedFlag(area.buffer) ? '*' : ' ';
  const std::vector<BoundField>& fields = area.schema->Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (!EncodeField(table.Fields()[i], fields[i].member->Type(),
                     fields[i].member->Address(area.buffer), raw->data() + table.FieldOffset(i),
                     dates_))
      return Fail(io::kErrNumberTooWide, "Field: " + table.Fields()[i].name + " in " + area.Name() +
                                             " holds a number too wide for it [Replace/Append]");
  return 0;
}

void Engine::ClearBuffer(WorkArea& area) {
  *area.schema->DeletedFlag(area.buffer) = false;
  const std::vector<BoundField>& fields = area.schema->Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    ClearMember(area.table->Fields()[i], fields[i].member->Type(),
                fields[i].member->Address(area.buffer), dates_);
  // The raw record is blanked too, so that Skipped does not see the deletion mark of the record
  // read before.
  area.raw.assign(static_cast<size_t>(area.table->RecordLength()), ' ');
}

// The deletion mark is taken from raw but the filter reads the struct, so both have to hold the
// same record when this is called. A hidden deleted record is skipped without calling the filter.
bool Engine::Skipped(WorkArea& area) {
  if (deletedHidden_ && !area.raw.empty() && area.raw[0] == '*') return true;
  return area.filter && !area.filter();
}

void Engine::ToEnd(WorkArea& area) {
  // One past the last record: with 5 records, RecNo gives 6 at the end.
  area.recNo = area.table->RecordCount() + 1;
  area.eof = true;
  ClearBuffer(area);
  area.node = 0;
  area.nodeKnown = true;
  // Has to follow ClearBuffer, since key makers read the struct; the stored keys become those of a
  // blank record.
  RefreshKeys(area);
}

void Engine::RefreshKeys(WorkArea& area) {
  for (auto& slot : area.slots)
    if (slot) slot->storedKey = TransformKey(slot->options, slot->keyMaker());
}

// The slot has to hold an open index, because it is dereferenced unchecked. On a wrong length the
// key string has already been overwritten.
int Engine::MakeKey(WorkArea& area, int slot, std::string* key, const char* operation) {
  OpenIndex& index = *area.slots[static_cast<size_t>(slot)];
  std::string text = index.keyMaker();
  *key = TransformKey(index.options, text);
  // The length is measured after TransformKey, as that is the form the index holds; the message
  // shows the text as the key maker returned it.
  if (static_cast<int>(key->size()) != index.file->KeyLength())
    return Fail(io::kErrInvalidSize,
                "Incorrect key length returned by user defined key maker.\r\nExpected Length= " +
                    std::to_string(index.file->KeyLength()) + "\r\nKey= [" + text + "] " +
                    index.name + " " + operation);
  return 0;
}

// --- simple queries ---------------------------------------------------------------

bool Engine::dEOF() const {
  // With no table open, dEOF and dBOF both answer true, so a loop that runs until dEOF ends at
  // once.
  const WorkArea& area = *areas_[static_cast<size_t>(current_)];
  return !area.table || area.eof;
}

bool Engine::dBOF() const {
  const WorkArea& area = *areas_[static_cast<size_t>(current_)];
  return !area.table || area.bof;
}

uint32_t Engine::RecCount() const {
  const WorkArea& area = *areas_[static_cast<size_t>(current_)];
  return area.table ? area.table->RecordCount() : 0;
}

uint32_t Engine::RecNo() const {
  const WorkArea& area = *areas_[static_cast<size_t>(current_)];
  return area.table ? area.recNo : 0;
}

void Engine::Set_Filter_To(Condition condition) {
  // Setting a filter moves nothing: the current record stays even if the condition refuses it. An
  // empty condition removes the filter, and so does closing the area or opening another table in
  // it.
  Current()->filter = std::move(condition);
}
void Engine::Set_While_To(Condition condition) {
  Current()->whileCondition = std::move(condition);
}

}  // namespace store
