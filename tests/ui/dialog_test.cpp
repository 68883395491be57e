/*
 * Moves a dialog's contents in and out of a packed record, without a running application. Form
 * builds the controls, SetData spreads the record over them and GetData collects it again. Both go
 * by insertion order, so the order of the record's fields and of the Insert calls must change
 * together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ui/button.h"
#include "ui/cluster.h"
#include "ui/dialog.h"
#include "ui/input_line.h"
#include "ui/label.h"
#include "ui/pstring.h"
#include "ui/static_text.h"

namespace ui {
namespace {

#pragma pack(push, 1)
struct FormRecord {
  PString<5> name;
  uint16_t options;
  uint16_t choice;
  PString<3> count;
};
#pragma pack(pop)
// Each string has a length byte before its text, so the parts are 6, 2, 2 and 4 bytes, 14 in all.
static_assert(sizeof(FormRecord) == 6 + 2 + 2 + 4);

struct Form {
  // The dialog owns the controls, and the pointers below are borrowed from it.
  std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect{0, 0, 40, 12}, "Form");
  InputLine* name;
  CheckBoxes* options;
  RadioButtons* choice;
  InputLine* count;
  Button* ok;

  Form() {
    name = dialog->Insert(std::make_unique<InputLine>(Rect{10, 2, 18, 3}, 5));
    dialog->Insert(std::make_unique<Label>(Rect{2, 2, 9, 3}, "~N~ame", name));
    options = dialog->Insert(
        std::make_unique<CheckBoxes>(Rect{2, 4, 20, 6}, std::vector<std::string>{"~A~", "~B~"}));
    choice = dialog->Insert(std::make_unique<RadioButtons>(
        Rect{20, 4, 38, 7}, std::vector<std::string>{"~X~ one", "~Y~ two", "~Z~ three"}));
    dialog->Insert(std::make_unique<StaticText>(Rect{2, 8, 10, 9}, "gallons."));
    count = dialog->Insert(std::make_unique<InputLine>(Rect{10, 8, 15, 9}, 3));
    ok = dialog->Insert(std::make_unique<Button>(Rect{20, 9, 30, 11}, "O~K~", CmdOK, kBfDefault));
  }
};

TEST(DialogDataTest, RecordIsTheControlsDataInInsertionOrder) {
  Form f;
  EXPECT_EQ(f.dialog->DataSize(), sizeof(FormRecord));

  FormRecord in{};
  in.name = "Ale";
  in.options = 0x0002;
  in.choice = 2;
  in.count = "12";
  f.dialog->SetData(&in);
  EXPECT_EQ(f.name->Text(), "Ale");
  EXPECT_EQ(f.options->Value(), 2);
  EXPECT_EQ(f.choice->Value(), 2);
  EXPECT_EQ(f.count->Text(), "12");

  FormRecord out;
  // The filler makes bytes that GetData leaves unwritten show up in the comparison, while in
  // starts out zeroed.
  std::memset(&out, 0xAA, sizeof out);
  f.dialog->GetData(&out);
  EXPECT_EQ(out.name.Str(), "Ale");
  // Unused room after the text is zeroed, so records compare byte for byte.
  EXPECT_EQ(out.name.text[3], 0);
  EXPECT_EQ(out.options, 0x0002);
  EXPECT_EQ(out.choice, 2);
  EXPECT_EQ(out.count.Str(), "12");
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

TEST(DialogDataTest, OverlongLengthByteIsCutToTheLineMaximum) {
  Form f;
  FormRecord in{};
  in.name.len = 200;  // a damaged record must not read past the field
  std::memcpy(in.name.text, "abcde", 5);
  // The length of 200 must be cut to the line's limit of 5.
  f.dialog->SetData(&in);
  EXPECT_EQ(f.name->Text(), "abcde");
}

}  // namespace
}  // namespace ui
