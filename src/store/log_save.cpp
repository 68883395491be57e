#include "store/log_save.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>

#include "base/number.h"
#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/engine/memo_stream.h"
#include "store/text.h"

namespace store {
namespace {

constexpr const char* kUndoName = "ZYMOLOG.UND";
constexpr const char* kUndoHead = "ZYMO UNDO 1";
// Closes the text; ParseUndo accepts a file only once it has reached this line, so a cut-off file
// is told from a whole one.
constexpr const char* kUndoEnd = "END";

// What putting a save back takes.
struct Undo {
  // A record written over: its area, number and image before the save.
  struct Image {
    int area = 0;
    uint32_t recNo = 0;
    std::string image;
  };
  // Records appended after `count` in `area` belong to the save when their
  // ID_LOG is `id`.
  struct Appended {
    int area = 0;
    uint32_t count = 0;
    int32_t id = 0;
  };
  // Filled before the first write, the log record ahead of the hop rows.
  std::vector<Image> images;
  std::vector<Appended> appended;
};

// Hexadecimal keeps blanks and line ends inside a text from splitting the image into extra words:
// "A b" becomes 412062. An empty text becomes "-", because an empty word would vanish when the
// stream is read and shift every later field.
std::string ToHex(std::string_view bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  // Unsigned, so that a byte of 128 or more does not become a negative index after the shift.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// Reverses ToHex and takes only its lower-case digits. On false, `out` may hold the bytes decoded
// so far.
bool FromHex(std::string_view hex, std::string* out) {
  out->clear();
  if (hex == "-") return true;
  if (hex.size() % 2 != 0) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]);
    int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // For "4a" the digits are 4 and 10, giving 4 * 16 + 10 = 74.
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// The buffer's fields as words: the deleted flag, then each field; texts in
// hexadecimal, dates in their stored form (so a changed date form between
// runs reads them back the same), numbers exactly.
std::string ImageOf(const Schema& schema, void* record, const DateTexts& dates) {
  std::string image = *schema.DeletedFlag(record) ? "1" : "0";
  for (const BoundField& field : schema.Fields()) {
    void* member = field.member->Address(record);
    image += ' ';
    switch (field.member->Type()) {
      case MemberType::kText: {
        const auto& text = *static_cast<std::string*>(member);
        image += ToHex(field.descriptor.type == 'D' ? dates.DateToStored(text) : text);
        break;
      }
      case MemberType::kReal: {
        image += base::GeneralNumber(*static_cast<double*>(member), 17, '.');
        break;
      }
      case MemberType::kInteger:
        image += std::to_string(*static_cast<int32_t*>(member));
        break;
      case MemberType::kUnsigned:
        image += std::to_string(*static_cast<uint32_t*>(member));
        break;
      case MemberType::kLogical:
        image += *static_cast<bool*>(member) ? "1" : "0";
        break;
    }
  }
  return image;
}

bool ReadImage(const Schema& schema, void* record, const std::string& image,
               const DateTexts& dates) {
  std::istringstream in(image);
  std::string word;
  if (!(in >> word) || (word != "0" && word != "1")) return false;
  *schema.DeletedFlag(record) = word == "1";
  for (const BoundField& field : schema.Fields()) {
    if (!(in >> word)) return false;
    void* member = field.member->Address(record);
    char* end = nullptr;
    switch (field.member->Type()) {
      case MemberType::kText: {
        std::string text;
        if (!FromHex(word, &text)) return false;
        *static_cast<std::string*>(member) =
            field.descriptor.type == 'D' ? dates.StoredToDate(text) : text;
        break;
      }
      case MemberType::kReal: {
        // Up to a NUL, as the whole-number words below are read.
        const std::string_view number(word.c_str());
        const base::NumberRead read = base::ReadNumber(number, '.');
        *static_cast<double*>(member) = read.value;
        if (read.used != number.size()) return false;
        break;
      }
      case MemberType::kInteger:
        *static_cast<int32_t*>(member) = static_cast<int32_t>(std::strtol(word.c_str(), &end, 10));
        break;
      case MemberType::kUnsigned:
        *static_cast<uint32_t*>(member) =
            static_cast<uint32_t>(std::strtoul(word.c_str(), &end, 10));
        break;
      case MemberType::kLogical:
        *static_cast<bool*>(member) = word == "1";
        break;
    }
    if (end != nullptr && *end != '\0') return false;
  }
  return true;
}

// One line per item: "A 3 120 57" says that hop records after number 120 with ID_LOG 57 were
// appended by the save, and "R 3 7 ..." carries the image of hop record 7.
std::string UndoText(const Undo& undo) {
  std::string text = std::string(kUndoHead) + "\n";
  for (const Undo::Appended& a : undo.appended)
    text += "A " + std::to_string(a.area) + " " + std::to_string(a.count) + " " +
            std::to_string(a.id) + "\n";
  for (const Undo::Image& i : undo.images)
    text += "R " + std::to_string(i.area) + " " + std::to_string(i.recNo) + " " + i.image + "\n";
  return text + kUndoEnd + "\n";
}

// False for a file that does not read whole.
bool ParseUndo(const std::string& text, Undo* undo) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kUndoHead) return false;
  while (std::getline(in, line)) {
    if (line == kUndoEnd) return true;
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "A") {
      Undo::Appended a;
      if (!(words >> a.area >> a.count >> a.id)) return false;
      undo->appended.push_back(a);
    } else if (kind == "R") {
      Undo::Image i;
      // The image is the rest of the line, blanks included; only the blanks before it are skipped.
      if (!(words >> i.area >> i.recNo) || !std::getline(words >> std::ws, i.image)) return false;
      undo->images.push_back(i);
    } else {
      return false;
    }
  }
  // The lines ran out before the end mark.
  return false;
}

