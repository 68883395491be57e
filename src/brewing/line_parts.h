#pragma once
// The parts of a recipe line, as the reader sees them: a name and the
// things its parts say ("60 min", "5.5 % alpha", "Boil"). Internal to
// brewing/; recipe_text.cpp decides what the line is from them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brewing/text_scan.h"

namespace brewing::parts {

inline constexpr double kMinutesPerDay = 1440;

// The words a part of a line may be, each with the class it belongs to and
// the name it is stored under.
enum class Word {
  kBoil,
  kFirstWort,
  kAroma,
  kWhirlpool,
  kDryHop,
  kMash,
  kFlameOut,
  kHopForm,
  kFermentableType,
  kYeastType,
  kYeastForm,
  kMiscUse,
  kMiscType,
  kStepType,
};

struct Keyword {
  std::string_view text;
  Word word;
  std::string_view stored;  // the field's text; the type's name for kFermentableType
  bool inFirstPart;         // may follow a name without a ", " ("1 oz Amarillo dry hop")
};

// Every word the reader knows, longer spellings before the shorter ones
// they start with.
std::span<const Keyword> Keywords();

enum class AttrKind { kTime, kTemperature, kColour, kPercent, kPpg, kAmount, kKeyword };
enum class Qualifier { kNone, kAlpha, kYield, kAttenuation };

// One thing a part of a line says: "60 min", "5.5 % alpha", "Boil".
struct Attr {
  AttrKind kind = AttrKind::kKeyword;
  double value = 0;   // minutes, °C, SRM, percent, ppg
  bool days = false;  // a time given in days or weeks
  Qualifier qualifier = Qualifier::kNone;
  const Keyword* keyword = nullptr;
  size_t begin = 0;  // kAmount: where the amount stands in the line
  size_t end = 0;
};

// A unit after `number` at `pos` that makes it an attribute (a time, a
// temperature, a colour, a percent, a potential): true with *attr filled
// and *end past the unit; false when none does.
bool ReadAttributeUnit(std::string_view text, size_t pos, char decimalMark,
                       const scan::Number& number, Attr* attr, size_t* end);

// A line read as an item: its name and everything its parts say.
struct Item {
  std::string name;
  std::string firstPart;  // the whole text before the first ", "
  std::vector<Attr> attrs;
  bool onlyColourInName = false;  // "Crystal 60L": the colour was part of the name
  bool unread = false;            // a part that is neither name nor attribute
};

// The item from `begin` to the end of the line: the first part's name with
// any attributes after it ("Cascade 5.5% AA at 60 minutes"), and what each
// later part says; a later part that says nothing known joins the name when
// it comes before every part that does.
Item ReadItem(std::string_view line, size_t begin, char decimalMark);

// The first attribute of a kind, the first keyword of a class, the first
// percent with that qualifier or none; nullptr when there is none.
const Attr* First(const Item& item, AttrKind kind);
const Attr* FirstWord(const Item& item, Word word);
const Attr* FirstPercent(const Item& item, Qualifier qualifier);

}  // namespace brewing::parts
