#include "store/engine/memo_stream.h"

#include <algorithm>
#include <cctype>

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

constexpr int kErrNotAssigned = 102;
constexpr int kErrNotOpenForInput = 104;
constexpr int kErrNotOpenForOutput = 105;

}  // namespace

// --- the engine's side ---------------------------------------------------------

int Engine::AssignMemo(MemoStream& stream, const std::string& fieldName) {
  ClearError();
  WorkArea* area = Current();
  if (!area->table || !area->memo)
    return Fail(io::kErrInvalidMemoOperation,
                (area->table ? area->Name() : std::string()) + " No Memo Field [AssignMemo]");
  std::string upper = fieldName;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::vector<FieldDescriptor>& fields = area->table->Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].type == 'M' && fields[i].name == upper) {
      stream.engine_ = this;
      stream.area_ = current_;
      stream.field_ = i;
      stream.mode_ = MemoStream::Mode::kClosed;
      return 0;
    }
  }
  return Fail(io::kErrInvalidMemoOperation, area->Name() + " No Memo Field [AssignMemo]");
}

int Engine::AssignMemoMember(MemoStream& stream, const void* member) {
  ClearError();
  WorkArea* area = Current();
  if (area->table && area->memo) {
    const std::vector<BoundField>& fields = area->schema->Fields();
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].member->Address(area->buffer) == member)
        return AssignMemo(stream, area->table->Fields()[i].name);
  }
  return Fail(io::kErrInvalidMemoOperation,
              (area->table ? area->Name() : std::string()) + " No Memo Field [AssignMemo]");
}

int Engine::CheckMemoField(int areaNumber, size_t field, WorkArea** area) {
  WorkArea* a = Area(areaNumber);
  if (a == nullptr || !a->table || !a->memo || field >= a->table->Fields().size() ||
      a->table->Fields()[field].type != 'M')
    return Fail(io::kErrInvalidMemoOperation,
                (a && a->table ? a->Name() : std::string()) + " No Memo Field [AssignMemo]");
  *area = a;
  return 0;
}

namespace {

uint32_t MemoNumber(const BoundField& field, void* buffer) {
  void* member = field.member->Address(buffer);
  if (field.member->Type() == MemberType::kUnsigned) return *static_cast<uint32_t*>(member);
  int32_t value = *static_cast<int32_t*>(member);
  // A negative number cannot be a block: it reads as one outside the file.
  return value < 0 ? UINT32_MAX : static_cast<uint32_t>(value);
}

void SetMemoNumber(const BoundField& field, void* buffer, uint32_t block) {
  void* member = field.member->Address(buffer);
  if (field.member->Type() == MemberType::kUnsigned)
    *static_cast<uint32_t*>(member) = block;
  else
    *static_cast<int32_t*>(member) = static_cast<int32_t>(block);
}

}  // namespace

int Engine::ReadMemo(int areaNumber, size_t field, std::vector<std::string>* lines,
                     std::vector<bool>* softEnds) {
  WorkArea* area = nullptr;
  if (int rc = CheckMemoField(areaNumber, field, &area)) return rc;
  uint32_t block = MemoNumber(area->schema->Fields()[field], area->buffer);
  uint32_t blocks = 0;
  int rc = area->memo->Read(block, lines, &blocks, softEnds);
  const std::string memoName = MemoFileName(area->Name());
  if (rc == io::kErrInvalidMemoAddress)
    return Fail(rc, memoName + " Record # " + std::to_string(area->recNo));
  if (rc != 0) return Fail(rc, memoName);
  lastMemoBlocks_ = blocks;
  return 0;
}

int Engine::StoreMemo(int areaNumber, size_t field, const std::vector<std::string>& lines,
                      const std::vector<bool>& softEnds) {
  WorkArea* area = nullptr;
  if (int rc = CheckMemoField(areaNumber, field, &area)) return rc;
  uint32_t block = 0;
  if (int rc = area->memo->Write(lines, lastMemoBlocks_, &block, &softEnds))
    return Fail(rc, MemoFileName(area->Name()));
  SetMemoNumber(area->schema->Fields()[field], area->buffer, block);
  return 0;
}

// --- the stream ------------------------------------------------------------------

