// A small program over the store library for tests/store/kill/kill_test.sh,
// which kills it with SIGKILL at random moments and checks what it leaves.
//
//   store_kill_driver DIR save    saves recipes with texts and log entries
//                                 with three hop rows, for ever
//   store_kill_driver DIR pack    deletes and adds recipes and packs, for ever
//   store_kill_driver DIR check   restarts on DIR and checks every table
//
// DIR/../committed.txt gets one line per operation the engine reported done
// ("R id", "L id", "D id"; "d id" before a deletion, "P 1" / "P 0" around
// a pack), synced, so the check knows what must be there.
// The check exits 0 when the tables are sound, 1 with a line per fault.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/country.h"
#include "store/engine/memo_stream.h"
#include "store/log_save.h"
#include "store/tables.h"

namespace {

using namespace store;

std::string journalPath;
std::string dataDir;

void Committed(const std::string& line) {
  int fd = ::open(journalPath.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
  std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) < 0) std::perror("committed");
  ::fsync(fd);
  ::close(fd);
}

int StoreText(Engine& e, int32_t& field, const std::string& text) {
  MemoStream memo;
  if (int rc = e.AssignMemo(memo, field)) return rc;
  if (int rc = memo.Rewrite()) return rc;
  if (int rc = memo.WriteLine(text)) return rc;
  return memo.Close();
}

