/*
 * Feeds help text to the parser and checks the topics, lines and cross references that come out,
 * or the error that takes their place. The first two tests parse strings held in memory; the last
 * two open the help source in the source tree, one of them with a read made to fail. Parsing is
 * all or nothing: after an error Ok() is false, Error() says why and no topic can be looked up.
 * The last test checks the content of the help text, so editing that text can break it.
 */
#include "ui/dialogs/help_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io/errors.h"
#include "io/file.h"
#include "support/fault_file_system.h"

namespace ui {
namespace {

// The sample packs the format's special cases together: a comment line, blank lines at the end of
// a topic, CR LF endings, a tab and a topic with two numbers. A doubled "{" or a doubled leading
// point stands for a single one.
constexpr std::string_view kSmallHelp =
    ".help 1\n"
    "; the brewer's help\n"
    ".topic 0\n"
    "General help.\n"
    "See {Saving:11} and {Opening a file:14}.\n"
    "\n"
    "\n"
    ".topic 11 103\r\n"
    "Saving a recipe\r\n"
    "  {{braces} stay, and {Back:0}\n"
    "..leading point\n"
    ".topic 14\n"
    "\tIndented\n"
    "Dead end: {Nowhere:999}\n";

TEST(HelpFileTest, ReadsTopicsLinesAndCrossReferences) {
  HelpFile help = HelpFile::FromText(kSmallHelp);
  ASSERT_TRUE(help.Ok()) << help.Error();
  EXPECT_EQ(help.TopicCount(), 3u);

  const HelpTopic* general = help.Topic(0);
  ASSERT_NE(general, nullptr);
  // The two blank lines before the next directive are not part of the topic.
  EXPECT_EQ(general->lines,
            (std::vector<std::string>{"General help.", "See Saving and Opening a file."}));
  ASSERT_EQ(general->refs.size(), 2u);
  // Lines and columns count from 0 in the text as shown, with the markup removed. In "See Saving
  // and Opening a file." the references start at columns 4 and 4 + 6 + 5 = 15.
  EXPECT_EQ(general->refs[0].line, 1);
  EXPECT_EQ(general->refs[0].column, 4);
  EXPECT_EQ(general->refs[0].length, 6);
  EXPECT_EQ(general->refs[0].target, 11);
  EXPECT_EQ(general->refs[1].column, 15);
  EXPECT_EQ(general->refs[1].target, 14);

  // Two numbers share one topic; CR LF line ends are accepted.
  EXPECT_EQ(help.Topic(11), help.Topic(103));
  EXPECT_EQ(
      help.Topic(11)->lines,
      (std::vector<std::string>{"Saving a recipe", "  {braces} stay, and Back", ".leading point"}));
  // Counted after "{{" has shrunk to one brace: "  {braces} stay, and " is 21 characters long.
  EXPECT_EQ(help.Topic(11)->refs[0].column, 21);
  EXPECT_EQ(help.Topic(14)->lines[0], "        Indented");
  // A reference to an undefined topic is no parse error. The target is kept, and only looking it
  // up gives null.
  EXPECT_EQ(help.Topic(14)->refs[0].target, 999);
  EXPECT_EQ(help.Topic(999), nullptr);
  EXPECT_EQ(help.Topic(12), nullptr);
}

TEST(HelpFileTest, DamagedFilesGiveAnErrorAndNoTopics) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const std::string ok = ".help 1\n.topic 1\nText\n";
  // The limits are tested one step beyond: 65536 is the first number that does not fit in 16 bits,
  // and the long line exceeds kMaxHelpLine by one character.
  const std::vector<Case> cases = {
      {"empty", "", "line 1: not a help file"},
      {"another kind of file", "GIF89a\x01\x02", "line 1: not a help file"},
      {"newer version", ".help 2\n.topic 1\n", "line 1: not a help file"},
      {"text before a topic", ".help 1\nstray\n.topic 1\n", "line 2: text before the first topic"},
      {"topic without number", ok + ".topic\n", "line 4: topic without a number"},
      {"number too large", ok + ".topic 65536\n", "line 4: bad topic number"},
      {"number not digits", ok + ".topic 1x\n", "line 4: bad topic number"},
      {"number twice", ok + ".topic 2 1\n", "line 4: topic 1 defined twice"},
      {"unterminated reference", ok + "see {Saving:11\n", "line 4: unterminated cross reference"},
      {"reference without target", ok + "see {Saving}\n", "line 4: bad cross reference"},
      {"reference without text", ok + "see {:11}\n", "line 4: bad cross reference"},
      {"reference with a bad target", ok + "see {Saving:x1}\n", "line 4: bad cross reference"},
      {"unknown directive", ok + ".include other\n", "line 4: unknown directive"},
      {"line too long", ok + std::string(kMaxHelpLine + 1, 'x') + "\n", "line 4: line too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpFile help = HelpFile::FromText(c.text);
    EXPECT_FALSE(help.Ok());
    EXPECT_EQ(help.Error(), c.error);
    // Where the text starts with ok, topic 1 was well formed before the bad line, and it must
    // still not be available.
    EXPECT_EQ(help.TopicCount(), 0u);
    EXPECT_EQ(help.Topic(1), nullptr);
  }
}

// The help file the program ships: every help context the program sets must
// have a topic, and every cross reference must lead to one.
std::string HelpSourcePath() {
  std::string here = __FILE__;  // .../tests/ui/help_file_test.cpp
  // Cuts at the last "/tests/", so a source tree that itself lies under a directory of that name
  // still works. The path is fixed at compile time, so the sources must still be there when the
  // test runs.
  return here.substr(0, here.rfind("/tests/")) + "/help/zymohelp.txt";
}

// A read that fails midway gives no topics, only the error with its number.
TEST(HelpFileTest, AFailedReadIsAnErrorWithItsNumber) {
  test_support::FaultFileSystem files;
  std::unique_ptr<io::File> in;
  ASSERT_EQ(files.Open(HelpSourcePath(), io::OpenMode::kReadOnly, &in), 0);
  files.Fail(test_support::Op::kRead, 2, io::kErrDiskRead);
  HelpFile help(*in);
  EXPECT_FALSE(help.Ok());
  EXPECT_EQ(help.Error(), "the help file cannot be read (error 100: Disk read error)");
  EXPECT_EQ(help.TopicCount(), 0u);
}

TEST(HelpFileTest, TheProgramsHelpFileCoversEveryHelpContext) {
  io::PosixFileSystem files;
  std::unique_ptr<io::File> in;
  ASSERT_EQ(files.Open(HelpSourcePath(), io::OpenMode::kReadOnly, &in), 0) << HelpSourcePath();
  HelpFile help(*in);
  ASSERT_TRUE(help.Ok()) << help.Error();
  // Kept by hand: a context newly set in the program is checked only once its number is added
  // here.
  const std::vector<uint16_t> contexts = {0,  1,  2,  3,  4,  6,  7,  8,  10, 11, 12, 13, 14,
                                          15, 16, 17, 18, 21, 22, 24, 25, 26, 27, 28, 29, 31,
                                          32, 33, 35, 36, 37, 38, 40, 42, 43, 44, 45, 46, 47,
                                          48, 49, 56, 57, 60, 61, 62, 63, 70, 71};
  for (uint16_t c : contexts) EXPECT_NE(help.Topic(c), nullptr) << "topic " << c;
  for (uint16_t c : contexts) {
    const HelpTopic* t = help.Topic(c);
    // The loop above has already reported a missing topic, so this only avoids following a null
    // pointer.
    if (!t) continue;
    EXPECT_FALSE(t->lines.empty()) << "topic " << c;
    // The help window is 68 columns wide, which leaves 68 - 2 = 66 inside its frame.
    EXPECT_LE(t->Width(), 66) << "topic " << c;
    for (const auto& ref : t->refs)
      EXPECT_NE(help.Topic(ref.target), nullptr) << "topic " << c << " refers to " << ref.target;
  }
}

}  // namespace
}  // namespace ui
