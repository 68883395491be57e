// The program's side of the BeerJSON schema test. Reads every sample file
// of the standard's package (PACKAGE/tests/*/*.json) with the reader the
// import uses, writes each one's recipes again with the writer the export
// uses into OUT, and prints what it read as JSON, one object a sample, for
// the test to compare with the file (amounts in the model's units). The
// test recipes of beerjson_recipes.h go to OUT/models.json. Then every
// sample is imported with the Options menu's import into a new book in
// OUT/book/ (its summary printed as one more object a sample), and the book
// exported to OUT/book.json.
//   beerjson_samples PACKAGE OUT
// Exit code 0 when every sample was read, 1 when one was refused.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/clock.h"
#include "exchange/beerjson_commands.h"
#include "exchange/beerjson_document.h"
#include "exchange/beerjson_recipes.h"
#include "exchange/beerjson_writer.h"
#include "recipes/cookbook.h"
#include "store/tables.h"
#include "ui/controls/history_store.h"
#include "ui/core/program.h"
#include "ui/editor/editor_services.h"
#include "ui/screen/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// "points:original_gravity": what the reader did to which field.
Json Notes(const exchange::Recipe& r) {
  Json notes = Json::array();
  for (const exchange::ValueNote& note : r.readNotes) {
    const char* kind = note.kind == exchange::ValueNote::Kind::kPoints       ? "points"
                       : note.kind == exchange::ValueNote::Kind::kImpossible ? "impossible"
                                                                             : "unreadable";
    notes.push_back(std::string(kind) + ":" + note.field);
  }
  return notes;
}

Json Summary(const exchange::Recipe& r) {
  double kg = 0;
  for (const exchange::Fermentable& f : r.fermentables) kg += f.amountKg;
  double hopKg = 0;
  for (const exchange::Hop& h : r.hops) hopKg += h.amountKg;
  return Json{{"name", r.name},
              {"batch_l", r.batchSizeL},
              {"boil_min", r.boilTimeMin},
              {"efficiency", r.efficiencyPercent},
              {"og", r.og},
              {"fg", r.fg},
              {"fermentables", r.fermentables.size()},
              {"fermentable_kg", kg},
              {"hops", r.hops.size()},
              {"hop_kg", hopKg},
              {"cultures", r.yeasts.size()},
              {"miscs", r.miscs.size()},
              {"mash_steps", r.mashSteps.size()},
              {"notes", Notes(r)}};
}

// The samples through the import into a new book (a fixed clock, American
// dates), and the book through the export.
int ImportAndExport(const std::vector<fs::path>& samples, const fs::path& out) {
  const std::string dir = (out / "book").string() + "/";
  fs::create_directories(dir);
  io::PosixFileSystem files;
  base::FixedDateClock clock({2026, 12, 20, 0});
  store::Engine engine(files, clock, {store::kDateAmerican, true});
  store::Tables tables(engine, files, dir);
  tables.OpenTables();
  ui::Program app(std::make_unique<ui::HeadlessBackend>());
  ui::HistoryStore history;
  ui::EditorServices editor{files};
  recipes::Cookbook cookbook(app, tables, history, editor);
  int rc = 0;
  for (const fs::path& path : samples) {
    exchange::BeerJsonImportSummary summary = exchange::ImportBeerJson(cookbook, path, files);
    if ((rc = summary.fileError ? summary.fileError : summary.tableError)) break;
    Json report{
        {"imported", path.parent_path().filename().string() + "-" + path.filename().string()},
        {"error", summary.jsonError},
        {"found", summary.found},
        {"added", summary.added.size()},
        {"skipped", summary.facts.skipped.size()},
        {"said", exchange::ImportFactsText(summary.facts)}};
    std::printf("%s\n", report.dump().c_str());
  }
  int written = 0;
  if (rc == 0)
    rc = exchange::ExportBeerJson(cookbook, (out / "book.json").string(), files, &written);
  tables.CloseTables();
  if (rc == 0) std::printf("%s\n", Json{{"exported", written}}.dump().c_str());
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: beerjson_samples PACKAGE OUT\n");
    return 2;
  }
  std::vector<fs::path> samples;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(argv[1]) / "tests"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      samples.push_back(entry.path());
  std::sort(samples.begin(), samples.end());
  fs::create_directories(argv[2]);
  int refused = 0;
  for (const fs::path& path : samples) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    exchange::BeerJsonReadResult read = exchange::ReadBeerJson(bytes);
    std::string name = path.parent_path().filename().string() + "-" + path.filename().string();
    Json report{{"sample", name}, {"ok", read.ok}};
    if (!read.ok) {
      report["error"] = read.error + " " + exchange::BeerJsonErrorPlace(read);
      ++refused;
    }
    Json recipes = Json::array();
    for (const exchange::Recipe& r : read.recipes) recipes.push_back(Summary(r));
    report["recipes"] = recipes;
    if (!read.recipes.empty()) {
      std::ofstream out(fs::path(argv[2]) / name, std::ios::binary);
      out << exchange::WriteBeerJson(read.recipes);
    }
    std::printf("%s\n", report.dump().c_str());
  }
  std::ofstream models(fs::path(argv[2]) / "models.json", std::ios::binary);
  models << exchange::WriteBeerJson(exchange::test::ModelRecipes());
  models.close();
  if (int rc = ImportAndExport(samples, argv[2])) return rc;
  return refused ? 1 : 0;
}
