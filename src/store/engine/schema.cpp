/*
 * Brings field descriptors into one normal form and derives from them the record buffer's size and
 * the member types that may hold a field. The later functions switch on upper-case type letters,
 * so NormaliseField has to run first. Schema::BufferSize copies the descriptors out of the bound
 * fields and hands them to the free function, so both count alike.
 */
#include "store/engine/schema.h"

#include <cctype>

namespace store {

void NormaliseField(FieldDescriptor* field) {
  for (char& c : field->name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (field->name.size() > 10) field->name.resize(10);
  field->type = static_cast<char>(std::toupper(static_cast<unsigned char>(field->type)));
  switch (field->type) {
    case 'L':
      field->width = 1;
      break;
    case 'M':
      field->width = 10;
      break;
    case 'D':
      field->width = 8;
      break;
    default:
      break;
  }
  // The letter is upper case by now, so a field declared 'n' keeps its decimals.
  if (field->type != 'N' && field->type != 'F') field->decimals = 0;
}

int BufferBytes(const FieldDescriptor& field) {
  switch (field.type) {
    case 'C':
      return field.width + 1;
    case 'D':
      return 11;
    case 'N':
    case 'F':
      return field.decimals > 0 ? 6 : 4;
    case 'M':
      return 4;
    case 'L':
      return 1;
    default:
      return 0;
  }
}

int BufferSize(const std::vector<FieldDescriptor>& fields) {
  // With C 15 and N 5,0 the sum is 1 + 16 + 4 = 21.
  int size = 1;
  for (const FieldDescriptor& field : fields) size += BufferBytes(field);
  return size;
}

bool MemberFits(const FieldDescriptor& field, MemberType type) {
  switch (field.type) {
    case 'C':
      return type == MemberType::kText && field.width >= 1 && field.width <= 255;
    case 'D':
      return type == MemberType::kText;
    case 'N':
    case 'F':
      if (field.width < 1 || field.width > 255 || field.decimals < 0) return false;
      return field.decimals > 0 ? type == MemberType::kReal : type == MemberType::kInteger;
    case 'M':
      return type == MemberType::kInteger || type == MemberType::kUnsigned;
    case 'L':
      return type == MemberType::kLogical;
    default:
      return false;
  }
}

std::vector<FieldDescriptor> Schema::Descriptors() const {
  std::vector<FieldDescriptor> out;
  out.reserve(fields_.size());
  for (const BoundField& field : fields_) out.push_back(field.descriptor);
  return out;
}

int Schema::BufferSize() const {
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  return store::BufferSize(Descriptors());
}

}  // namespace store
