/*
 * Each struct pairs with a schema function that ties its members, by member pointer, to a field
 * name, type letter, width and decimals. A member renamed or retyped must therefore be changed in
 * its schema too. The deleted flag goes to Schema::Of, apart from the named fields. Hop rows refer
 * to a log entry by ID_LOG and log entries to a recipe by ID_RCP, but nothing here enforces either
 * link.
 */
#pragma once
// Record types and schemas with the layouts of the program's three tables,
// for the engine's tests, benchmarks and interop tool.

#include <cstdint>
#include <cstdio>
#include <string>

#include "store/engine/schema.h"

namespace engine_test {

// An identifier as the identifier indexes key it: right-aligned in 5.
inline std::string Id5(int32_t v) {
  // The padding makes string order agree with number order from 0 to 99999: 9 gives "    9", which
  // sorts before "   10". Five is only a minimum width, so 123456 comes out six characters long.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", v);
  return buf;
}

struct Recipe {
  bool deleted = false;
  int32_t ID_RCP = 0;
  std::string NAM_RCP;
  std::string CAT_RCP;
  double QTY_RCP = 0;
  int32_t TME_AGE_WK = 0;
  std::string TXT_METHOD;
  double AVG_SG = 0;
  double AVG_FG = 0;
  // Holds a number, not the text: RecipeSchema declares it 'M', a memo field, whose text lies
  // outside the record.
  int32_t TXT_RCP = 0;
};

struct Log {
  bool deleted = false;
  int32_t ID_LOG = 0;
  int32_t ID_RCP = 0;
  std::string DTE_ST;
  double ST_GRAV = 0;
  std::string DTE_END;
  double END_GRAV = 0;
  double QTY_HOP_IBU = 0;
  int32_t TXT_LOG = 0;
};

struct Hop {
  bool deleted = false;
  int32_t ID_LOG = 0;
  std::string NAM_HOP;
  double QTY_AAU = 0;
  double QTY_OZ = 0;
  int32_t TME_BOIL = 0;
};

inline store::Schema RecipeSchema() {
  return store::Schema::Of(&Recipe::deleted)
      .Field("ID_RCP", 'N', 5, 0, &Recipe::ID_RCP)
      .Field("NAM_RCP", 'C', 50, 0, &Recipe::NAM_RCP)
      .Field("CAT_RCP", 'C', 15, 0, &Recipe::CAT_RCP)
      .Field("QTY_RCP", 'N', 4, 1, &Recipe::QTY_RCP)
      .Field("TME_AGE_WK", 'N', 2, 0, &Recipe::TME_AGE_WK)
      .Field("TXT_METHOD", 'C', 15, 0, &Recipe::TXT_METHOD)
      .Field("AVG_SG", 'N', 5, 3, &Recipe::AVG_SG)
      .Field("AVG_FG", 'N', 5, 3, &Recipe::AVG_FG)
      .Field("TXT_RCP", 'M', 10, 0, &Recipe::TXT_RCP);
}

inline store::Schema LogSchema() {
  return store::Schema::Of(&Log::deleted)
      .Field("ID_LOG", 'N', 5, 0, &Log::ID_LOG)
      .Field("ID_RCP", 'N', 5, 0, &Log::ID_RCP)
      .Field("DTE_ST", 'D', 8, 0, &Log::DTE_ST)
      .Field("ST_GRAV", 'N', 5, 3, &Log::ST_GRAV)
      .Field("DTE_END", 'D', 10, 0, &Log::DTE_END)
      .Field("END_GRAV", 'N', 5, 3, &Log::END_GRAV)
      .Field("QTY_HOP_IBU", 'N', 4, 2, &Log::QTY_HOP_IBU)
      .Field("TXT_LOG", 'M', 10, 0, &Log::TXT_LOG);
}

inline store::Schema HopSchema() {
  return store::Schema::Of(&Hop::deleted)
      .Field("ID_LOG", 'N', 5, 0, &Hop::ID_LOG)
      .Field("NAM_HOP", 'C', 15, 0, &Hop::NAM_HOP)
      .Field("QTY_AAU", 'N', 4, 1, &Hop::QTY_AAU)
      .Field("QTY_OZ", 'N', 4, 2, &Hop::QTY_OZ)
      .Field("TME_BOIL", 'N', 2, 0, &Hop::TME_BOIL);
}

}  // namespace engine_test
