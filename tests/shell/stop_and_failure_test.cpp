// The program headless when the world intrudes: a stop signal between two
// operations (unsaved texts to rescue files, named at the next start) and a
// write that fails while saving (an error box, the window kept, no halt).

#include <signal.h>

#include <fstream>
#include <sstream>

#include "shell/app_fixture.h"
#include "shell/rescue_files.h"
#include "support/fault_file_system.h"

namespace shell::test {
namespace {

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool OnScreen(ui::test::Script& s, const std::string& text) {
  return s.Screen().find(text) != std::string::npos;
}

using StopTest = AppTest;

TEST_F(StopTest, HangUpKeepsUnsavedTextsInRescueFilesNamedAtTheNextStart) {
  StartPastAbout();
  // A saved recipe has nothing to rescue; the changed one has.
  S().Press("Alt+N");
  S().Type("Stored ale");
  S().Press("F2");
  S().Press("Enter");
  S().Press("Alt+N");
  S().Type("Unsaved stout");
  S().Press("Enter");
  S().Type("Second line");
  S().Device().Signal(SIGHUP);
  S().Settle();
  ASSERT_TRUE(S().Finished());
  EXPECT_EQ(App().StopSignal(), SIGHUP);
  EXPECT_EQ(App().RescuedFiles(), std::vector<std::string>{"RESCUE01.TXT"});
  EXPECT_EQ(FileText(dir_ / "RESCUE01.TXT"), "Unsaved stout\r\nSecond line\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "RESCUE02.TXT"));
  EXPECT_EQ(fatal_, 0);
  script_.reset();

  // The next start names the file and a second stop never overwrites it.
  StartPastAbout();
  EXPECT_TRUE(OnScreen(S(), "RESCUE01.TXT, the recipe Unsaved")) << S().Screen();
  S().Press("Enter");
  S().Press("Alt+N");
  S().Type("Third text");
  S().Device().Signal(SIGTERM);
  S().Settle();
  EXPECT_EQ(App().RescuedFiles(), std::vector<std::string>{"RESCUE02.TXT"});
  EXPECT_EQ(FileText(dir_ / "RESCUE01.TXT"), "Unsaved stout\r\nSecond line\r\n");
  EXPECT_EQ(FindRescueFiles(files_, DataDir()),
            (std::vector<std::string>{"RESCUE01.TXT", "RESCUE02.TXT"}));
  EXPECT_EQ(RescueMessage(files_, DataDir(), FindRescueFiles(files_, DataDir())),
            "2 unsaved texts were kept in the data directory:\n"
            "RESCUE01.TXT, the recipe Unsaved stout\n"
            "RESCUE02.TXT, the recipe Third text");
}

// The same program on a file system that can fail its writes.
class FailureTest : public AppTest {
 protected:
  void StartOnFaults() {
    faultEngine_ = std::make_unique<store::Engine>(faults_, clock_,
                                                   store::DateSettings{store::kDateAmerican, true});
    faultEngine_->SetFatalHandler([this](int number, const std::string&) { fatal_ = number; });
    script_ = std::make_unique<ui::test::Script>(
        [this](std::unique_ptr<ui::Backend> b) -> std::unique_ptr<ui::Program> {
          return std::make_unique<CookbookApp>(std::move(b), DataDir(), faults_, *faultEngine_);
        },
        ui::Point{80, 25}, [](ui::Program& app) { static_cast<CookbookApp&>(app).RunSession(); });
    S().Press("Enter");
  }
  ~FailureTest() override { script_.reset(); }

  test_support::FaultFileSystem faults_;
  std::unique_ptr<store::Engine> faultEngine_;
};

TEST_F(FailureTest, FullDiskOnSaveIsAnErrorBoxAndTheWindowKeepsItsText) {
  // Every write failing from the first on, and from the memo text's last
  // write on: the table must come out as before the save each time.
  for (int nth : {1, 2, 3}) {
    SCOPED_TRACE(nth);
    StartOnFaults();
    S().Press("Alt+N");
    const std::string name = "Brew on a full disk " + std::to_string(nth);
    S().Type(name);
    S().Press("F2");
    faults_.Fail(test_support::Op::kWrite, nth, io::kErrDiskFull, true);
    S().Press("Enter");
    EXPECT_TRUE(OnScreen(S(), "Error # 1004 (Disk full)")) << S().Screen();
    EXPECT_EQ(fatal_, 0) << "a failed save must not halt";
    S().Press("Enter");
    EXPECT_TRUE(OnScreen(S(), name));
    EXPECT_TRUE(OnScreen(S(), "Untitled")) << "the window is not taken for saved";
    // Room again: the same window saves, with a fresh identifier.
    faults_.ClearFaults();
    S().Press("F2");
    S().Press("Enter");
    EXPECT_FALSE(OnScreen(S(), "Untitled")) << S().Screen();
    S().Press("Alt+X");
    EXPECT_TRUE(S().Finished()) << "nothing left unsaved:\n" << S().Screen();
    script_.reset();
    faultEngine_.reset();
  }
  MakeEngine();
  OpenTables();
  std::vector<int32_t> ids;
  store::Engine& engine = *engine_;
  engine.Select(store::kRecipeArea);
  for (uint32_t r = 1; r <= engine.RecCount(); ++r) {
    engine.GO(r);
    ids.push_back(tables_->recipe.ID_RCP);
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3})) << "each failed save left no record behind";
}

}  // namespace
}  // namespace shell::test
