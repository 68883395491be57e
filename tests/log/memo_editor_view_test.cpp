/*
 * Checks how a MemoEditorView carries the notes of a log record between the memo store and its
 * edit buffer. The tests open a view by record number, change its text through the view's own
 * calls and compare the result with the buffer or the stored lines. View and checks share the
 * current record in tables_->log, so appending another entry also changes what Stored reads.
 */
#include "log/memo_editor_view.h"

#include <gtest/gtest.h>

#include "recipes/memo_lines.h"
#include "store/engine/memo_stream.h"
#include "store/tables.h"
#include "support/tables_fixture.h"

namespace logbook {
namespace {

class MemoEditorViewTest : public test_support::OpenTablesTest {
 protected:
  std::unique_ptr<MemoEditorView> View(uint32_t recordNo) {
    return std::make_unique<MemoEditorView>(ui::Rect{0, 0, 40, 10}, nullptr, nullptr, nullptr,
                                            services_, *engine_, "ZYMOLOG", store::kLogArea,
                                            recordNo, tables_->log.TXT_LOG);
  }
  // Appends a log record with `lines` as notes; returns its record number.
  uint32_t AddEntry(const std::vector<std::string>& lines) {
    engine_->Select(store::kLogArea);
    engine_->ClearRecord();
    tables_->log.ID_LOG = static_cast<int32_t>(engine_->RecCount());
    // The memo goes first, so that the appended record already holds its block number in TXT_LOG.
    test_support::WriteMemo(*engine_, tables_->log.TXT_LOG, lines);
    EXPECT_EQ(engine_->Append(), 0);
    return engine_->RecNo();
  }
  std::vector<std::string> Stored() { return recipes::StoredLines(*engine_, tables_->log.TXT_LOG); }

  ui::EditorServices services_{files_};
};

TEST_F(MemoEditorViewTest, LoadsStoredLinesJoinedByCarriageReturns) {
  uint32_t rec = AddEntry({"first", "", "third"});
  // Moves the engine off the first record, so the later check of RecNo shows that opening the view
  // went back to it.
  AddEntry({"other"});
  auto view = View(rec);
  EXPECT_EQ(view->Text(), "first\r\rthird");
  EXPECT_FALSE(view->Modified());
  EXPECT_TRUE(view->isValid);
  EXPECT_EQ(view->Model().CursorPos(), 0u);
  EXPECT_EQ(engine_->RecNo(), rec);
  EXPECT_EQ(View(0)->Text(), "");
}

TEST_F(MemoEditorViewTest, SavesALineAtEachCarriageReturnDroppingLineFeeds) {
  uint32_t rec = AddEntry({});
  auto view = View(rec);
  view->InsertText("one\r\ntwo", false);
  view->SaveMemo();
  EXPECT_FALSE(view->Modified());
  EXPECT_EQ(Stored(), (std::vector<std::string>{"one", "two"}));
  // A text ending with a line end stores one more, empty, line.
  view->InsertText("\r", false);
  view->SaveMemo();
  EXPECT_EQ(Stored(), (std::vector<std::string>{"one", "two", ""}));
}

TEST_F(MemoEditorViewTest, UnmodifiedOrEmptyTextsWriteNoMemo) {
  uint32_t rec = AddEntry({"kept"});
  auto view = View(rec);
  int32_t block = tables_->log.TXT_LOG;
  view->SaveMemo();
  EXPECT_EQ(tables_->log.TXT_LOG, block);
  view->LoadText("");
  // Set by hand, since a save of an unmodified text is skipped, as the unchanged block above
  // shows.
  view->SetModified(true);
  view->SaveMemo();
  EXPECT_EQ(tables_->log.TXT_LOG, 0);
}

TEST_F(MemoEditorViewTest, BufferGrowsInStepsOf4096UpTo65520) {
  auto view = View(0);
  ASSERT_TRUE(view->InsertText("x", false));
  EXPECT_EQ(view->Model().StoreCapacity(), 4096u);
  // 1 + 4096 = 4097 characters, one more than the first step holds, so the capacity goes to 8192.
  ASSERT_TRUE(view->InsertText(std::string(4096, 'y'), false));
  EXPECT_EQ(view->Model().StoreCapacity(), 8192u);
  // Fills the buffer exactly to the ceiling, so a single further character must be refused and
  // leave the text as it was.
  ASSERT_TRUE(view->InsertText(std::string(kMemoBufferCeiling - view->Text().size(), 'z'), false));
  EXPECT_EQ(view->Model().StoreCapacity(), kMemoBufferCeiling);
  EXPECT_FALSE(view->InsertText("!", false));
  EXPECT_EQ(view->Text().size(), kMemoBufferCeiling);
}

}  // namespace
}  // namespace logbook
