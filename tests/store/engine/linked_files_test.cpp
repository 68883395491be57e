// Table, memo and index files that the brewer keeps elsewhere through
// symbolic links keep working, and what replaces one whole (a rebuilt index)
// lands where the link points; Pack refuses rather than replace a linked
// table or memo file by a copy; the index journal, the engine's own file, is
// never written through a link. Real directories: links are the operating
// system's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/durable_file.h"
#include "store/engine/index_journal.h"
#include "store/engine/memo_stream.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

class LinkedFilesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(elsewhere_.Root().empty());
    Fresh();
  }

  // Both directories emptied, a new engine that reports errors without
  // halting, and five recipes in a table with its memo file and the RCPID
  // index, closed.
  void Fresh() {
    engine_.reset();
    for (const fs::path& directory : {fs::path(dir_), elsewhere_.Root()})
      for (const auto& entry : fs::directory_iterator(directory)) fs::remove_all(entry.path());
    halts_.clear();
    engine_ = MakeEngine();
    engine_->SetHalting(false);
    OpenRecipes();
    for (int i = 1; i <= 5; ++i) Add(i);
    ASSERT_EQ(engine_->Index_On(IdKey(), Path("RCPID")), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->CloseDatabases(), 0);
  }

  store::KeyMaker IdKey() {
    return [this] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%5d", recipe_.ID_RCP);
      return std::string(buf);
    };
  }

  void Add(int id) {
    engine_->ClearRecord();
    recipe_.ID_RCP = id;
    recipe_.NAM_RCP = "Recipe " + std::to_string(id);
    ASSERT_EQ(engine_->Append(), 0) << engine_->ErrorMessage();
  }

  // `name` moves out of the data directory; a link to where it went, spelt
  // from the root or from the data directory, takes its place.
  void LinkOut(const std::string& name, bool relative = false) {
    fs::rename(Path(name), Target(name));
    const fs::path to =
        relative ? fs::path("..") / elsewhere_.Root().filename() / name : fs::path(Target(name));
    fs::create_symlink(to, Path(name));
  }
  std::string Target(const std::string& name) const { return elsewhere_.Path(name); }

  // The recipe table in area 1 with its RCPID index in slot 1.
  int Start() {
    engine_->Select(1);
    if (int rc = engine_->USE(Path("ZYMORCP"), RecipeSchema(), recipe_)) return rc;
    return engine_->Set_Index_To(IdKey(), Path("RCPID"), 1);
  }

  static std::set<std::string> Names(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
      names.insert(entry.path().filename().string());
    return names;
  }

  test_support::ScratchDir elsewhere_{"zymo-elsewhere"};
};

TEST_F(LinkedFilesTest, LinkedTableMemoAndIndexKeepWorkingAndARebuildKeepsTheLink) {
  for (bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "relative links" : "absolute links");
    Fresh();
    for (const char* name : {"ZYMORCP.DBF", "ZYMORCP.DBT", "RCPID.IND"}) LinkOut(name, relative);
    ASSERT_EQ(Start(), 0) << engine_->ErrorMessage();
    store::MemoStream stream;
    ASSERT_EQ(engine_->AssignMemo(stream, recipe_.TXT_RCP), 0);
    engine_->ClearRecord();
    recipe_.ID_RCP = 6;
    ASSERT_EQ(stream.Rewrite(), 0);
    ASSERT_EQ(stream.WriteLine("mash at 66"), 0);
    ASSERT_EQ(stream.Close(), 0);
    ASSERT_EQ(engine_->Append(), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->Index_On(IdKey(), Path("RCPID")), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->CloseDatabases(), 0);

    const std::set<std::string> linked{"ZYMORCP.DBF", "ZYMORCP.DBT", "RCPID.IND"};
    EXPECT_EQ(Names(dir_), linked);
    EXPECT_EQ(Names(elsewhere_.Root()), linked);
    for (const std::string& name : linked) EXPECT_TRUE(fs::is_symlink(Path(name))) << name;
    EXPECT_EQ(U32(ReadFile(Target("ZYMORCP.DBF")), 4), 6u);
    EXPECT_EQ(ReadFile(Target("RCPID.IND")).size(), 7u * 26);  // node 0 and six entries
    EXPECT_NE(ReadFile(Target("ZYMORCP.DBT")).find("mash at 66"), Bytes::npos);

    ASSERT_EQ(Start(), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->FIND("    6"), 0);
    EXPECT_TRUE(engine_->Found());
    EXPECT_EQ(engine_->RecNo(), 6u);
  }
}

