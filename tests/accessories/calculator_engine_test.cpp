/*
 * Feeds key strings to a calculator engine and checks the sign, number, status and display text
 * that result. Most behaviour is covered by a table in which each row starts from a fresh engine,
 * so rows do not depend on one another. The separate tests cover what the table can't express: the
 * error state, the padding of the display and the set of accepted keys.
 */
#include "accessories/calculator_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace accessories {
namespace {

struct KeyCase {
  const char* name;
  std::string keys;
  std::string shown;  // sign followed by number, e.g. " 12" or "-5"
};

// The sign is a blank or a minus, so expected values always start with one of the two.
std::string Shown(const CalculatorEngine& calc) {
  return calc.Sign() + calc.Number();
}

class CalculatorKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(CalculatorKeys, ShowsExpectedNumber) {
  CalculatorEngine calc;
  calc.HandleKeys(GetParam().keys);
  EXPECT_EQ(Shown(calc), GetParam().shown) << "keys: " << GetParam().keys;
}

// Percent takes its meaning from the pending operator. After plus or minus it is a share of the
// left operand: 10% of 200 is 20, giving 220 or 180. After times or divide it is a plain
// hundredth: 50 / 0.10 is 500. Results have room for fifteen digits, so 99999999999999 * 9 still
// fits, while squaring fifteen nines gives thirty digits and an error.
const KeyCase kKeyCases[] = {
    {"Fresh", "", " 0"},
    {"AddEquals", "7+5=", " 12"},
    {"ChainedMultiply", "7+5=*2=", " 24"},
    {"PercentOfLeftOperandAdded", "200+10%", " 220"},
    {"PercentOfLeftOperandSubtracted", "200-10%", " 180"},
    {"PercentMultiply", "50*10%", " 5"},
    {"PercentDivide", "50/10%", " 500"},
    {"PercentWithoutOperatorShowsNothingNew", "10%", " 10"},
    {"TwoThirdsTenDecimals", "2/3=", " 0.6666666667"},
    {"TrailingZerosAndPointRemoved", "1.5*2=", " 3"},
    {"EnterActsAsEquals", "6*7\r", " 42"},
    {"OperatorChainsWithoutEquals", "1+2+3+", " 6"},
    {"SixteenDigitsKeepFifteen", "1234567890123456", " 123456789012345"},
    {"LeadingZeroReplaced", "0007", " 7"},
    {"SecondPointIgnored", "1.2.3", " 1.23"},
    {"PointStartsAtZero", ".5", " 0.5"},
    {"BackspaceRemovesLast", "123\b", " 12"},
    {"BackspaceToZero", "5\b\b", " 0"},
    {"EscRubsOutToo", "12\x1b", " 1"},
    {"BackspaceAfterResultStartsNewNumber", "2+2=\b", " 0"},
    {"PlusMinusNegates", "5\xF1", "-5"},
    {"UnderscoreNegates", "5_", "-5"},
    {"PlusMinusTwiceRestores", "5\xF1\xF1", " 5"},
    {"NegativeOperandComputes", "5\xF1+3=", "-2"},
    {"BlankSignAfterOperator", "5\xF1+3", " 3"},
    {"NegativeResult", "3-5=", "-2"},
    {"NegativeZeroShownAsZero", "0\xF1*5=", " 0"},
    {"TinyNegativeRoundsToPlainZero", "0.0000000000001\xF1*0.5=", " 0"},
    {"LowerCaseClears", "12+3c", " 0"},
    {"ClearForgetsPendingOperator", "9+C4=", " 4"},
    {"DivideByZeroIsError", "1/0=", " Error"},
    {"ErrorIgnoresDigitsAndOperators", "1/0=5+2=\b\xF1", " Error"},
    {"OnlyClearLeavesError", "1/0=C8", " 8"},
    {"ResultTooLongIsError", "999999999999999*999999999999999=", " Error"},
    {"ResultKeepsFifteenCharacters", "99999999999999*9=", " 899999999999991"},
};

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Sequences, CalculatorKeys, testing::ValuesIn(kKeyCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CalculatorEngine, ErrorStateKeepsStatusUntilClear) {
  CalculatorEngine calc;
  calc.HandleKeys("1/0=");
  EXPECT_EQ(calc.Status(), CalcStatus::Error);
  // The literal is split because a hex escape takes in every hex digit after it; joined up, the
  // digits would become part of \xF1.
  calc.HandleKeys(
      "+-*/=%\r\b\x1b_\xF1"
      "0123456789.");
  EXPECT_EQ(calc.Status(), CalcStatus::Error);
  calc.HandleKey('C');
  EXPECT_EQ(calc.Status(), CalcStatus::First);
  EXPECT_EQ(calc.PendingOperator(), '=');
}

// The text is 18 columns wide with the last one blank. Fifteen digits end in column 17 and leave
// two columns in front, enough for a sign.
TEST(CalculatorEngine, DisplayEndsOneColumnBeforeEdge) {
  CalculatorEngine calc;
  EXPECT_EQ(calc.DisplayText(), "                0 ");
  calc.HandleKeys("12\xF1");
  EXPECT_EQ(calc.DisplayText(), "              -12 ");
  calc.HandleKeys("C123456789012345");
  EXPECT_EQ(calc.DisplayText(), "  123456789012345 ");
  calc.HandleKeys("C1/0=");
  EXPECT_EQ(calc.DisplayText(), "            Error ");
}

TEST(CalculatorEngine, KeyTableIsExactlyTheCalculatorsKeys) {
  // The inner loop stops at the terminating zero, so the zero character is checked in the rejected
  // list below.
  for (const char* keys : {"0123456789", ".+-*/=%_Cc", "\r\b\x1b\xF1"}) {
    for (const char* p = keys; *p; ++p) {
      EXPECT_TRUE(CalculatorEngine::IsCalculatorKey(static_cast<uint8_t>(*p))) << int(*p);
    }
  }
  for (uint8_t ch : {'A', 'x', ' ', ',', '\t', '\x7F', '\xF0', '\0'}) {
    EXPECT_FALSE(CalculatorEngine::IsCalculatorKey(ch)) << int(ch);
  }
}

// The ignored keys arrive while 3 is being typed, and the sum must still come to 15.
TEST(CalculatorEngine, OtherKeysChangeNothing) {
  CalculatorEngine calc;
  calc.HandleKeys("12+3");
  calc.HandleKeys("ax ,\t");
  calc.HandleKey('=');
  EXPECT_EQ(Shown(calc), " 15");
}

}  // namespace
}  // namespace accessories
