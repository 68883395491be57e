// The hop worksheet's second opinion: Tinseth's bitterness of its rows at
// the recipe's gravity, shown below them while they are typed, with the
// worksheet's own figure for the Hop IBUs field left as it always was.

#include <gtest/gtest.h>

#include <string>

#include "tools/hop_worksheet.h"
#include "ui/controls/history_store.h"

namespace tools {
namespace {

HopRow Row(const char* qty, const char* aau, const char* boil) {
  HopRow r{};
  r.Qty = qty;
  r.Name = "Cascade";
  r.Aau = aau;
  r.BoilTime = boil;
  return r;
}

TEST(TinsethLines, SayTheFigureAndTheGravityItIsWorkedOutAt) {
  struct Case {
    const char* what;
    HopRowData rows;
    TinsethBasis basis;
    char point;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"the published case",
       {Row("1", "5.5", "60")},
       {1.050, 5},
       '.',
       "Tinseth 19.0 IBU",
       "at the recipe's OG 1.050"},
      {"a stronger wort",
       {Row("1", "5.5", "60")},
       {1.080, 5},
       '.',
       "Tinseth 14.5 IBU",
       "at the recipe's OG 1.080"},
      {"rows summed, empty ones skipped",
       {Row("1", "5.5", "60"), Row("", "9", "60"), Row("1", "5.5", "15")},
       {1.050, 5},
       '.',
       "Tinseth 28.4 IBU",
       "at the recipe's OG 1.050"},
      {"the comma countries",
       {Row("1", "5,5", "60")},
       {1.050, 5},
       ',',
       "Tinseth 19,0 IBU",
       "at the recipe's OG 1,050"},
      {"no OG in the recipe",
       {Row("1", "5.5", "60")},
       {0, 5},
       '.',
       "Tinseth 19.0 IBU",
       "at 1.050 (no OG in recipe)"},
      {"no rows", {}, {1.050, 5}, '.', "Tinseth 0.0 IBU", "at the recipe's OG 1.050"},
      {"a batch of 0 gallons",
       {Row("1", "5.5", "60")},
       {1.050, 0},
       '.',
       "Tinseth: no batch size",
       ""},
  };
  for (const Case& c : cases) {
    const auto lines = TinsethLines(c.rows, c.basis, c.point);
    EXPECT_EQ(lines[0], c.first) << c.what;
    EXPECT_EQ(lines[1], c.second) << c.what;
    // Both fit the room left of the OK button.
    EXPECT_LE(lines[0].size(), 28u) << c.what;
    EXPECT_LE(lines[1].size(), 28u) << c.what;
  }
}

TEST(TinsethLines, StandBelowTheRowsOnlyWhenAsked) {
  ui::HistoryStore history;
  const TinsethBasis basis{1.050, 5};
  auto with = HopWorksheetDialog(history, '.', &basis);
  auto without = HopWorksheetDialog(history, '.');
  EXPECT_EQ(with->Children().size(), without->Children().size() + 1);
  // The dialog's data is still its four rows: the line carries none.
  EXPECT_EQ(with->DataSize(), sizeof(HopRowData));
}

}  // namespace
}  // namespace tools
