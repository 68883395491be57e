// What a start repaired on its own is told to the brewer: after the about
// box (and the rescue files), one information box with a line for each
// repair.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "app_fixture.h"
#include "shell/rescue_files.h"

namespace shell::test {
namespace {

using StartNotesTest = AppTest;

// The text inside the box on screen: its rows between the frame's sides
// (the rightmost two, so a window behind the box does not count), trimmed
// and joined by blanks, so that a wrapped sentence reads whole.
std::string BoxText(ui::test::Script& s) {
  const std::string side = "\u2551";
  std::string text;
  for (int y = 0; y < 25; ++y) {
    const std::string row = s.Row(y);
    const size_t right = row.rfind(side);
    const size_t left =
        right == 0 || right == std::string::npos ? std::string::npos : row.rfind(side, right - 1);
    if (left == std::string::npos || right == left) continue;
    std::string inner = row.substr(left + side.size(), right - left - side.size());
    inner.erase(0, inner.find_first_not_of(' '));
    inner.erase(inner.find_last_not_of(' ') + 1);
    if (inner.empty()) continue;
    if (!text.empty()) text += ' ';
    text += inner;
  }
  return text;
}

TEST_F(StartNotesTest, WhatTheStartRepairedIsToldAfterTheAboutBox) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::vector<std::string> notes;
  };
  // Every case but the first starts on the tables of a run that ended well.
  auto firstRun = [this] {
    OpenTables();
    AddRecipe(1, "Porter");
    CloseTables();
  };
  const Case cases[] = {
      {"a recipe table cut short at its creation",
       [this] { std::ofstream(dir_ / "ZYMORCP.DBF", std::ios::binary) << "0123456789"; },
       {"ZYMORCP.DBF was left unfinished by an earlier start, before it held any record, and "
        "has been made again, empty."}},
      {"a damaged index",
       [&] {
         firstRun();
         std::ofstream(dir_ / "RCPID.IND", std::ios::binary | std::ios::trunc) << "garbage";
       },
       {"Index RCPID.IND was rebuilt (Error 222: Corrupted index file)."}},
      {"a power cut after a save",
       [&] {
         firstRun();
         // The next run saves a recipe, then the power goes before it closes.
         auto engine = std::make_unique<store::Engine>(
             faults_, clock_, store::DateSettings{store::kDateAmerican, true});
         auto tables = std::make_unique<store::Tables>(*engine, faults_, DataDir());
         tables->OpenTables();
         test_support::StoredRecipe stout;
         stout.name = "Stout";
         EXPECT_EQ(test_support::StoreRecipe(*tables, 2, stout), 0);
         faults_.Fail(test_support::Op::kAny, 1, io::kErrDiskWrite, true);
         tables.reset();
         engine.reset();
         faults_.Crash();
         faults_.ClearFaults();
       },
       {"Index RCPID.IND was rebuilt (the last run ended before it was closed).",
        "Index RCPNAM.IND was rebuilt (the last run ended before it was closed)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeEngine();
    c.damage();
    MakeEngine();
    StartPastAbout();
    std::string expected;
    for (const std::string& note : c.notes) expected += (expected.empty() ? "" : " ") + note;
    EXPECT_NE(S().Screen().find(" Information "), std::string::npos) << S().Screen();
    EXPECT_NE(BoxText(S()).find(expected), std::string::npos) << S().Screen();
    S().Press("Enter");
    EXPECT_EQ(S().Screen().find(" Information "), std::string::npos) << S().Screen();
    EXPECT_EQ(fatal_, 0) << fatalMessage_;
    Quit();
  }
}

TEST_F(StartNotesTest, TheNotesFollowTheRescueFiles) {
  std::ofstream(dir_ / "ZYMORCP.DBF", std::ios::binary) << "0123456789";
  std::ofstream(dir_ / "RESCUE01.TXT", std::ios::binary) << "Dry Stout\r\n";
  StartPastAbout();
  EXPECT_NE(BoxText(S()).find("RESCUE01.TXT, the recipe Dry Stout"), std::string::npos)
      << S().Screen();
  S().Press("Enter");
  EXPECT_NE(BoxText(S()).find("ZYMORCP.DBF was left unfinished"), std::string::npos)
      << S().Screen();
  S().Press("Enter");
  EXPECT_EQ(S().Screen().find(" Information "), std::string::npos) << S().Screen();
}

// An index the engine meets damaged in use is rebuilt on the spot; the
// brewer hears of it once the operation that met it, dialogs and all, is
// over.
TEST_F(StartNotesTest, AnIndexFoundDamagedInUseIsToldAfterTheOperation) {
  OpenTables();
  AddRecipe(1, "Porter");
  // Each brew older than the one before: in the recipe-and-date order (newest
  // first) every entry hangs right of the one before, and the oldest, record
  // 21 after the blank record, is its own node 21, which only a walk through
  // every entry reads; the start reads the first eight.
  for (int32_t id = 1; id <= 20; ++id) {
    char date[16];
    std::snprintf(date, sizeof date, "01/%02d/1992", 22 - id);
    AddLog(id, 1, date);
  }
  CloseTables();
  {
    constexpr size_t kNodeSize = 5 + 8 + 21;
    constexpr size_t kOldest = 21;
    std::fstream index(dir_ / "RCPLID.IND", std::ios::binary | std::ios::in | std::ios::out);
    index.seekp(static_cast<std::streamoff>(kOldest * kNodeSize + 4));  // its own number
    index.put('\x7F');
  }
  StartPastAbout();
  EXPECT_EQ(S().Screen().find(" Information "), std::string::npos) << S().Screen();
  // The recipe's Open Log walks its brews in that order (the list of every
  // brew reads the table in file order instead).
  S().Press({"F3", "Enter"});
  S().Press("Alt+L");
  // The list of the recipe's brews is open: the note waits until it is closed.
  EXPECT_EQ(S().Screen().find(" Information "), std::string::npos) << S().Screen();
  EXPECT_NE(S().Screen().find("Porter"), std::string::npos) << S().Screen();
  EXPECT_NE(S().Screen().find("--- New Entry ---"), std::string::npos) << S().Screen();
  S().Press("Esc");
  EXPECT_NE(BoxText(S()).find("Index RCPLID.IND was damaged and has been rebuilt."),
            std::string::npos)
      << S().Screen();
  S().Press("Enter");
  EXPECT_EQ(S().Screen().find(" Information "), std::string::npos) << S().Screen();
  EXPECT_EQ(fatal_, 0) << fatalMessage_;
}

}  // namespace
}  // namespace shell::test