// This helper and the three below take every area other than kHopArea for the log, so another
// table in an undo would need its own case in each.
const Schema& SchemaOf(int area) {
  return area == kHopArea ? HopSchema() : LogSchema();
}
void* BufferOf(Tables& tables, int area) {
  return area == kHopArea ? static_cast<void*>(&tables.hop) : static_cast<void*>(&tables.log);
}
int32_t IdOf(Tables& tables, int area) {
  return area == kHopArea ? tables.hop.ID_LOG : tables.log.ID_LOG;
}
bool DeletedOf(Tables& tables, int area) {
  return area == kHopArea ? tables.hop.deleted : tables.log.deleted;
}

// Puts every record back; the first failure stops it (what is left is put
// back by the next try, from the file).
int PutBack(Tables& tables, const Undo& undo, std::string* message) {
  Engine& engine = tables.GetEngine();
  auto failed = [&] {
    *message = engine.ErrorMessage();
    return engine.ErrorNumber();
  };
  for (const Undo::Appended& a : undo.appended) {
    if (engine.Select(a.area) != 0) return failed();
    for (uint32_t r = a.count + 1; r <= engine.RecCount(); ++r) {
      if (engine.GO(r) != 0) return failed();
      if (IdOf(tables, a.area) == a.id && !DeletedOf(tables, a.area) && engine.DeleteRec() != 0)
        return failed();
    }
  }
  for (auto it = undo.images.rbegin(); it != undo.images.rend(); ++it) {
    if (engine.Select(it->area) != 0) return failed();
    if (it->recNo > engine.RecCount()) continue;  // cut off again by a failed append
    if (engine.GO(it->recNo) != 0) return failed();
    if (!ReadImage(SchemaOf(it->area), BufferOf(tables, it->area), it->image, engine.Dates())) {
      *message = "Unreadable record image in " + std::string(kUndoName);
      return io::kErrInvalidParameter;
    }
    if (engine.Replace() != 0) return failed();
  }
  return 0;
}

int RemoveUndo(io::FileSystem& fs, const std::string& path, std::string* message) {
  int rc = fs.Remove(path);
  if (rc == 0) rc = fs.SyncDir(DirectoryOf(path));
  if (rc != 0) *message = "Error removing " + path;
  return rc;
}

int WriteUndo(io::FileSystem& fs, const std::string& path, const Undo& undo, std::string* message) {
  const std::string text = UndoText(undo);
  int rc = WriteWholeFile(fs, path, text.data(), text.size());
  if (rc != 0) *message = "Error writing " + path;
  return rc;
}

// The save both SaveLogEntry overloads make.
int SaveWithRows(Tables& tables, uint32_t logRecordNo, std::vector<HopRowSave>& rows,
                 uint32_t* savedRecordNo, std::string* message);

}  // namespace

LogRecord LogRecordFrom(const LogEntryTexts& texts, const LogRecordBasis& basis) {
  constexpr size_t kWholeDate = 10;
  auto date = [&basis](const std::string& text) {
    return text.size() == kWholeDate ? text : basis.blankDate;
  };
  LogRecord record;
  record.deleted = false;
  record.ID_LOG = basis.logId;
  record.ID_RCP = basis.recipeId;
  record.DTE_ST = date(texts.dateStarted);
  record.ST_GRAV = TypedNumber(texts.startGravity, basis.point);
  record.DTE_END = date(texts.dateBottled);
  record.END_GRAV = TypedNumber(texts.finishGravity, basis.point);
  record.QTY_HOP_IBU = TypedNumber(texts.hopIbus, basis.point) / kIbuPerStoredUnit;
  record.TXT_LOG = basis.notesBlock;
  return record;
}

