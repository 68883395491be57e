#include "store/engine/memo_stream.h"

#include <cctype>

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/work_area.h"

namespace store {
namespace {

// A line handed to a reader is at most this long.
constexpr size_t kMaxReadLine = 253;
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

int Engine::ReadMemo(int areaNumber, size_t field, std::vector<std::string>* lines) {
  WorkArea* area = nullptr;
  if (int rc = CheckMemoField(areaNumber, field, &area)) return rc;
  uint32_t block = MemoNumber(area->schema->Fields()[field], area->buffer);
  uint32_t blocks = 0;
  int rc = area->memo->Read(block, lines, &blocks);
  const std::string memoName = MemoFileName(area->Name());
  if (rc == io::kErrInvalidMemoAddress)
    return Fail(rc, memoName + " Record # " + std::to_string(area->recNo));
  if (rc != 0) return Fail(rc, memoName);
  lastMemoBlocks_ = blocks;
  return 0;
}

int Engine::StoreMemo(int areaNumber, size_t field, const std::vector<std::string>& lines) {
  WorkArea* area = nullptr;
  if (int rc = CheckMemoField(areaNumber, field, &area)) return rc;
  uint32_t block = 0;
  if (int rc = area->memo->Write(lines, lastMemoBlocks_, &block))
    return Fail(rc, MemoFileName(area->Name()));
  SetMemoNumber(area->schema->Fields()[field], area->buffer, block);
  return 0;
}

// --- the stream ------------------------------------------------------------------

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
  if (int rc = engine_->ReadMemo(area_, field_, &lines_)) {
    lines_.clear();
    return rc;
  }
  if (mode == Mode::kWriting && lines_.size() == 1 && lines_[0].empty()) lines_.clear();
  mode_ = mode;
  return 0;
}

int MemoStream::ReadLine(std::string* line) {
  line->clear();
  if (mode_ != Mode::kReading) return NotOpen("ReadLine");
  engine_->ClearError();
  if (Eof()) return 0;
  const std::string& stored = lines_[next_++];
  line->assign(stored, 0, stored.size() < kMaxReadLine ? stored.size() : kMaxReadLine);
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
  if (lines_.size() >= kMaxMemoLines) {
    pending_.clear();
    WorkArea* area = nullptr;
    if (int rc = engine_->CheckMemoField(area_, field_, &area)) return rc;
    return engine_->Fail(io::kErrDiskWrite, MemoFileName(area->Name()));
  }
  lines_.push_back(std::move(pending_));
  pending_.clear();
  return 0;
}

int MemoStream::Close() {
  if (engine_ == nullptr) return kErrNotAssigned;
  engine_->ClearError();
  Mode mode = mode_;
  mode_ = Mode::kClosed;
  int rc = 0;
  if (mode == Mode::kWriting) rc = engine_->StoreMemo(area_, field_, lines_);
  lines_.clear();
  next_ = 0;
  pending_.clear();
  return rc;
}

}  // namespace store