TEST_F(LinkedFilesTest, PackRebuildsALinkedIndexWhereTheLinkPoints) {
  LinkOut("RCPID.IND");
  ASSERT_EQ(Start(), 0) << engine_->ErrorMessage();
  for (uint32_t record : {1u, 4u}) {
    ASSERT_EQ(engine_->GO(record), 0);
    ASSERT_EQ(engine_->DeleteRec(), 0);
  }
  ASSERT_EQ(engine_->Pack(), 0) << engine_->ErrorMessage();
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  EXPECT_TRUE(fs::is_symlink(Path("RCPID.IND")));
  EXPECT_EQ(ReadFile(Target("RCPID.IND")).size(), 4u * 26);
  EXPECT_EQ(Names(elsewhere_.Root()), std::set<std::string>{"RCPID.IND"});
  ASSERT_EQ(Start(), 0) << engine_->ErrorMessage();
  ASSERT_EQ(engine_->FIND("    5"), 0);
  EXPECT_TRUE(engine_->Found());
}

TEST_F(LinkedFilesTest, ARebuildNeverWritesThroughALinkToNowhereOrToAnotherKindOfFile) {
  struct Case {
    const char* what;
    const char* target;  // in the other directory
    bool present;
  };
  const Case cases[] = {
      {"a link that leads nowhere", "RCPID.IND", false},
      {"a link to a file of another kind", "notes.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path("RCPID.IND"));
    fs::remove(Target(c.target));
    if (c.present) WriteFile(Target(c.target), "keep me");
    fs::create_symlink(Target(c.target), Path("RCPID.IND"));
    engine_->Select(1);
    ASSERT_EQ(engine_->USE(Path("ZYMORCP"), RecipeSchema(), recipe_), 0);
    ASSERT_EQ(engine_->Index_On(IdKey(), Path("RCPID")), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->CloseDatabases(), 0);
    // The link is replaced by the index; what it pointed to is as it was.
    EXPECT_FALSE(fs::is_symlink(Path("RCPID.IND")));
    EXPECT_EQ(ReadFile(Path("RCPID.IND")).size(), 6u * 26);
    EXPECT_EQ(fs::exists(Target(c.target)), c.present);
    EXPECT_EQ(ReadFile(Target(c.target)), c.present ? "keep me" : "");
  }
}

TEST_F(LinkedFilesTest, PackRefusesALinkedTableOrMemoFileBeforeWritingAnything) {
  for (const std::string name : {"ZYMORCP.DBF", "ZYMORCP.DBT"}) {
    SCOPED_TRACE(name);
    Fresh();
    LinkOut(name);
    ASSERT_EQ(Start(), 0) << engine_->ErrorMessage();
    ASSERT_EQ(engine_->GO(2), 0);
    ASSERT_EQ(engine_->DeleteRec(), 0);
    const std::set<std::string> names = Names(dir_);
    const Bytes table = ReadFile(Path("ZYMORCP.DBF"));
    const Bytes memo = ReadFile(Path("ZYMORCP.DBT"));
    const Bytes index = ReadFile(Path("RCPID.IND"));

    EXPECT_EQ(engine_->Pack(), io::kErrAccessDenied);
    EXPECT_STREQ(io::ErrorText(io::kErrAccessDenied), "Is a symbolic link");
    EXPECT_EQ(engine_->ErrorMessage(),
              name +
                  " is a symbolic link; Pack would replace it with a copy. Pack the file where it "
                  "lies, or replace the link with the file.");
    EXPECT_EQ(engine_->RecCount(), 5u);
    EXPECT_TRUE(fs::is_symlink(Path(name)));
    EXPECT_EQ(Names(dir_), names);
    EXPECT_EQ(Names(elsewhere_.Root()), std::set<std::string>{name});
    EXPECT_EQ(ReadFile(Path("ZYMORCP.DBF")), table);
    EXPECT_EQ(ReadFile(Path("ZYMORCP.DBT")), memo);
    EXPECT_EQ(ReadFile(Path("RCPID.IND")), index);
  }
}

TEST_F(LinkedFilesTest, TheIndexJournalIsNeverWrittenThroughALink) {
  struct Case {
    const char* what;
    bool atStart;  // the link is there before the table is opened
    bool dangling;
  };
  const Case cases[] = {
      {"a link to a file, there at the start", true, false},
      {"a link to nowhere, there at the start", true, true},
      {"a link to a file, made after the start", false, false},
  };
  const std::string journal = Path(store::kIndexJournalName);
  const std::string refusal = std::string(store::kIndexJournalName) + " in " + dir_ +
                              " is a symbolic link; ZYMO does not write through it. Remove it "
                              "and start again.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // As at the start of the program: an engine error halts.
    engine_->SetHalting(true);
    const std::string victim = Target("victim");
    if (!c.dangling) WriteFile(victim, "not the journal\n");
    if (c.atStart) {
      fs::create_symlink(victim, journal);
      EXPECT_EQ(Start(), io::kErrAccessDenied);
    } else {
      ASSERT_EQ(Start(), 0) << engine_->ErrorMessage();
      fs::create_symlink(victim, journal);
      engine_->ClearRecord();
      recipe_.ID_RCP = 6;
      EXPECT_EQ(engine_->Append(), io::kErrAccessDenied);
    }
    ASSERT_FALSE(halts_.empty());
    EXPECT_EQ(halts_.front(), io::kErrAccessDenied);
    EXPECT_EQ(haltMessage_, refusal);
    // What the halt report names as the cause.
    EXPECT_STREQ(io::ErrorText(halts_.front()), "Is a symbolic link");
    engine_->SetHalting(false);
    EXPECT_EQ(engine_->CloseDatabases(), 0);
    EXPECT_TRUE(fs::is_symlink(journal));
    EXPECT_EQ(fs::exists(victim), !c.dangling);
    EXPECT_EQ(ReadFile(victim), c.dangling ? "" : "not the journal\n");
  }
}