HopRowSave HopRowSaveFrom(const HopRowTexts& row, char point) {
  HopRowSave save;
  save.recordNo = row.recordNo;
  const double qty = TypedNumber(row.qty, point);
  save.keep = qty > 0;
  save.values.NAM_HOP = PadRight(row.name, 15);
  save.values.QTY_AAU = TypedNumber(row.aau, point);
  save.values.QTY_OZ = qty;
  save.values.TME_BOIL = static_cast<int32_t>(TypedNumber(row.boilTime, point));
  return save;
}

int SaveLogEntry(Tables& tables, uint32_t logRecordNo, const LogRecord& record,
                 std::vector<HopRowSave>& rows, uint32_t* savedRecordNo, std::string* message) {
  tables.log = record;
  return SaveWithRows(tables, logRecordNo, rows, savedRecordNo, message);
}

int StoreNotesText(Engine& engine, int area, const int32_t& memoField, std::string_view text) {
  HaltingOff quiet(engine);
  if (int rc = engine.Select(area)) return rc;
  MemoStream stream;
  int rc = engine.AssignMemo(stream, memoField);
  if (rc == 0) rc = stream.Rewrite();
  for (size_t start = 0; rc == 0 && start <= text.size();) {
    const size_t end = std::min(text.find('\r', start), text.size());
    // The stream drops line feeds (and every other line end) itself.
    rc = stream.WriteLine(text.substr(start, end - start));
    start = end + 1;
  }
  // A failure before the close stores nothing: the stream is dropped
  // unclosed, so the field keeps its old block number and the engine its
  // message (closing would clear it).
  if (rc != 0) return rc;
  return stream.Close();
}

void DeleteLogEntry(Tables& tables, int32_t logId, LogEntryDeletion* deletion) {
  *deletion = LogEntryDeletion{};
  Engine& engine = tables.GetEngine();
  bool undone = false;
  if (int rc = SettleLogSave(tables, &undone, &deletion->entryMessage)) {
    deletion->entryError = rc;
    return;
  }
  HaltingOff quiet(engine);
  if (tables.FindLog(logId)) {
    const uint32_t recNo = engine.RecNo();
    if (int rc = engine.DeleteRec()) {
      deletion->entryError = rc;
      deletion->entryMessage = engine.ErrorMessage();
    }
    // A mark written whose commit failed reads as deleted: the window and
    // the lists follow what the table shows.
    deletion->gone = deletion->entryError == 0 || (engine.GO(recNo) == 0 && tables.log.deleted);
  } else if (int rc = engine.ErrorNumber()) {
    deletion->entryError = rc;
    deletion->entryMessage = engine.ErrorMessage();
  } else {
    deletion->gone = true;
  }
  if (!deletion->gone) return;
  int rc = 0;
  tables.VisitLogHops(logId, [&engine, &rc] {
    rc = engine.DeleteRec();
    return rc == 0;
  });
  if (rc == 0) rc = engine.ErrorNumber();
  if (rc != 0) {
    deletion->rowsError = rc;
    deletion->rowsMessage = engine.ErrorMessage();
  }
  if (int back = engine.Select(kLogArea); back != 0 && deletion->rowsError == 0) {
    deletion->rowsError = back;
    deletion->rowsMessage = engine.ErrorMessage();
  }
}

std::string LogUndoFileName(const std::string& dataDir) {
  return dataDir + kUndoName;
}

int SettleLogSave(Tables& tables, bool* undone, std::string* message) {
  *undone = false;
  io::FileSystem& fs = tables.Files();
  const std::string path = LogUndoFileName(tables.DataDir());
  if (!fs.Exists(path)) return 0;
  HaltingOff quiet(tables.GetEngine());
  std::unique_ptr<io::File> file;
  std::string text;
  int rc = fs.Open(path, io::OpenMode::kReadOnly, &file);
  if (rc == 0) rc = io::ReadUpTo(*file, size_t{1} << 20, &text);
  file.reset();
  if (rc != 0) {
    *message = "Error reading " + path;
    return rc;
  }
  Undo undo;
  // Written whole before it took its name: one that does not read whole
  // was never the file of a save, and nothing is put back from it.
  if (ParseUndo(text, &undo)) {
    *undone = true;
    if (int back = PutBack(tables, undo, message)) return back;
  }
  return RemoveUndo(fs, path, message);
}