std::vector<std::string_view> MemoLinePieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  while (line.size() > kMemoPieceLength) {
    const size_t blank = line.find_last_of(" \t", kMemoPieceLength - 1);
    // The blank stays at the end of its piece, so the pieces joined as they
    // are give the line back; a word longer than a piece has no blank to
    // cut after and is cut at the piece's length.
    const size_t cut = blank == std::string_view::npos ? kMemoPieceLength : blank + 1;
    pieces.push_back(line.substr(0, cut));
    line.remove_prefix(cut);
  }
  pieces.push_back(line);
  return pieces;
}

int MemoStream::NotOpen(const char* operation) {
  if (engine_ == nullptr) return kErrNotAssigned;
  return engine_->Fail(mode_ == Mode::kReading ? kErrNotOpenForOutput : kErrNotOpenForInput,
                       std::string("Memo stream not open [") + operation + "]");
}

int MemoStream::Reset() {
  return Load(Mode::kReading);
}

int MemoStream::Rewrite() {
  if (engine_ == nullptr) return kErrNotAssigned;
  engine_->ClearError();
  mode_ = Mode::kClosed;
  lines_.clear();
  softEnds_.clear();
  next_ = 0;
  pending_.clear();
  WorkArea* area = nullptr;
  if (int rc = engine_->CheckMemoField(area_, field_, &area)) return rc;
  mode_ = Mode::kWriting;
  return 0;
}

int MemoStream::Append() {
  return Load(Mode::kWriting);
}

// Opens on the stored text: for reading it, or for writing after its last
// line (a text that is one empty line is written over).
int MemoStream::Load(Mode mode) {
  if (engine_ == nullptr) return kErrNotAssigned;
  engine_->ClearError();
  mode_ = Mode::kClosed;
  next_ = 0;
  pending_.clear();
  if (int rc = engine_->ReadMemo(area_, field_, &lines_, &softEnds_)) {
    lines_.clear();
    softEnds_.clear();
    return rc;
  }
  if (mode == Mode::kWriting && lines_.size() == 1 && lines_[0].empty()) {
    lines_.clear();
    softEnds_.clear();
  }
  mode_ = mode;
  return 0;
}

int MemoStream::ReadLine(std::string* line) {
  line->clear();
  if (mode_ != Mode::kReading) return NotOpen("ReadLine");
  engine_->ClearError();
  if (Eof()) return 0;
  // A soft line end joins its line to the next, except to the empty line the
  // text's end marker closes: a text that ends in a soft line end (another
  // tool's) keeps its last line rather than have it taken for that one.
  auto joinsNext = [this](size_t i) {
    if (i + 1 >= lines_.size() || !softEnds_[i]) return false;
    return i + 2 < lines_.size() || !lines_[i + 1].empty();
  };
  if (!joinsNext(next_)) {
    const std::string& stored = lines_[next_++];
    line->assign(stored, 0, std::min(stored.size(), kMemoPieceLength));
    return 0;
  }
  // Pieces are joined whole: each is a stored line of its own, so nothing of
  // a paragraph another tool wrapped at 254 or 255 characters is lost.
  while (joinsNext(next_)) line->append(lines_[next_++]);
  line->append(lines_[next_++]);
  return 0;
}

int MemoStream::Write(std::string_view text) {
  if (mode_ != Mode::kWriting) return NotOpen("Write");
  engine_->ClearError();
  // 0x1A ends a memo text in the file: stored inside a text it would cut off
  // everything after it, so it is left out, whoever writes.
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\x1A') pending_.push_back(c);
  return 0;
}

int MemoStream::WriteLine(std::string_view text) {
  if (int rc = Write(text)) return rc;
  const std::vector<std::string_view> pieces = MemoLinePieces(pending_);
  if (lines_.size() + pieces.size() > kMaxMemoLines) {
    pending_.clear();
    WorkArea* area = nullptr;
    if (int rc = engine_->CheckMemoField(area_, field_, &area)) return rc;
    return engine_->Fail(io::kErrDiskWrite, MemoFileName(area->Name()));
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    lines_.emplace_back(pieces[i]);
    softEnds_.push_back(i + 1 < pieces.size());
  }
  pending_.clear();
  return 0;
}

int MemoStream::Close() {
  if (engine_ == nullptr) return kErrNotAssigned;
  engine_->ClearError();
  Mode mode = mode_;
  mode_ = Mode::kClosed;
  int rc = 0;
  if (mode == Mode::kWriting) rc = engine_->StoreMemo(area_, field_, lines_, softEnds_);
  lines_.clear();
  softEnds_.clear();
  next_ = 0;
  pending_.clear();
  return rc;
}

}  // namespace store
