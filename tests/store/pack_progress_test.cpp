// Pack tells how far it got and can be stopped between any two records: the
// tables are then whole, the ones before packed and the rest as they were,
// also after a power cut right then, and a later Pack finishes the job.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/crash_check.h"

namespace store {
namespace {

using namespace crash_check;

// Eight recipes, two of them deleted, with texts; a log entry with two hop
// rows and one deleted entry with one.
Book Seed(Session& s) {
  Book book;
  for (int32_t id = 1; id <= 8; ++id) {
    Recipe r{"Recipe " + std::to_string(id), "Text " + std::to_string(id)};
    EXPECT_EQ(s.SaveRecipe(id, r), 0);
    book.recipes[id] = r;
  }
  for (int32_t id : {3, 6}) {
    EXPECT_EQ(s.DeleteRecipe(id), 0);
    book.recipes.erase(id);
  }
  const Entry kept{1, "Kept", {{"Fuggle", 60}, {"Saaz", 5}}};
  EXPECT_EQ(s.SaveLog(1, kept), 0);
  book.logs[1] = kept;
  EXPECT_EQ(s.SaveLog(2, {2, "Gone", {{"Cascade", 10}}}), 0);
  HaltingOff off(s.E());
  s.T().VisitLogHops(2, [&] { return s.E().DeleteRec() == 0; });
  if (s.T().FindLog(2)) {
    EXPECT_EQ(s.E().DeleteRec(), 0);
  }
  return book;
}

uint32_t Records(Session& s) {
  uint32_t n = 0;
  for (int area : {kRecipeArea, kLogArea, kHopArea}) {
    s.E().Select(area);
    n += s.E().RecCount();
  }
  return n;
}

TEST(PackProgressTest, AStopBetweenAnyTwoRecordsLeavesWholeTablesThatALaterPackFinishes) {
  Figures figures;
  for (uint32_t stopAt = 0;; ++stopAt) {
    for (bool powerCut : {false, true}) {
      MemoryFileSystem memory;
      FaultFileSystem fs(memory);
      std::optional<Session> s(std::in_place, fs);
      const Book book = Seed(*s);
      const uint32_t total = Records(*s);
      std::vector<uint32_t> seen;
      bool stopped = false;
      std::string message;
      ASSERT_EQ(s->T().PackTables(
                    [&](uint32_t done, uint32_t all) {
                      EXPECT_EQ(all, total);
                      seen.push_back(done);
                      return done < stopAt;
                    },
                    &stopped, &message),
                0)
          << message;
      if (!stopped) {
        // Every record was offered, in order, once.
        ASSERT_EQ(seen.size(), total);
        for (uint32_t i = 0; i < total; ++i) EXPECT_EQ(seen[i], i);
        Report("pack stopped", figures);
        return;
      }
      ++figures.points;
      for (const char* scratch : {"ZYMORCP.DBF.tmp", "ZYMORCP.$$$", "ZYMOLOG.DBF.tmp",
                                  "ZYMOLOG.$$$", "ZYMOHOP.DBF.tmp", "ZYMORCP.DBF.pack"})
        EXPECT_FALSE(fs.Exists(std::string("/data/") + scratch)) << scratch;
      const std::string point =
          "stopped at " + std::to_string(stopAt) + (powerCut ? " then a power cut" : "");
      if (powerCut) {
        fs.Crash();
        s.reset();
      } else {
        s->Close();
        s.reset();
      }
      Record(&figures, point, Check(fs, book, Book{}));
      // The next Pack goes all the way.
      Session again(fs);
      bool more = false;
      ASSERT_EQ(again.T().PackTables(nullptr, &more, &message), 0) << message;
      EXPECT_FALSE(more);
      EXPECT_EQ(Records(again), 7u + 2 + 3) << "blank records and the kept ones";
      again.Close();
      Record(&figures, point + ", packed again", Check(fs, book, Book{}));
    }
  }
}

}  // namespace
}  // namespace store