namespace {

int SaveWithRows(Tables& tables, uint32_t logRecordNo, std::vector<HopRowSave>& rows,
                 uint32_t* savedRecordNo, std::string* message) {
  Engine& engine = tables.GetEngine();
  HaltingOff quiet(engine);
  io::FileSystem& fs = tables.Files();
  const std::string path = LogUndoFileName(tables.DataDir());
  auto failed = [&] {
    *message = engine.ErrorMessage();
    return engine.ErrorNumber();
  };
  // An earlier save that could not be put back goes first: its images are
  // of these records too.
  bool undone = false;
  if (int rc = SettleLogSave(tables, &undone, message)) return rc;

  const LogRecord entry = tables.log;
  Undo undo;
  if (engine.Select(kLogArea) != 0) return failed();
  if (logRecordNo == 0) {
    undo.appended.push_back({kLogArea, engine.RecCount(), entry.ID_LOG});
  } else {
    if (engine.GO(logRecordNo) != 0) return failed();
    undo.images.push_back(
        {kLogArea, logRecordNo, ImageOf(LogSchema(), &tables.log, engine.Dates())});
  }
  if (engine.Select(kHopArea) != 0) return failed();
  bool appends = false;
  for (const HopRowSave& row : rows) {
    if (row.recordNo == 0) {
      appends = appends || row.keep;
      continue;
    }
    if (engine.GO(row.recordNo) != 0) return failed();
    undo.images.push_back(
        {kHopArea, row.recordNo, ImageOf(HopSchema(), &tables.hop, engine.Dates())});
  }
  if (appends) undo.appended.push_back({kHopArea, engine.RecCount(), entry.ID_LOG});
  if (int rc = WriteUndo(fs, path, undo, message)) return rc;

  // From here on a failure puts everything back.
  std::vector<uint32_t> stored;
  uint32_t entryRecNo = 0;
  int rc = 0;
  auto write = [&]() -> int {
    if (engine.Select(kLogArea) != 0) return failed();
    if (logRecordNo != 0 && engine.GO(logRecordNo) != 0) return failed();
    tables.log = entry;
    tables.log.deleted = false;
    if ((logRecordNo == 0 ? engine.Append() : engine.Replace()) != 0) return failed();
    entryRecNo = engine.RecNo();
    if (engine.Select(kHopArea) != 0) return failed();
    for (const HopRowSave& row : rows) {
      uint32_t recNo = row.recordNo;
      if (row.keep) {
        if (recNo == 0)
          engine.ClearRecord();
        else if (engine.GO(recNo) != 0)
          return failed();
        tables.hop = row.values;
        tables.hop.deleted = false;
        tables.hop.ID_LOG = entry.ID_LOG;
        if ((recNo != 0 ? engine.Replace() : engine.Append()) != 0) return failed();
        recNo = engine.RecNo();
      } else if (recNo != 0) {
        if (engine.GO(recNo) != 0 || engine.DeleteRec() != 0) return failed();
        recNo = 0;
      }
      stored.push_back(recNo);
    }
    // The moment the save is made.
    return RemoveUndo(fs, path, message);
  };
  if ((rc = write()) != 0) {
    // The failure that ended the save is the one told; what the clean-up
    // meets on the way is left to the next try, which starts from the file.
    std::string later;
    if (PutBack(tables, undo, &later) == 0) {
      // A file that cannot be removed stays and puts the same images back
      // once more at the next try: harmless.
      if (fs.Exists(path)) static_cast<void>(RemoveUndo(fs, path, &later));
    } else if (!fs.Exists(path)) {
      // Put back only in part, and the file already gone: it is written
      // again, so that the next try finishes the job; when even that fails
      // the records stay as far as they were put back.
      static_cast<void>(WriteUndo(fs, path, undo, &later));
    }
    // Chosen by number, the area always exists.
    static_cast<void>(engine.Select(kLogArea));
    return rc;
  }
  for (size_t i = 0; i < rows.size(); ++i) rows[i].recordNo = stored[i];
  *savedRecordNo = entryRecNo;
  // The save is made; a failure to read the record back only leaves the
  // area elsewhere, which every later table access positions anew.
  if (engine.Select(kLogArea) == 0) static_cast<void>(engine.GO(entryRecNo));
  return 0;
}

}  // namespace

int SaveLogEntry(Tables& tables, uint32_t logRecordNo, std::vector<HopRowSave>& rows,
                 std::string* message) {
  uint32_t saved = 0;
  return SaveWithRows(tables, logRecordNo, rows, &saved, message);
}

}  // namespace store
