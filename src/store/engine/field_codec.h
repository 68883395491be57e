#pragma once
// Conversions between a field's fixed-width text in a table record and its
// typed member in the record buffer, both ways, as the table file format
// fixes them. Every function works on exactly `field.width` bytes of the
// record and never reads or writes outside them, whatever the descriptor
// says, so a damaged or foreign table converts without undefined behaviour.

#include <cstdint>
#include <string>
#include <string_view>

#include "store/engine/date_text.h"
#include "store/engine/schema.h"

namespace store {

// The number in fixed point with `decimals` decimals right-aligned in
// `width`; `width` asterisks when the text would be longer.
std::string StoredNumber(double value, int width, int decimals);
std::string StoredInteger(int64_t value, int width);

// A stored N/F/M text: leading blanks removed, the rest converted as a
// whole. False (and 0) when it is not a complete number: blank, embedded or
// trailing blanks, letters, asterisks, a point where `whole` asks for an
// integer, or an integer outside the 32-bit range.
bool ParseStoredReal(std::string_view text, double* value);
bool ParseStoredInteger(std::string_view text, int64_t* value);

// Record bytes `raw` (field.width of them) into the member.
void DecodeField(const FieldDescriptor& field, MemberType type, std::string_view raw, void* member,
                 const DateTexts& dates);
// The member into `out` (field.width bytes). False, with `out` untouched,
// for a number whose text is wider than the field: the file would keep
// asterisks, which read back as 0, so the value would be lost.
bool EncodeField(const FieldDescriptor& field, MemberType type, const void* member, char* out,
                 const DateTexts& dates);
// The blank value: C all blanks (length = width), D the blank date of the
// form, numbers and memo numbers 0, L false.
void ClearMember(const FieldDescriptor& field, MemberType type, void* member,
                 const DateTexts& dates);

}  // namespace store