std::string LoadText(Engine& e, int32_t& field) {
  MemoStream memo;
  std::string line;
  if (e.AssignMemo(memo, field) != 0 || memo.Reset() != 0) return "<unreadable>";
  memo.ReadLine(&line);
  memo.Close();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// "r": a save on its way, which a kill may leave made or not. An identifier
// Pack freed comes back for the next recipe, so the line also ends what an
// earlier "D" of the same identifier said.
int SaveRecipe(Tables& t, int32_t id) {
  Committed("r " + std::to_string(id));
  Engine& e = t.GetEngine();
  e.Select(kRecipeArea);
  e.ClearRecord();
  t.recipe.ID_RCP = id;
  t.recipe.NAM_RCP = "Recipe " + std::to_string(id);
  if (int rc = StoreText(e, t.recipe.TXT_RCP, "Text of " + std::to_string(id))) return rc;
  return e.Append();
}

int Save(Tables& t) {
  Engine& e = t.GetEngine();
  for (int i = 0;; ++i) {
    const int32_t id = t.NextRecipeId();
    if (SaveRecipe(t, id) != 0) return 1;
    Committed("R " + std::to_string(id));
    if (i % 3 != 0) continue;
    const int32_t logId = t.NextLogId();
    e.Select(kLogArea);
    e.ClearRecord();
    t.log.ID_LOG = logId;
    t.log.ID_RCP = id;
    if (StoreText(e, t.log.TXT_LOG, "Notes of " + std::to_string(logId)) != 0) return 1;
    // The entry and its rows as the log window saves them: as one.
    std::vector<HopRowSave> rows(3);
    for (int h = 0; h < 3; ++h) {
      rows[static_cast<size_t>(h)].keep = true;
      rows[static_cast<size_t>(h)].values.NAM_HOP = "Hop " + std::to_string(h);
      rows[static_cast<size_t>(h)].values.TME_BOIL = 60 - 20 * h;
    }
    std::string message;
    if (SaveLogEntry(t, 0, rows, &message) != 0) return 1;
    Committed("L " + std::to_string(logId));
  }
}

int Pack(Tables& t) {
  Engine& e = t.GetEngine();
  for (int round = 0;; ++round) {
    // Enough recipes for a pack that takes a while, then every third goes.
    e.Select(kRecipeArea);
    for (uint32_t have = e.RecCount(); have < 40; ++have) {
      const int32_t id = t.NextRecipeId();
      if (SaveRecipe(t, id) != 0) return 1;
      Committed("R " + std::to_string(id));
    }
    std::set<int32_t> doomed;
    e.Select(kRecipeArea);
    int n = 0;
    for (uint32_t r = 1; r <= e.RecCount(); ++r) {
      e.GO(r);
      if (!t.recipe.deleted && t.recipe.ID_RCP != 0 && n++ % 3 == 0) doomed.insert(t.recipe.ID_RCP);
    }
    for (int32_t id : doomed) {
      // "d": a deletion on its way, which a kill may leave done or not.
      Committed("d " + std::to_string(id));
      if (!t.FindRecipe(id) || e.DeleteRec() != 0) return 1;
      Committed("D " + std::to_string(id));
    }
    // "P 1" .. "P 0" brackets the pack, so the script can tell where a kill hit.
    Committed("P 1");
    t.Pack();
    Committed("P 0");
  }
}

int Check(Tables& t) {
  Engine& e = t.GetEngine();
  int faults = 0;
  auto fault = [&faults](const std::string& what) {
    std::printf("FAULT %s\n", what.c_str());
    ++faults;
  };
  // id -> 1 committed, 0 deleted, 2 being deleted, 3 being saved
  std::map<int32_t, int> recipes;
  std::set<int32_t> logs;
  std::ifstream in(journalPath);
  std::string kind;
  int32_t id = 0;
  while (in >> kind >> id) {
    if (kind == "R") recipes[id] = 1;
    if (kind == "D") recipes[id] = 0;
    if (kind == "d") recipes[id] = 2;
    if (kind == "r") recipes[id] = 3;
    if (kind == "L") logs.insert(id);
  }
  HaltingOff off(e);
  std::map<int32_t, int> seen;
  e.Select(kRecipeArea);
  for (uint32_t r = 1; r <= e.RecCount(); ++r) {
    if (e.GO(r) != 0) fault("recipe record " + std::to_string(r) + " unreadable");
    if (t.recipe.deleted || t.recipe.ID_RCP == 0) continue;
    ++seen[t.recipe.ID_RCP];
    if (LoadText(e, t.recipe.TXT_RCP) != "Text of " + std::to_string(t.recipe.ID_RCP))
      fault("recipe " + std::to_string(t.recipe.ID_RCP) + " has another text");
  }
  for (const auto& [rid, live] : recipes) {
    if (live == 1 && seen[rid] != 1)
      fault("recipe " + std::to_string(rid) + " there " + std::to_string(seen[rid]) + " times");
    if (live == 0 && seen[rid] != 0) fault("deleted recipe " + std::to_string(rid) + " is back");
  }
  for (const auto& [rid, count] : seen) {
    if (count == 0) continue;
    if (count > 1) fault("recipe " + std::to_string(rid) + " stored twice");
    if (!t.FindRecipe(rid)) fault("FIND recipe " + std::to_string(rid));
  }
  for (int32_t lid : logs) {
    if (!t.FindLog(lid)) {
      fault("log " + std::to_string(lid) + " lost");
      continue;
    }
    if (LoadText(e, t.log.TXT_LOG) != "Notes of " + std::to_string(lid)) fault("log notes lost");
    int hops = t.VisitLogHops(lid, [] { return true; });
    if (hops != 3) fault("log " + std::to_string(lid) + " has " + std::to_string(hops) + " hops");
  }
  // Every entry shown has all its rows: the one a kill cut short is undone.
  e.Select(kLogArea);
  for (uint32_t r = 1; r <= e.RecCount(); ++r) {
    if (e.GO(r) != 0 || t.log.deleted || t.log.ID_LOG == 0) continue;
    const int32_t lid = t.log.ID_LOG;
    if (int hops = t.VisitLogHops(lid, [] { return true; }); hops != 3)
      fault("log " + std::to_string(lid) + " shown with " + std::to_string(hops) + " hops");
    e.Select(kLogArea);
  }
  // Every index walked in its order holds every visible record once.
  for (auto [area, order] : {std::pair{kRecipeArea, kRecipeIdOrder},
                             {kRecipeArea, kRecipeNameOrder},
                             {kLogArea, kLogIdOrder},
                             {kLogArea, kRecipeLogOrder},
                             {kHopArea, kHopLogOrder}}) {
    e.Select(area);
    uint32_t visible = 0;
    for (uint32_t r = 1; r <= e.RecCount(); ++r) {
      e.GO(r);
      bool deleted = area == kRecipeArea ? t.recipe.deleted
                     : area == kLogArea  ? t.log.deleted
                                         : t.hop.deleted;
      if (!deleted) ++visible;
    }
    e.SET_ORDER_TO(order);
    uint32_t walked = 0;
    for (e.GoTop(); !e.dEOF() && e.ErrorNumber() == 0 && walked <= visible; e.SKIP(1)) ++walked;
    if (e.ErrorNumber() != 0 || walked != visible)
      fault("index " + std::to_string(area) + "/" + std::to_string(order) + " walks " +
            std::to_string(walked) + " of " + std::to_string(visible));
    e.GoTop();
    if (!e.dEOF() && e.Replace() != 0) fault("Replace in area " + std::to_string(area));
  }
  // A reader that takes the records up to the end marker, whatever the
  // header counts, finds as many as the engine does.
  for (auto [area, name] : {std::pair{kRecipeArea, "ZYMORCP.DBF"},
                            {kLogArea, "ZYMOLOG.DBF"},
                            {kHopArea, "ZYMOHOP.DBF"}}) {
    e.Select(area);
    std::ifstream file(dataDir + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (bytes.size() < 12) continue;
    auto u16 = [&bytes](size_t at) {
      return static_cast<size_t>(static_cast<uint8_t>(bytes[at])) |
             static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    uint32_t records = 0;
    for (size_t at = u16(8); at < bytes.size() && bytes[at] != '\x1a' && u16(10) > 0; at += u16(10))
      ++records;
    if (records != e.RecCount())
      fault(std::string(name) + ": a reader finds " + std::to_string(records) + " records of " +
            std::to_string(e.RecCount()));
  }
  for (const std::string& note : t.TakeNotes()) std::printf("note: %s\n", note.c_str());
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_kill_driver DIR save|pack|check\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string mode = argv[2];
  journalPath = dir + "/../committed.txt";
  dataDir = dir + "/";
  io::PosixFileSystem files;
  Engine engine(files, base::CountryFromEnvironment(std::getenv));
  Tables tables(engine, files, dir + "/");
  tables.OpenTables();
  int rc = mode == "save" ? Save(tables) : mode == "pack" ? Pack(tables) : Check(tables);
  tables.CloseTables();
  return rc;
}
