// What the brewer waits for when a large BeerXML file is imported: a file of
// 50 MB (about 6,000 recipes of 8.5 KB, the corpus's mean, as BeerSmith
// writes them: every ingredient kind, display fields, brewer's notes) read,
// turned into recipe texts and stored in fresh tables, in wall time and in
// peak memory against the file's size. Each stored recipe makes 2 commits
// (its text, its record; bench_exchange): the commit floor is timed in the
// same directory and the commits' share reported beside the rest.
// Files go to $ZYMO_BENCH_DIR (default /var/tmp), on the disk being measured.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/beerxml_commands.h"
#include "recipes/cookbook.h"
#include "store/tables.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"

namespace {

constexpr size_t kFileBytes = 50u << 20;

std::string BenchDir() {
  const char* env = std::getenv("ZYMO_BENCH_DIR");
  std::string base = env && *env ? env : "/var/tmp";
  std::string dir = base + "/zymo-bench-beerxml-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return dir;
}

// A brewer's notes of the length real files carry.
std::string Notes() {
  std::string notes;
  for (int i = 0; i < 24; ++i)
    notes += "Brew day " + std::to_string(i + 1) +
             ": mashed at 152 F for an hour, sparged slowly, 90 minute boil.\n";
  return notes;
}

// One recipe as BeerSmith exports it, with a name of its own.
std::string Recipe(int n) {
  std::string hops;
  for (int i = 0; i < 5; ++i)
    hops +=
        " <HOP><NAME>Cascade</NAME><VERSION>1</VERSION><ORIGIN>U.S.</ORIGIN>"
        "<ALPHA>5.5000000</ALPHA><AMOUNT>0.0283495</AMOUNT><USE>Boil</USE>"
        "<TIME>" +
        std::to_string(60 - i * 15) +
        ".0000000</TIME><NOTES>Used for: American "
        "ales and lagers\nAroma: Strong spicy, floral, grapefruit character</NOTES>"
        "<TYPE>Both</TYPE><FORM>Pellet</FORM><BETA>6.0000000</BETA><HSI>50.0000000</HSI>"
        "<DISPLAY_AMOUNT>1.00 oz</DISPLAY_AMOUNT><DISPLAY_TIME>60.0 min</DISPLAY_TIME></HOP>\n";
  std::string grains;
  for (int i = 0; i < 5; ++i)
    grains +=
        " <FERMENTABLE><NAME>Pale Malt (2 Row) US</NAME><VERSION>1</VERSION>"
        "<TYPE>Grain</TYPE><AMOUNT>3.6287360</AMOUNT><YIELD>79.0000000</YIELD>"
        "<COLOR>2.0000000</COLOR><ADD_AFTER_BOIL>FALSE</ADD_AFTER_BOIL><ORIGIN>US</ORIGIN>"
        "<NOTES>Base malt for all beer styles</NOTES><COARSE_FINE_DIFF>1.5000000"
        "</COARSE_FINE_DIFF><MOISTURE>4.0000000</MOISTURE><DIASTATIC_POWER>140.0000000"
        "</DIASTATIC_POWER><PROTEIN>12.3000000</PROTEIN><MAX_IN_BATCH>100.0000000"
        "</MAX_IN_BATCH><DISPLAY_AMOUNT>8 lbs</DISPLAY_AMOUNT></FERMENTABLE>\n";
  return "<RECIPE><NAME>Bench Pale Ale " + std::to_string(100000 + n) +
         "</NAME><VERSION>1</VERSION><TYPE>All Grain</TYPE><BREWER>Brad Smith</BREWER>"
         "<BATCH_SIZE>18.9270880</BATCH_SIZE><BOIL_SIZE>20.8197968</BOIL_SIZE><BOIL_TIME>60"
         "</BOIL_TIME><EFFICIENCY>72.0000000</EFFICIENCY>\n<HOPS>\n" +
         hops + "</HOPS>\n<FERMENTABLES>\n" + grains +
         "</FERMENTABLES>\n<MISCS><MISC><NAME>Irish Moss</NAME><VERSION>1</VERSION><TYPE>Fining"
         "</TYPE><USE>Boil</USE><TIME>10.0</TIME><AMOUNT>0.0050000</AMOUNT><AMOUNT_IS_WEIGHT>TRUE"
         "</AMOUNT_IS_WEIGHT></MISC></MISCS>\n<YEASTS><YEAST><NAME>Safale American</NAME>"
         "<VERSION>1</VERSION><TYPE>Ale</TYPE><FORM>Dry</FORM><AMOUNT>0.0115</AMOUNT>"
         "<AMOUNT_IS_WEIGHT>TRUE</AMOUNT_IS_WEIGHT><LABORATORY>DCL/Fermentis</LABORATORY>"
         "<PRODUCT_ID>US-05</PRODUCT_ID><ATTENUATION>77.0</ATTENUATION></YEAST></YEASTS>\n"
         "<STYLE><NAME>American Pale Ale</NAME><VERSION>1</VERSION><CATEGORY>American Ale"
         "</CATEGORY><CATEGORY_NUMBER>10</CATEGORY_NUMBER><STYLE_LETTER>A</STYLE_LETTER>"
         "<STYLE_GUIDE>BJCP 2008</STYLE_GUIDE><TYPE>Ale</TYPE></STYLE>\n<MASH><NAME>Single "
         "Infusion</NAME><VERSION>1</VERSION><GRAIN_TEMP>22.2</GRAIN_TEMP><MASH_STEPS><MASH_STEP>"
         "<NAME>Mash In</NAME><VERSION>1</VERSION><TYPE>Infusion</TYPE><STEP_TEMP>66.7</STEP_TEMP>"
         "<STEP_TIME>60</STEP_TIME></MASH_STEP></MASH_STEPS></MASH>\n<NOTES>" +
         Notes() +
         "</NOTES><TASTE_NOTES>Crisp, citrus, a clean bitter "
         "finish.</TASTE_NOTES><OG>1.0520000</OG><FG>1.0110000"
         "</FG><AGE>14.0</AGE><DISPLAY_OG>1.052 SG</DISPLAY_OG><DISPLAY_FG>1.011 SG</DISPLAY_FG>"
         "</RECIPE>\n";
}

// Seconds per commit: a 112-byte record appended and made durable.
double CommitFloor(const std::string& dir) {
  const std::string file = dir + "/FLOOR.DAT";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  const std::string record(112, 'x');
  constexpr int kCommits = 300;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCommits; ++i) {
    if (::pwrite(fd, record.data(), record.size(), static_cast<off_t>(i * record.size())) < 0)
      std::abort();
    ::fdatasync(fd);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::close(fd);
  std::filesystem::remove(file);
  return seconds / kCommits;
}

// The process's peak resident memory since the last reset (ResetPeak), in
// bytes: the whole process, the file's bytes and the tables' buffers too.
long PeakBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key)
    if (key == "VmHWM:" && status >> kb) return kb * 1024;
  return 0;
}

