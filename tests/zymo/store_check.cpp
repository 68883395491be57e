// store_check DIR: the consistency check the terminal tests run on a data
// directory after the program ended (by Exit or by a signal). For each of
// the three tables and each of its five indexes:
//   - the index opens as it stands (no rebuild: one that needs rebuilding
//     is a finding, not a repair);
//   - walked in its order it holds every record exactly once, with keys in
//     order and equal to the key of the record they lead to;
//   - FIND by every record's key finds a record with that key;
//   - a Replace of the last record in that order succeeds;
// and no recipe or log identifier is used by two records.
// Prints one line per table ("ZYMORCP 12 records, ids 1..11") and every
// finding; exit 0 when there is none, 1 otherwise.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/country.h"
#include "store/engine/engine.h"
#include "store/tables.h"

namespace {

struct IndexOpening {
  const char* name;
  bool descending;
  std::function<std::string()> key;
};

int gFindings = 0;

void Finding(const std::string& text) {
  std::printf("FINDING: %s\n", text.c_str());
  ++gFindings;
}

void CheckIndexes(store::Engine& engine, const std::string& dir, const std::string& table,
                  const std::vector<IndexOpening>& indexes) {
  const uint32_t count = engine.RecCount();
  for (size_t i = 0; i < indexes.size(); ++i) {
    const IndexOpening& opening = indexes[i];
    const int order = static_cast<int>(i) + 1;
    std::string label = table + " " + opening.name;
    std::string options = std::string(opening.name) + (opening.descending ? " DESCENDING" : "");
    if (engine.Set_Index_To(opening.key, dir + options, order) != 0) {
      Finding(label + " does not open: " + engine.ErrorMessage());
      continue;
    }
  }
  for (size_t i = 0; i < indexes.size(); ++i) {
    const IndexOpening& opening = indexes[i];
    std::string label = table + " " + opening.name;
    if (engine.SET_ORDER_TO(static_cast<int>(i) + 1) != 0) continue;
    std::set<uint32_t> seen;
    std::vector<std::string> keys;
    int rc = engine.GoTop();
    std::string previous;
    while (rc == 0 && !engine.dEOF()) {
      uint32_t record = engine.RecNo();
      if (!seen.insert(record).second)
        Finding(label + " lists record " + std::to_string(record) + " twice");
      std::string key = opening.key();
      if (!previous.empty() && (opening.descending ? key > previous : key < previous))
        Finding(label + " out of order at record " + std::to_string(record));
      previous = key;
      keys.push_back(key);
      rc = engine.SKIP(1);
      if (seen.size() > count + 1) break;
    }
    if (rc != 0) Finding(label + " walk failed: " + engine.ErrorMessage());
    if (seen.size() != count)
      Finding(label + " holds " + std::to_string(seen.size()) + " of " + std::to_string(count) +
              " records");
    for (const std::string& key : keys) {
      if (engine.FIND(key) != 0 || !engine.Found() || opening.key() != key)
        Finding(label + " FIND \"" + key + "\" failed " + engine.ErrorMessage());
    }
    if (count > 0 && engine.GoBottom() == 0 && !engine.dEOF() && engine.Replace() != 0)
      Finding(label + " Replace failed: " + engine.ErrorMessage());
  }
}

template <class Read>
void CheckUnique(store::Engine& engine, const std::string& table, Read id) {
  std::map<int32_t, uint32_t> owner;
  int32_t low = 0, high = 0;
  for (uint32_t r = 1; r <= engine.RecCount(); ++r) {
    if (engine.GO(r) != 0) {
      Finding(table + " record " + std::to_string(r) + " unreadable: " + engine.ErrorMessage());
      continue;
    }
    int32_t value = id();
    if (value == 0) continue;  // the blank record
    if (low == 0 || value < low) low = value;
    if (value > high) high = value;
    auto [it, fresh] = owner.emplace(value, r);
    if (!fresh)
      Finding(table + " identifier " + std::to_string(value) + " used by records " +
              std::to_string(it->second) + " and " + std::to_string(r));
  }
  std::printf("%s %u records, ids %d..%d\n", table.c_str(), engine.RecCount(), low, high);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: store_check DIR\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  io::PosixFileSystem files;
  store::Engine engine(files, base::CountryFromEnvironment(std::getenv));
  engine.SetHalting(false);
  engine.SetCentury(true);
  store::Tables tables(engine, files, dir);

  engine.Select(store::kRecipeArea);
  if (engine.USE(dir + "ZYMORCP", store::RecipeSchema(), tables.recipe) != 0) {
    Finding("ZYMORCP does not open: " + engine.ErrorMessage());
  } else {
    CheckUnique(engine, "ZYMORCP", [&] { return tables.recipe.ID_RCP; });
    CheckIndexes(engine, dir, "ZYMORCP",
                 {{"RCPID", false, [&] { return tables.RecipeIdKey(); }},
                  {"RCPNAM", false, [&] { return tables.RecipeNameKey(); }}});
  }
  engine.Select(store::kLogArea);
  if (engine.USE(dir + "ZYMOLOG", store::LogSchema(), tables.log) != 0) {
    Finding("ZYMOLOG does not open: " + engine.ErrorMessage());
  } else {
    CheckUnique(engine, "ZYMOLOG", [&] { return tables.log.ID_LOG; });
    CheckIndexes(engine, dir, "ZYMOLOG",
                 {{"LOGID", false, [&] { return tables.LogIdKey(); }},
                  {"RCPLID", true, [&] { return tables.RecipeLogKey(); }}});
  }
  engine.Select(store::kHopArea);
  if (engine.USE(dir + "ZYMOHOP", store::HopSchema(), tables.hop) != 0) {
    Finding("ZYMOHOP does not open: " + engine.ErrorMessage());
  } else {
    std::printf("ZYMOHOP %u records\n", engine.RecCount());
    CheckIndexes(engine, dir, "ZYMOHOP", {{"HOPLID", true, [&] { return tables.HopKey(); }}});
  }
  if (engine.CloseDatabases() != 0) Finding("closing: " + engine.ErrorMessage());
  std::printf("%d findings\n", gFindings);
  return gFindings == 0 ? 0 : 1;
}
