// The program's side of the BeerXML interop test: builds a recipe book in DIR
// (two recipes, one with a brew and hop rows), exports it to DIR/book.xml with
// the export the Options menu runs, and prints what a reader must find there
// as JSON (texts in UTF-8, batch sizes in litres, hop amounts in kilograms).
//   beerxml_tool DIR
// Or, given BeerXML files, imports each of them into a new book in DIR with
// the import the Options menu runs, exports that book to DIR/book.xml and
// prints what the imports found, added and refused:
//   beerxml_tool DIR FILE...
// Exit code 0 on success, the engine's error number otherwise.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "exchange/beerxml_commands.h"
#include "recipes/cookbook.h"
#include "store/tables.h"
#include "support/table_seeds.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"

namespace {

// Hops of one recipe as they go into the hop table; the JSON gives `aau` unchanged as "alpha" and
// turns `oz` into kilograms.
struct Hop {
  const char* name;
  double aau, oz;
  int minutes;
};
// `method` is what gets stored, while `type` is the spelling expected in the exported file and is
// only printed, so the two can differ in case ("Partial mash", "Partial Mash").
struct Recipe {
  const char* name;
  const char* category;
  const char* method;
  const char* type;
  double gallons;
  int weeks;
  double og, fg;
  std::vector<std::string> text;  // CP 437
  std::vector<Hop> hops;
};

// The first recipe carries a CP 437 byte in its name, an empty line, and the characters & and <
// that XML has to escape. Its degree sign is a literal split in two, since a hex escape would
// otherwise swallow the F that follows. The second has no text and no hops.
const std::vector<Recipe> kBook = {
    {"Bi\x8Are de Garde",
     "Farmhouse",
     "Partial mash",
     "Partial Mash",
     5.0,
     6,
     1.068,
     1.012,
     {"Mash at 152 \xF8"
      "F for an hour.",
      "", "Ferment cool & long <2 weeks>."},
     {{"Strisselspalt", 3.5, 1.5, 60}, {"Hallertau", 4.0, 0.5, 15}}},
    {"Dry Stout", "Stout", "Extract", "Extract", 10.5, 2, 1.042, 0.998, {}, {}},
};

// Bytes from 0x80 up pass through untouched, so the input must already be UTF-8; callers convert
// CP 437 text first.
std::string Json(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += static_cast<char>(c);
  }
  return out + "\"";
}

// Six fixed decimals: 5 gallons become 18.92705892 litres and print as 18.927059.
std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  return buffer;
}

}  // namespace

// Imports `files` into the new book, then exports it.
int ImportAndExport(recipes::Cookbook& cookbook, io::FileSystem& files, const std::string& dir,
                    int count, char** paths) {
  int found = 0, added = 0, refused = 0;
  for (int i = 0; i < count; ++i) {
    exchange::BeerXmlImportSummary summary = exchange::ImportBeerXml(cookbook, paths[i], files);
    if (summary.fileError) return summary.fileError;
    if (!summary.xmlError.empty()) {
      std::fprintf(stderr, "%s: %s\n", paths[i], summary.xmlError.c_str());
      return 221;
    }
    if (summary.tableError) return summary.tableError;
    found += summary.found;
    added += static_cast<int>(summary.added.size());
    refused += static_cast<int>(summary.refused.size());
  }
  int written = 0;
  if (int rc = exchange::ExportBeerXml(cookbook, dir + "book.xml", files, &written)) return rc;
  std::printf("{\"found\": %d, \"added\": %d, \"refused\": %d, \"written\": %d}\n", found, added,
              refused, written);
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: beerxml_tool DIR [FILE...]\n");
    return 220;
  }
  std::string dir = std::string(argv[1]) + "/";
  io::PosixFileSystem files;
  base::SystemDateClock clock;
  store::Engine engine(files, clock, {store::kDateAmerican, true});
  store::Tables tables(engine, files, dir);
  tables.OpenTables();
  ui::Program app(std::make_unique<ui::HeadlessBackend>());
  ui::HistoryStore history;
  ui::EditorServices editor{files};
  recipes::Cookbook cookbook(app, tables, history, editor);
  if (argc > 2) {
    int rc = ImportAndExport(cookbook, files, dir, argc - 2, argv + 2);
    tables.CloseTables();
    return rc;
  }

  for (const Recipe& r : kBook) {
    const int32_t id = tables.NextRecipeId();
    if (int rc = test_support::StoreRecipe(
            tables, id, {r.name, r.category, r.gallons, r.weeks, r.method, r.og, r.fg, r.text}))
      return rc;
    if (r.hops.empty()) continue;
    const int32_t logId = tables.NextLogId();
    if (int rc = test_support::AddLog(tables, {logId, id, "12/01/2026", "  /  /    ", 0, 0, 0, {}}))
      return rc;
    for (const Hop& h : r.hops)
      if (int rc = test_support::AddHop(tables, logId, h.name, h.aau, h.oz, h.minutes)) return rc;
  }
  int written = 0;
  int rc = exchange::ExportBeerXml(cookbook, dir + "book.xml", files, &written);
  tables.CloseTables();
  if (rc != 0) return rc;

  std::printf("[\n");
  for (size_t i = 0; i < kBook.size(); ++i) {
    const Recipe& r = kBook[i];
    std::string notes;
    for (size_t k = 0; k < r.text.size(); ++k)
      notes += (k ? "\n" : "") + base::Cp437ToUtf8(r.text[k]);
    std::printf(
        " {\"name\": %s, \"type\": %s, \"batch_l\": %s, \"og\": %s, \"fg\": %s, "
        "\"notes\": %s, \"hops\": [",
        Json(base::Cp437ToUtf8(r.name)).c_str(), Json(r.type).c_str(),
        Number(r.gallons * 3.785411784).c_str(), Number(r.og).c_str(), Number(r.fg).c_str(),
        Json(notes).c_str());
    for (size_t k = 0; k < r.hops.size(); ++k) {
      const Hop& h = r.hops[k];
      std::printf("%s{\"name\": %s, \"alpha\": %s, \"kg\": %s, \"time\": %d}", k ? ", " : "",
                  Json(h.name).c_str(), Number(h.aau).c_str(),
                  Number(h.oz * 0.028349523125).c_str(), h.minutes);
    }
    std::printf("]}%s\n", i + 1 < kBook.size() ? "," : "");
  }
  std::printf("]\n");
  return 0;
}