void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ImportBeerXml50MB(benchmark::State& state) {
  const std::string dir = BenchDir();
  const std::string path = dir + "/LARGE.XML";
  size_t size = 0;
  int recipes = 0;
  {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<RECIPES>\n";
    for (; size < kFileBytes - 20000; ++recipes) {
      std::string r = Recipe(recipes);
      out << r;
      size += r.size();
    }
    out << "</RECIPES>\n";
  }
  size = std::filesystem::file_size(path);
  double seconds = 0;
  size_t added = 0;
  const double floor = CommitFloor(dir);
  for (auto _ : state) {
    io::PosixFileSystem fs;
    base::SystemDateClock clock;
    store::Engine engine{fs, clock, store::DateSettings{}};
    std::filesystem::create_directories(dir + "/book");
    store::Tables tables{engine, fs, dir + "/book/"};
    tables.OpenTables();
    ui::Program app{std::make_unique<ui::HeadlessBackend>()};
    ui::HistoryStore history;
    ui::EditorServices editor{fs};
    recipes::Cookbook cookbook{app, tables, history, editor};
    ResetPeak();
    auto start = std::chrono::steady_clock::now();
    exchange::BeerXmlImportSummary summary = exchange::ImportBeerXml(cookbook, path, fs);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    added = summary.added.size();
    if (summary.fileError || !summary.xmlError.empty() || summary.tableError)
      state.SkipWithError("import");
    tables.CloseTables();
    std::filesystem::remove_all(dir + "/book");
  }
  std::filesystem::remove_all(dir);
  state.counters["file_MB"] = static_cast<double>(size) / (1 << 20);
  state.counters["recipes"] = static_cast<double>(added);
  state.counters["seconds"] = seconds;
  state.counters["floor_us"] = floor * 1e6;
  state.counters["commits_s"] = 2 * static_cast<double>(added) * floor;
  state.counters["rest_s"] = seconds - 2 * static_cast<double>(added) * floor;
  state.counters["peak_x_file"] = static_cast<double>(PeakBytes()) / static_cast<double>(size);
  state.counters["peak_MB"] = static_cast<double>(PeakBytes()) / (1 << 20);
}
BENCHMARK(BM_ImportBeerXml50MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