TEST_F(LinkedFilesTest, ARebuildOfALinkedIndexThatFailsAnywhereLeavesAWholeIndexAndTheLink) {
  LinkOut("RCPID.IND");
  ASSERT_EQ(engine_->USE(Path("ZYMORCP"), RecipeSchema(), recipe_), 0);
  const Bytes before = ReadFile(Target("RCPID.IND"));
  // A longer key, so that the new index differs from the old one.
  auto nameKey = [this] { return (recipe_.NAM_RCP + std::string(10, ' ')).substr(0, 10); };
  std::vector<Bytes> afterFailures;
  bool built = false;
  for (int n = 1; n < 400 && !built; ++n) {
    fs_.FailAt(n);
    built = engine_->Index_On(nameKey, Path("RCPID")) == 0;
    fs_.ClearFaults();
    ASSERT_TRUE(fs::is_symlink(Path("RCPID.IND"))) << "operation " << n;
    EXPECT_EQ(Names(elsewhere_.Root()), std::set<std::string>{"RCPID.IND"}) << "operation " << n;
    if (!built) afterFailures.push_back(ReadFile(Target("RCPID.IND")));
  }
  ASSERT_TRUE(built);
  const Bytes after = ReadFile(Target("RCPID.IND"));
  ASSERT_NE(after, before);
  for (size_t i = 0; i < afterFailures.size(); ++i)
    EXPECT_TRUE(afterFailures[i] == before || afterFailures[i] == after) << "operation " << i + 1;
  // Committed where it lies: a power cut now keeps the new index.
  const std::string there = fs::canonical(elsewhere_.Root()).string();
  for (const FaultFileSystem::Pending& p : fs_.PendingChanges())
    EXPECT_TRUE(store::DirectoryOf(p.path) != there && store::DirectoryOf(p.to) != there)
        << p.path << " " << p.to;
}

}  // namespace
}  // namespace engine_test
