// A table or memo file that an older version's failed creation left empty or
// cut inside its header holds no record: the next start makes it again. A
// file that holds records is never made again: damaged, it still stops the
// start with its error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/engine/memo_stream.h"
#include "store/tables.h"

namespace store {
namespace {

namespace fs = std::filesystem;

class UnfinishedFilesTest : public ::testing::Test {
 protected:
  UnfinishedFilesTest()
      : dir_(fs::temp_directory_path() /
             ("zymo_unfinished_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~UnfinishedFilesTest() override {
    Close();
    fs::remove_all(dir_);
  }
  void Open() {
    fatal_ = 0;
    engine_ = std::make_unique<Engine>(files_, clock_, DateSettings{kDateAmerican, true});
    engine_->SetFatalHandler([this](int number, const std::string&) {
      if (fatal_ == 0) fatal_ = number;
    });
    tables_ = std::make_unique<Tables>(*engine_, files_, dir_.string() + "/");
    tables_->OpenTables();
  }
  void Close() {
    if (tables_) tables_->CloseTables();
    tables_.reset();
    engine_.reset();
  }
  // Recipe `id` with a text, stored and read back.
  std::string StoreAndReadRecipe(int32_t id, const std::string& text) {
    HaltingOff off(*engine_);
    engine_->Select(kRecipeArea);
    engine_->ClearRecord();
    tables_->recipe.ID_RCP = id;
    MemoStream memo;
    engine_->AssignMemo(memo, tables_->recipe.TXT_RCP);
    memo.Rewrite();
    memo.WriteLine(text);
    if (memo.Close() != 0 || engine_->Append() != 0) return "<not stored>";
    if (!tables_->FindRecipe(id)) return "<not found>";
    MemoStream in;
    std::string line;
    engine_->AssignMemo(in, tables_->recipe.TXT_RCP);
    in.Reset();
    in.ReadLine(&line);
    in.Close();
    return line;
  }
  std::string Bytes(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void CutTo(const std::string& name, uintmax_t size) { fs::resize_file(dir_ / name, size); }

  io::PosixFileSystem files_;
  base::FixedDateClock clock_{base::ClockReading{2026, 12, 20, 43200}};
  fs::path dir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Tables> tables_;
  int fatal_ = 0;
};

// Header lengths: 32 bytes per field and one for the header itself, + 1.
constexpr uintmax_t kRecipeHeader = 32 * 10 + 1;
constexpr uintmax_t kLogHeader = 32 * 9 + 1;

TEST_F(UnfinishedFilesTest, ATableShorterThanItsHeaderIsMadeAgain) {
  struct Case {
    std::vector<std::pair<const char*, uintmax_t>> cuts;
    const char* note;
  } cases[] = {
      {{{"ZYMORCP.DBF", 0}}, "ZYMORCP.DBF"},
      {{{"ZYMORCP.DBF", 100}}, "ZYMORCP.DBF"},
      {{{"ZYMOLOG.DBF", kLogHeader - 1}}, "ZYMOLOG.DBF"},
      {{{"ZYMOHOP.DBF", 0}}, "ZYMOHOP.DBF"},
      {{{"ZYMORCP.DBF", 0}, {"ZYMORCP.DBT", 0}}, "ZYMORCP.DBF"},
      {{{"ZYMORCP.DBF", 31}, {"ZYMORCP.DBT", 200}}, "ZYMORCP.DBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cuts.front().first) + " cut to " +
                 std::to_string(c.cuts.front().second));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Open();
    Close();
    for (const auto& [name, size] : c.cuts) CutTo(name, size);
    Open();
    EXPECT_EQ(fatal_, 0) << "a start goes on";
    for (int area : {kRecipeArea, kLogArea, kHopArea}) {
      engine_->Select(area);
      EXPECT_EQ(engine_->RecCount(), 1u) << "with the blank record in area " << area;
    }
    const std::vector<std::string> notes = tables_->TakeNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(
        notes.front(),
        std::string(c.note) +
            " was left unfinished by an earlier start, before it held any record, and has been "
            "made again, empty.");
    EXPECT_EQ(StoreAndReadRecipe(1, "Roast barley"), "Roast barley");
    Close();
    Open();
    EXPECT_EQ(fatal_, 0);
    EXPECT_TRUE(tables_->TakeNotes().empty()) << "made once";
    Close();
  }
}

// The memo file of a table that holds no record yet (an older version
// created the table and stopped in the memo file's creation).
TEST_F(UnfinishedFilesTest, AMissingOrShortMemoFileOfATableWithoutRecordsIsMadeAgain) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "0 bytes");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      Engine engine(files_, clock_, DateSettings{kDateAmerican, true});
      ASSERT_EQ(engine.CreateDbf((dir_ / "ZYMORCP.DBF").string(), RecipeSchema()), 0);
    }
    if (missing)
      fs::remove(dir_ / "ZYMORCP.DBT");
    else
      CutTo("ZYMORCP.DBT", 0);
    Open();
    EXPECT_EQ(fatal_, 0);
    EXPECT_EQ(tables_->TakeNotes().front(),
              "ZYMORCP.DBT was left unfinished by an earlier start, before it held any text, and "
              "has been made again, empty.");
    EXPECT_EQ(StoreAndReadRecipe(1, "Crystal malt"), "Crystal malt");
    Close();
  }
}

TEST_F(UnfinishedFilesTest, AFileThatHoldsRecordsIsNeverMadeAgain) {
  Open();
  ASSERT_EQ(StoreAndReadRecipe(1, "Roast barley"), "Roast barley");
  Close();
  const std::string table = Bytes("ZYMORCP.DBF");
  ASSERT_GT(table.size(), kRecipeHeader);

  // A damaged header with records behind it: the start stops with 210 and
  // the file stays as it is, for the brewer or a repair tool.
  std::string damaged = table;
  damaged[0] = 'X';
  std::ofstream(dir_ / "ZYMORCP.DBF", std::ios::binary | std::ios::trunc) << damaged;
  Open();
  EXPECT_EQ(fatal_, 210);
  Close();
  EXPECT_EQ(Bytes("ZYMORCP.DBF"), damaged);

  // The memo file of a table with records emptied: its texts were there, and
  // an empty file in its place would hide that they are gone.
  std::ofstream(dir_ / "ZYMORCP.DBF", std::ios::binary | std::ios::trunc) << table;
  CutTo("ZYMORCP.DBT", 0);
  Open();
  Close();
  EXPECT_EQ(fs::file_size(dir_ / "ZYMORCP.DBT"), 0u);
  EXPECT_EQ(Bytes("ZYMORCP.DBF"), table);
}

}  // namespace
}  // namespace store
