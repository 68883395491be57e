#pragma once
// The layout of a table and its typed record buffer, described once.
//
// A table's record buffer is a plain struct owned by the caller: a `bool`
// deletion flag followed by one member per field, in field order, named by
// the dBASE field names. A Schema lists the fields (name, type letter, width,
// decimals) and binds each to its member through a pointer to member:
//
//   struct HopRecord { bool deleted; int32_t ID_LOG; std::string NAM_HOP; ... };
//   const Schema kHopSchema = Schema::Of(&HopRecord::deleted)
//       .Field("ID_LOG", 'N', 5, 0, &HopRecord::ID_LOG)
//       .Field("NAM_HOP", 'C', 15, 0, &HopRecord::NAM_HOP) ...;
//
// The same Schema creates the table (`CreateDbf`), checks the buffer when the
// table is opened (`USE`) and drives the conversions between the buffer and
// the file record. Member types by field type:
//   C, D          std::string (C: capacity = width; D: up to 10 characters)
//   N, F with decimals     double
//   N, F without decimals  int32_t
//   M             int32_t or uint32_t (the memo block number, 0 = none)
//   L             bool
// A field whose member type does not fit its type letter makes the schema
// invalid (Valid() false); `USE` and `CreateDbf` then refuse it.
//
// Names and types are normalised as the table file stores them: names upper
// case and cut to 10 characters, type letters upper case, widths forced for
// the fixed types (L 1, M 10, D 8 whatever width is declared), decimals 0
// except for N and F.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace store {

// One field as a table file's descriptor states it.
struct FieldDescriptor {
  std::string name;
  char type = 'C';
  int width = 0;
  int decimals = 0;
};

// Normalises a descriptor in place (see the header comment).
void NormaliseField(FieldDescriptor* field);

// The bytes a field takes in the record buffer as the engine counts them:
// C width + 1, D 11, N/F with decimals 6, N/F without decimals 4, M 4, L 1.
int BufferBytes(const FieldDescriptor& field);
// 1 (the deletion flag) + the buffer bytes of every field.
int BufferSize(const std::vector<FieldDescriptor>& fields);

// What a buffer member is.
enum class MemberType { kText, kReal, kInteger, kUnsigned, kLogical };

// Reaches one member of a record struct, whatever the struct.
class MemberAccess {
 public:
  virtual ~MemberAccess() = default;
  virtual MemberType Type() const = 0;
  virtual void* Address(void* record) const = 0;
};

namespace schema_detail {

template <class Member>
constexpr bool kSupported = std::is_same_v<Member, std::string> || std::is_same_v<Member, double> ||
                            std::is_same_v<Member, int32_t> || std::is_same_v<Member, uint32_t> ||
                            std::is_same_v<Member, bool>;

template <class Member>
constexpr MemberType TypeOf() {
  if constexpr (std::is_same_v<Member, std::string>) return MemberType::kText;
  if constexpr (std::is_same_v<Member, double>) return MemberType::kReal;
  if constexpr (std::is_same_v<Member, int32_t>) return MemberType::kInteger;
  if constexpr (std::is_same_v<Member, uint32_t>) return MemberType::kUnsigned;
  return MemberType::kLogical;
}

template <class Record, class Member>
class MemberOf final : public MemberAccess {
 public:
  explicit MemberOf(Member Record::*member) : member_(member) {}
  MemberType Type() const override { return TypeOf<Member>(); }
  void* Address(void* record) const override { return &(static_cast<Record*>(record)->*member_); }

 private:
  Member Record::*member_;
};

}  // namespace schema_detail

struct BoundField {
  FieldDescriptor descriptor;
  std::shared_ptr<const MemberAccess> member;
};

// Whether a member type can hold a field of this (normalised) descriptor.
bool MemberFits(const FieldDescriptor& field, MemberType type);

class Schema {
 public:
  // A schema for records of type Record whose deletion flag is `deleted`.
  template <class Record>
  static Schema Of(bool Record::*deleted) {
    Schema schema;
    schema.recordType_ = std::type_index(typeid(Record));
    schema.deleted_ = std::make_shared<schema_detail::MemberOf<Record, bool>>(deleted);
    return schema;
  }

  // Adds the next field, bound to `member`.
  template <class Record, class Member>
  Schema& Field(std::string name, char type, int width, int decimals, Member Record::*member) {
    static_assert(schema_detail::kSupported<Member>,
                  "a buffer member is std::string, double, int32_t, uint32_t or bool");
    BoundField field{{std::move(name), type, width, decimals},
                     std::make_shared<schema_detail::MemberOf<Record, Member>>(member)};
    NormaliseField(&field.descriptor);
    if (std::type_index(typeid(Record)) != recordType_ ||
        !MemberFits(field.descriptor, field.member->Type()))
      valid_ = false;
    fields_.push_back(std::move(field));
    return *this;
  }

  const std::vector<BoundField>& Fields() const { return fields_; }
  std::vector<FieldDescriptor> Descriptors() const;
  // The buffer size the record struct stands for (BufferSize of the fields).
  int BufferSize() const;
  bool Valid() const { return valid_ && deleted_ != nullptr; }
  std::type_index RecordType() const { return recordType_; }
  bool* DeletedFlag(void* record) const { return static_cast<bool*>(deleted_->Address(record)); }

 private:
  Schema() = default;

  std::type_index recordType_ = std::type_index(typeid(void));
  std::shared_ptr<const MemberAccess> deleted_;
  std::vector<BoundField> fields_;
  bool valid_ = true;
};

}  // namespace store
