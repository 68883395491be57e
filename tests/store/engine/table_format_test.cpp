// The bytes of table files: creation, records from buffers and back, the
// buffer check of USE and what opening refuses.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include "engine_fixture.h"
#include "io/errors.h"
#include "store/engine/field_codec.h"

namespace engine_test {
namespace {

using store::FieldDescriptor;

// An empty table is a 32-byte file header, one 32-byte descriptor per field, a 0x0D that ends the
// header and a 0x1A that ends the file. With the five hop fields that is 32 * 6 + 1 = 193 header
// bytes and 194 in all, so a record's offset elsewhere in these tests starts from 193.
TEST_F(EngineTest, NewHopTableIsHeaderDescriptorsEndMarkers) {
  ASSERT_EQ(engine_->CreateDbf(Path("ZYMOHOP.DBF"), HopSchema()), 0);
  Bytes b = ReadFile(Path("ZYMOHOP.DBF"));
  const uint32_t headerLength = 32 * 6 + 1;
  ASSERT_EQ(b.size(), headerLength + 1);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x03);
  // The header date is three bytes: year less 1900, month and day. The bytes 92, 6 and 15 stand
  // for 15 June 1992.
  EXPECT_EQ(static_cast<uint8_t>(b[1]), 92);
  EXPECT_EQ(b[2], 6);
  EXPECT_EQ(b[3], 15);
  EXPECT_EQ(U32(b, 4), 0u);
  EXPECT_EQ(U16(b, 8), headerLength);
  // The record length counts the deletion flag as well as the fields: 1 + 5 + 15 + 4 + 4 + 2 = 31.
  EXPECT_EQ(U16(b, 10), 31u);
  EXPECT_EQ(b.substr(12, 20), Bytes(20, '\0'));
  // Second descriptor: NAM_HOP C 15.
  Bytes d = b.substr(64, 32);
  EXPECT_EQ(d.substr(0, 11), Bytes("NAM_HOP\0\0\0\0", 11));
  EXPECT_EQ(d[11], 'C');
  EXPECT_EQ(d.substr(12, 4), Bytes(4, '\0'));
  EXPECT_EQ(d[16], 15);
  EXPECT_EQ(d[17], 0);
  EXPECT_EQ(d.substr(18), Bytes(14, '\0'));
  // The offset skips the file header and three descriptors and lands on byte 17 of the fourth, 32
  // + 96 + 17 = 145. Byte 16 of a descriptor is the width and byte 17 the decimals.
  EXPECT_EQ(b[32 + 32 * 3 + 17], 2);  // QTY_OZ decimals
  EXPECT_EQ(static_cast<uint8_t>(b[headerLength - 1]), 0x0D);
  EXPECT_EQ(static_cast<uint8_t>(b[headerLength]), 0x1A);
  EXPECT_FALSE(std::filesystem::exists(Path("ZYMOHOP.DBT")));
}

TEST_F(EngineTest, MemoTableGetsVersion83AndA513ByteMemoFile) {
  ASSERT_EQ(engine_->CreateDbf(Path("ZYMORCP.DBF"), RecipeSchema()), 0);
  Bytes b = ReadFile(Path("ZYMORCP.DBF"));
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x83);
  // One flag byte and nine fields: 1 + 5 + 50 + 15 + 4 + 2 + 15 + 5 + 5 + 10 = 112. The last 10 is
  // the memo field, which holds a number in the record while the text itself lives in the .DBT
  // file.
  EXPECT_EQ(U16(b, 10), 112u);
  Bytes m = ReadFile(Path("ZYMORCP.DBT"));
  ASSERT_EQ(m.size(), 513u);
  // A new memo file is one 512-byte block and an end marker. The first four bytes hold the next
  // free block, which is 1 because block 0 is this header.
  EXPECT_EQ(U32(m, 0), 1u);
  EXPECT_EQ(m.substr(4, 508), Bytes(508, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(m[512]), 0x1A);
}

TEST_F(EngineTest, DateDeclaredTenWideIsStoredEightWideAndFieldListIsNormalised) {
  std::vector<FieldDescriptor> fields = LogSchema().Descriptors();
  EXPECT_EQ(fields[4].width, 8);  // the schema already holds the stored width
  std::vector<FieldDescriptor> raw = {
      {"id_log", 'n', 5, 0}, {"dte_end", 'd', 10, 2}, {"ok", 'l', 7, 0}, {"txt", 'm', 4, 0}};
  ASSERT_EQ(engine_->CreateDbf(Path("RAW"), raw), 0);
  // CreateDbf changes the caller's list in place: names and type letters become upper case, and
  // the types D, L and M get their fixed widths of 8, 1 and 10 whatever was asked for. A caller
  // that uses the list afterwards sees what was stored, not what it passed.
  EXPECT_EQ(raw[1].name, "DTE_END");
  EXPECT_EQ(raw[1].type, 'D');
  EXPECT_EQ(raw[1].width, 8);
  EXPECT_EQ(raw[1].decimals, 0);
  EXPECT_EQ(raw[2].width, 1);
  EXPECT_EQ(raw[3].width, 10);
  Bytes b = ReadFile(Path("RAW.DBF"));  // ".DBF" added
  // The sum uses the normalised widths and the flag byte, 25 in all. With the declared widths 10,
  // 7 and 4 it would be 27.
  EXPECT_EQ(U16(b, 10), 1u + 5 + 8 + 1 + 10);
  EXPECT_EQ(b[32 + 32 + 16], 8);
  ASSERT_EQ(engine_->CreateDbf(Path("ZYMOLOG.DBF"), LogSchema()), 0);
  EXPECT_EQ(U16(ReadFile(Path("ZYMOLOG.DBF")), 10), 51u);
}

// Buffer sizes are not record lengths: the three tables take 114, 53 and 37 here against 112, 51
// and 31 bytes in the file. USE reports sizes of this kind when it refuses a buffer.
TEST(Schemas, BufferSizesOfTheThreeTables) {
  EXPECT_EQ(RecipeSchema().BufferSize(), 114);
  EXPECT_EQ(LogSchema().BufferSize(), 53);
  EXPECT_EQ(HopSchema().BufferSize(), 37);
  EXPECT_TRUE(RecipeSchema().Valid());
  // A member that cannot hold its field makes the schema unusable.
  EXPECT_FALSE(store::Schema::Of(&Hop::deleted).Field("ID_LOG", 'N', 5, 2, &Hop::ID_LOG).Valid());
  EXPECT_FALSE(store::Schema::Of(&Hop::deleted).Field("NAM_HOP", 'N', 5, 0, &Hop::NAM_HOP).Valid());
}

// The three-field record of the binding example.
struct Note {
  bool deleted = false;
  std::string TITLE;
  double WEIGHT = 0;
  bool DONE = false;
};

TEST_F(EngineTest, ThreeFieldRecordRoundTripsThroughTheFile) {
  const store::Schema schema = store::Schema::Of(&Note::deleted)
                                   .Field("TITLE", 'C', 6, 0, &Note::TITLE)
                                   .Field("WEIGHT", 'N', 6, 2, &Note::WEIGHT)
                                   .Field("DONE", 'L', 1, 0, &Note::DONE);
  Note note;
  ASSERT_EQ(engine_->CreateDbf(Path("NOTES"), schema), 0);
  ASSERT_EQ(engine_->USE(Path("NOTES"), schema, note), 0);
  EXPECT_EQ(ReadFile(Path("NOTES.DBF")).size(), 32u * 4 + 1 + 1);
  engine_->ClearRecord();
  ASSERT_EQ(engine_->Append(), 0);
  note.TITLE = "longer than six";
  note.WEIGHT = 12.345;
  note.DONE = true;
  note.deleted = true;
  ASSERT_EQ(engine_->Append(), 0);
  Bytes b = ReadFile(Path("NOTES.DBF"));
  const size_t header = 32 * 4 + 1;
  // The first append follows ClearRecord, so each field has its blank form: spaces for text, a
  // formatted zero for the number and F for the logical. A record is 1 + 6 + 6 + 1 = 14 bytes.
  EXPECT_EQ(b.substr(header, 14), Bytes(" ") + "      " + "  0.00" + "F");
  // Text is cut at the field width without an error, and the number is rounded to its two decimals
  // and set to the right: 12.345 becomes " 12.35". The flag byte is an asterisk because
  // note.deleted was set before the append.
  EXPECT_EQ(b.substr(header + 14, 14), Bytes("*") + "longer" + " 12.35" + "T");
  EXPECT_EQ(static_cast<uint8_t>(b[header + 28]), 0x1A);
  // Two records of 14 bytes and one end marker follow the header, so the second append has
  // overwritten the marker of the first instead of leaving it between the records.
  EXPECT_EQ(b.size(), header + 29);
  ASSERT_EQ(engine_->GO(2), 0);
  EXPECT_TRUE(note.deleted);
  EXPECT_EQ(note.TITLE, "longer");
  // GO fills the buffer from the file, so the digits lost in rounding do not come back: 12.345 was
  // assigned and 12.35 is read.
  EXPECT_DOUBLE_EQ(note.WEIGHT, 12.35);
  EXPECT_TRUE(note.DONE);
  ASSERT_EQ(engine_->GO(1), 0);
  EXPECT_EQ(note.TITLE, "      ");  // a read keeps the width
}

TEST_F(EngineTest, ClearedBufferWritesBlanksZerosAndEmptyMemo) {
  OpenRecipes();
  engine_->ClearRecord();
  EXPECT_EQ(recipe_.NAM_RCP, std::string(50, ' '));
  ASSERT_EQ(engine_->Append(), 0);
  Bytes b = ReadFile(Path("ZYMORCP.DBF"));
  const size_t r = 32 * 10 + 1;
  // The pieces follow the field order, so a change in the recipe schema has to be made here too.
  // The memo field of a record without a text is the number 0 set to the right in ten places, not
  // blanks.
  EXPECT_EQ(b.substr(r, 112), Bytes(" ") + "    0" + Bytes(50, ' ') + Bytes(15, ' ') + " 0.0" +
                                  " 0" + Bytes(15, ' ') + "0.000" + "0.000" + "         0");
}

TEST_F(EngineTest, LogDatesConvertBothWays) {
  ASSERT_EQ(engine_->CreateDbf(Path("ZYMOLOG"), LogSchema()), 0);
  ASSERT_EQ(engine_->USE(Path("ZYMOLOG"), LogSchema(), log_), 0);
  engine_->ClearRecord();
  EXPECT_EQ(log_.DTE_ST, "  /  /    ");
  log_.DTE_END = "12/31/92";  // two-digit year: today's century (1992)
  ASSERT_EQ(engine_->Append(), 0);
  Bytes b = ReadFile(Path("ZYMOLOG.DBF"));
  const size_t r = 32 * 9 + 1;
  // DTE_ST begins at 1 + 5 + 5 = 11 and DTE_END at 11 + 8 + 5 = 24 within the record. A date is
  // stored as year, month and day without separators, and an empty one as eight blanks.
  EXPECT_EQ(b.substr(r + 11, 8), "        ");
  EXPECT_EQ(b.substr(r + 24, 8), "19921231");
  ASSERT_EQ(engine_->GO(1), 0);
  EXPECT_EQ(log_.DTE_END, "12/31/1992");
  EXPECT_EQ(log_.DTE_ST, "  /  /    ");
  // The buffer now holds the empty date with its slashes. Writing it back has to give eight blanks
  // again, or a record that was only read and replaced would change on disk.
  ASSERT_EQ(engine_->Replace(), 0);
  EXPECT_EQ(ReadFile(Path("ZYMOLOG.DBF")).substr(r + 11, 8), "        ");
  engine_->SetDateForm(store::kDateGerman);
  // The record is read again because the date is put into the current form when a field is
  // converted into the buffer. The German form also brings the decimal comma, while the stored
  // bytes keep their one format.
  ASSERT_EQ(engine_->GO(1), 0);
  EXPECT_EQ(log_.DTE_END, "31.12.1992");
  EXPECT_EQ(engine_->DecimalMark(), ',');
}

TEST(FieldCodec, StoredNumbersAndTheirReading) {
  EXPECT_EQ(store::StoredNumber(123456, 5, 0), "*****");
  EXPECT_EQ(store::StoredInteger(123456, 5), "*****");
  EXPECT_EQ(store::StoredInteger(-12, 5), "  -12");
  EXPECT_EQ(store::StoredNumber(0, 6, 2), "  0.00");
  EXPECT_EQ(store::StoredNumber(1.0505, 5, 3), "1.050");
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Blanks are accepted on the left only, as right-aligned fields have them. Blanks between or
  // after digits, an empty text, asterisks and the forms inf and 0x1F, which strtod would take,
  // are all refused.
  const Case cases[] = {{"  1.050", true, 1.05}, {"*****", false, 0}, {"     ", false, 0},
                        {" 1 2", false, 0},      {"12   ", false, 0}, {"  -3.5", true, -3.5},
                        {" inf", false, 0},      {"0x1F", false, 0},  {"", false, 0}};
  for (const Case& c : cases) {
    // The start value of -1 shows that a refused text sets the result to 0 and does not leave the
    // variable as it was.
    double v = -1;
    EXPECT_EQ(store::ParseStoredReal(c.text, &v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  int64_t i = -1;
  // The integer reader takes no decimal point, not even with a zero after it, and it too leaves 0
  // behind when it refuses.
  EXPECT_FALSE(store::ParseStoredInteger("  1.0", &i));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(store::ParseStoredInteger("   -7", &i));
  EXPECT_EQ(i, -7);
}

// The reading as it was before it parsed fixed point itself (the
// characters of a decimal number, then strtod over the whole text): the
// same double, bit for bit, is what counts.
bool StrtodWhole(const std::string& text, double* value) {
  size_t start = text.find_first_not_of(' ');
  *value = 0;
  if (start == std::string::npos) return false;
  // Only characters of a decimal number may follow the blanks, and at least one must be a digit.
  // This keeps out what strtod would accept by itself, such as inf, nan, hexadecimal and a leading
  // tab.
  if (text.find_first_not_of("0123456789+-.eE", start) != std::string::npos ||
      text.find_first_of("0123456789", start) == std::string::npos)
    return false;
  const char* begin = text.c_str() + start;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(begin, &end);
  // The end pointer has to reach the end of the text, which refuses "1.2.3" because strtod stops
  // at the second point. A range error, as for 1e999, is a refusal too, and the value then stays
  // 0; errno is cleared first because strtod never resets it.
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  *value = v;
  return true;
}

// Compares both the verdict and the eight bytes of the result. A comparison with == would take
// -0.0 and 0.0 as equal; memcmp does not. An ASSERT here leaves only this function, so the caller
// goes on with its next text.
void ExpectSameAsStrtod(const std::string& text) {
  double ours = -1;
  double theirs = -1;
  const bool ok = store::ParseStoredReal(text, &ours);
  ASSERT_EQ(ok, StrtodWhole(text, &theirs)) << "[" << text << "]";
  ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0)
      << "[" << text << "] " << ours << " against " << theirs;
}

TEST(FieldCodec, FixedPointReadingMatchesStrtodBitForBit) {
  const char* const table[] = {
      // the program's fields: N 4.1, N 5.3, N 4.2, blanks on the left
      " 5.0", "1.048", "0.000", "-1.5", " -.5", "+2.25", "   7", "12.", ".125", "-0.0", "0",
      // blank, embedded and trailing blanks, overflow markers, not numbers
      "", "    ", "1 .5", "1.5 ", "*****", "**.*", ".", "-", "+", "+-1", "1.2.3", "1,5", "1e3",
      "1E-2", "-e5", "0x1A", "inf", "nan", "\t5", "5\x1a",
      // near and past the exact range: 2^53 and 22 decimals
      "9007199254740991", "9007199254740992", "9007199254740993", "0.0000000000000000000001",
      "0.00000000000000000000001", "123456789.123456789", "99999999999999999999.99",
      "0.1000000000000000055511151231257827", "00000000000000000000000000001.5",
      // out of a double's range, and the smallest normal and subnormal ones
      "1e999", "-1e999", "1e-400", "4e-320", "2.2250738585072014e-308", "0e-999"};
  for (const char* text : table) ExpectSameAsStrtod(text);
  // The same texts once more with blanks in front: the padding must not change the verdict or a
  // single bit.
  for (const char* text : table) ExpectSameAsStrtod(std::string(3, ' ') + text);

  // Many values as the engine writes them, every width and decimals the
  // format allows up to 20 wide, and digit strings no writer would make.
  std::mt19937_64 random(20240601);
  // The generator has a fixed seed, so each run tries the same texts and a failure can be
  // repeated.
  for (int i = 0; i < 200000; ++i) {
    const int width = 1 + static_cast<int>(random() % 20);
    // Widths run from 1 to 20 and decimals from 0 to 15 independently, so some pairs cannot hold
    // any number, such as width 3 with 5 decimals. Both readings then have to agree on the
    // overflow text as well.
    const int decimals = static_cast<int>(random() % 16);
    const double scale = std::pow(10.0, static_cast<double>(random() % 18));
    const double value = (static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 * scale;
    ExpectSameAsStrtod(store::StoredNumber(value, width, decimals));
    std::string digits;
    const int length = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) digits.push_back(static_cast<char>('0' + random() % 10));
    // The point may land at any of size + 1 places, so texts such as ".123" and "123." occur too.
    // With up to 24 digits, many of these have more digits than a double can hold exactly.
    digits.insert(random() % (digits.size() + 1), 1, '.');
    if (random() % 2) digits.insert(0, 1, random() % 2 ? '-' : '+');
    ExpectSameAsStrtod(digits);
  }
}

// Asterisks read back as 0: a number too wide for its field is refused, and
// the record on disk stays as it was.
TEST_F(EngineTest, OverwideNumberIsRefusedNotStoredAsAsterisks) {
  OpenHops();
  AddHop(7, "Cascade", 60);
  const Bytes before = ReadFile(Path("ZYMOHOP.DBF"));
  struct Case {
    const char* what;
    std::function<void()> set;
  };
  // Each value needs one or more places too many: 123456 has six digits for a field of five, while
  // 123.50 and -99.99 take six characters in a field of four. The sign and the decimals count
  // towards the width.
  const Case cases[] = {
      {"integer", [this] { hop_.ID_LOG = 123456; }},
      {"decimals", [this] { hop_.QTY_OZ = 123.5; }},
      {"negative", [this] { hop_.QTY_OZ = -99.99; }},
  };
  for (const Case& c : cases) {
    // GO puts the stored record back into the buffer, so each case spoils one field only and not
    // those of the cases before it.
    ASSERT_EQ(engine_->GO(1), 0);
    c.set();
    EXPECT_EQ(engine_->Replace(), io::kErrNumberTooWide) << c.what;
    EXPECT_NE(engine_->ErrorMessage().find("ZYMOHOP.DBF"), std::string::npos) << c.what;
    engine_->ClearRecord();
    c.set();
    EXPECT_EQ(engine_->Append(), io::kErrNumberTooWide) << c.what;
    // The whole file is compared after both refusals, so neither the record nor the header's count
    // and date may have been touched by the time the error is returned.
    EXPECT_EQ(ReadFile(Path("ZYMOHOP.DBF")), before) << c.what;
  }
  halts_.clear();
  // The buffer still holds the refused value after a failed write; reading the record again brings
  // back the 7 on disk.
  ASSERT_EQ(engine_->GO(1), 0);
  EXPECT_EQ(hop_.ID_LOG, 7);
}

TEST_F(EngineTest, ForeignFieldTextsRead) {
  OpenRecipes();
  engine_->ClearRecord();
  ASSERT_EQ(engine_->Append(), 0);
  Bytes b = ReadFile(Path("ZYMORCP.DBF"));
  const size_t r = 32 * 10 + 1;
  b.replace(r + 1, 5, "   42");
  // The memo field starts after the flag and eight fields, at 1 + 5 + 50 + 15 + 4 + 2 + 15 + 5 + 5
  // = 102.
  b.replace(r + 102, 10, Bytes(10, ' '));  // no memo, as other tools write it
  b.replace(r + 72, 2, "xy");              // not a number
  WriteFile(Path("ZYMORCP.DBF"), b);
  OpenRecipes();  // as a table another tool wrote
  // A value other than 0 is set first, so the 0 expected below can only come from reading the
  // blank memo field.
  recipe_.TXT_RCP = 99;
  ASSERT_EQ(engine_->GO(1), 0);
  EXPECT_EQ(recipe_.ID_RCP, 42);
  EXPECT_EQ(recipe_.TXT_RCP, 0);
  EXPECT_EQ(recipe_.TME_AGE_WK, 0);
}

TEST_F(EngineTest, UseChecksTheBufferAgainstTheDescriptors) {
  ASSERT_EQ(engine_->CreateDbf(Path("ZYMOLOG"), LogSchema()), 0);
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->USE(Path("ZYMOLOG"), HopSchema(), hop_), io::kErrInvalidSize);
  // Both numbers in the message are buffer sizes: 53 is what the fields found in the file would
  // need, although a log record takes 51 bytes on disk.
  EXPECT_EQ(engine_->ErrorMessage(),
            "Database record/buffer size mismatch: " + Path("ZYMOLOG.DBF") +
                " [USE]\n\rRecord Size=53, Buffer Size=37");
  EXPECT_TRUE(halts_.empty());
  // Same size, other layout: refused as well.
  const store::Schema swapped = store::Schema::Of(&Log::deleted)
                                    .Field("ID_LOG", 'N', 5, 0, &Log::ID_LOG)
                                    .Field("ID_RCP", 'N', 5, 0, &Log::ID_RCP)
                                    .Field("DTE_ST", 'D', 8, 0, &Log::DTE_ST)
                                    .Field("ST_GRAV", 'N', 5, 3, &Log::ST_GRAV)
                                    .Field("DTE_END", 'D', 8, 0, &Log::DTE_END)
                                    .Field("END_GRAV", 'N', 5, 3, &Log::END_GRAV)
                                    .Field("QTY_HOP_IBU", 'N', 4, 2, &Log::QTY_HOP_IBU)
                                    .Field("ID_RCP2", 'N', 5, 0, &Log::TXT_LOG);
  // The schema differs from the file in the last field alone, which the file has as a memo and
  // this one as a number. Equal sizes are therefore not enough; the fields are compared as well.
  EXPECT_EQ(engine_->USE(Path("ZYMOLOG"), swapped, log_), io::kErrInvalidSize);
  EXPECT_EQ(engine_->RecCount(), 0u);
  // The same file opens with its own schema straight after two refusals, so a refused USE does not
  // leave the table in use.
  EXPECT_EQ(engine_->USE(Path("ZYMOLOG"), LogSchema(), log_), 0);
}

TEST_F(EngineTest, OpeningRefusesWhatIsNotATable) {
  ASSERT_EQ(engine_->CreateDbf(Path("GOOD"), HopSchema()), 0);
  const Bytes good = ReadFile(Path("GOOD.DBF"));
  const std::string name = Path("BAD.DBF");
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int number;
    std::string message;
  };
  // The damage goes to a fresh copy of the good file each time. In the third case the header still
  // claims 193 bytes in a file of 100; in the fourth the record length is 10 where the fields need
  // 31. A bad type letter has its own number and names the field.
  const std::vector<Case> cases = {
      {"version byte", [](Bytes& b) { b[0] = 0x30; }, 210, name + " is not a dBASE database."},
      {"empty file", [](Bytes& b) { b.clear(); }, 210, name + " is not a dBASE database."},
      {"header longer than the file", [](Bytes& b) { b.resize(100); }, 210,
       name + " is not a dBASE database."},
      {"record shorter than the fields", [](Bytes& b) { b[10] = 10; }, 210,
       name + " is not a dBASE database."},
      {"type letter", [](Bytes& b) { b[64 + 11] = 'X'; }, 211,
       "Field: NAM_HOP [X] in " + name + " is not a valid field type."},
  };
  engine_->SetHalting(false);
  for (const Case& c : cases) {
    Bytes b = good;
    c.damage(b);
    WriteFile(name, b);
    EXPECT_EQ(engine_->USE(Path("BAD"), HopSchema(), hop_), c.number) << c.what;
    EXPECT_EQ(engine_->ErrorMessage(), c.message) << c.what;
  }
  EXPECT_EQ(engine_->USE(Path("MISSING"), HopSchema(), hop_), io::kErrFileNotFound);
  EXPECT_EQ(engine_->ErrorMessage(), "Failure to open " + Path("MISSING.DBF") + " [OpenDbf]");
  // The 0x8B memo version opens (its memo file must exist).
  Bytes b = ReadFile(Path("GOOD.DBF"));
  // This version byte says that a memo file belongs to the table. BAD.DBT does not exist, so the
  // open fails on that name even though no field here is a memo.
  b[0] = static_cast<char>(0x8B);
  WriteFile(name, b);
  EXPECT_EQ(engine_->USE(Path("BAD"), HopSchema(), hop_), io::kErrFileNotFound);
  EXPECT_EQ(engine_->ErrorMessage(), Path("BAD.DBT") + " [USE or PACK]");
}

TEST_F(EngineTest, RecordsTheFileDoesNotHoldAreErrorsNotCrashes) {
  OpenHops();
  AddHop(1, "A", 1);
  AddHop(2, "B", 2);
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  OpenHops();
  // Cut short under the open table (an open mends a file cut short).
  Bytes b = ReadFile(Path("ZYMOHOP.DBF"));
  // The file shrinks from 256 to 236 bytes. Record 2 starts at 193 + 31 = 224, so 12 of its 31
  // bytes are left.
  b.resize(b.size() - 20);  // the second record cut off
  WriteFile(Path("ZYMOHOP.DBF"), b);
  engine_->SetHalting(false);
  // Record 2 is within the count the open table holds, so the failure is a short read; record 3 is
  // past that count and is refused as out of range.
  EXPECT_EQ(engine_->GO(2), io::kErrDiskRead);
  EXPECT_EQ(engine_->ErrorMessage(), "File:  " + Path("ZYMOHOP.DBF") + "  [GetDbfRecord]");
  EXPECT_EQ(engine_->GO(3), io::kErrBeyondRange);
  EXPECT_EQ(engine_->ErrorMessage(),
            "Invalid record number = 3 (" + Path("ZYMOHOP.DBF") + ")  [GetDbfRecord]");
  EXPECT_EQ(engine_->GoBottom(), io::kErrDiskRead);
}

TEST_F(EngineTest, HeaderClaimingBillionsOfRecordsOpensWithTheRecordsTheFileHolds) {
  OpenHops();
  AddHop(1, "A", 1);
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  const Bytes sound = ReadFile(Path("ZYMOHOP.DBF"));
  Bytes b = sound;
  // The count is stored low byte first, so these four bytes claim 4294967280 records in a file
  // that holds one.
  b.replace(4, 4, Bytes("\xf0\xff\xff\xff", 4));
  WriteFile(Path("ZYMOHOP.DBF"), b);
  OpenHops();
  engine_->SetHalting(false);
  EXPECT_EQ(engine_->RecCount(), 1u);
  // Opening has put the count back to 1 on disk too, not just in memory, and the file is again
  // byte for byte what it was.
  EXPECT_EQ(ReadFile(Path("ZYMOHOP.DBF")), sound);
  auto key = [this] { return std::string(5, 'k'); };
  // Indexing and packing go by the record count, so they show that the work is sized by the one
  // real record and not by the claim.
  EXPECT_EQ(engine_->Index_On(key, Path("HUGE")), 0);
  EXPECT_EQ(engine_->GoBottom(), 0);
  EXPECT_EQ(hop_.ID_LOG, 1);
  EXPECT_EQ(engine_->Pack(), 0);
  EXPECT_TRUE(halts_.empty());
}

// What an append that a kill or a power cut stopped half-way leaves (the
// record, its end marker and the header's count are two writes, which a
// disk may keep either of) is mended when the table is opened: the same
// records for this engine and for a reader that goes by the end marker.
// A sound table, as this engine or another writer left it, is not written.
TEST_F(EngineTest, AnAppendCutShortIsMendedAtOpenSoEveryReaderSeesOneTable) {
  OpenHops();
  AddHop(1, "A", 1);
  AddHop(2, "B", 2);
  AddHop(3, "C", 3);
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  const size_t h = 32 * 6 + 1;
  const size_t l = 31;
  const Bytes three = ReadFile(Path("ZYMOHOP.DBF"));
  ASSERT_EQ(three.size(), h + 3 * l + 1);
  // The table of two records that the third one's append began from.
  Bytes two = three.substr(0, h + 2 * l) + "\x1a";
  two[4] = 2;
  const Bytes record3 = three.substr(h + 2 * l, l);
  // Sets the low byte of the count alone, which is enough for the small counts used here.
  auto counting = [](Bytes b, char count) {
    b[4] = count;
    return b;
  };
  const std::string counted =
      "ZYMOHOP.DBF counted 3 records but holds 2 whole ones: its count has been set to 2.";
  const std::string past =
      "ZYMOHOP.DBF held a record past its count that an earlier run did not finish adding: it "
      "has been removed.";
  struct Case {
    const char* what;
    Bytes file;
    Bytes after;  // the file once opened
    std::string note;
  };
  // Two rules cover the damaged files. With fewer whole records than the count, the count goes
  // down: 193 + 62 + 12 bytes hold two whole records, so 3 becomes 2. With a record past the
  // count, whole or torn, the file is cut after the last counted one. Both end with a new end
  // marker. A missing marker, bytes after it or zero padding are no damage.
  const Case cases[] = {
      {"the new count kept, the record lost", counting(two, 3), two, counted},
      {"the new count kept, the record torn",
       counting(two.substr(0, h + 2 * l) + record3.substr(0, 12), 3), two, counted},
      {"the record kept, the new count lost", two.substr(0, h + 2 * l) + record3 + "\x1a", two,
       past},
      {"the record torn, the new count lost", two.substr(0, h + 2 * l) + record3.substr(0, 12), two,
       past},
      {"two records past the count", counting(three, 1),
       counting(three.substr(0, h + l) + "\x1a", 1),
       "ZYMOHOP.DBF held 2 records past its count that an earlier run did not finish adding: "
       "they have been removed."},
      {"sound", three, three, ""},
      {"sound without the end marker", three.substr(0, h + 3 * l), three.substr(0, h + 3 * l), ""},
      {"bytes after the end marker", three + "tail", three + "tail", ""},
      {"padding instead of the end marker", three.substr(0, h + 3 * l) + Bytes(9, '\0'),
       three.substr(0, h + 3 * l) + Bytes(9, '\0'), ""},
  };
  engine_->SetHalting(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(Path("ZYMOHOP.DBF"), c.file);
    OpenHops();
    // Taking the notes also empties the list; otherwise the sound files at the end would show the
    // notes of the cases before them.
    const std::vector<std::string> notes = engine_->TakeNotes();
    EXPECT_EQ(notes,
              c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    EXPECT_EQ(engine_->RecCount(), U32(c.after, 4));
    EXPECT_EQ(engine_->GoBottom(), 0);
    // The hops were added with identifiers 1, 2 and 3 in record order, so the last record's
    // identifier equals the count.
    EXPECT_EQ(hop_.ID_LOG, static_cast<int32_t>(U32(c.after, 4)));
    ASSERT_EQ(engine_->CloseDatabases(), 0);
    // Read after the close, so this also shows that closing a table that was only read writes
    // nothing.
    EXPECT_EQ(ReadFile(Path("ZYMOHOP.DBF")), c.after);
  }
  EXPECT_TRUE(halts_.empty());
}

TEST_F(EngineTest, BufferMissingAndTableInUse) {
  OpenHops();
  engine_->SetHalting(false);
  // Another work area is selected first, so the hop table stays open in its own area and the USE
  // below meets it there.
  ASSERT_EQ(engine_->Select(2), 0);
  EXPECT_EQ(engine_->USE(Path("ZYMOHOP"), HopSchema(), hop_), io::kErrFileInUse);
  EXPECT_EQ(engine_->ErrorMessage(), "File: " + Path("ZYMOHOP.DBF") + " is already in use.");
  // The file is still in use, yet the error is about the buffer: the buffer is checked before the
  // table's use.
  EXPECT_EQ(engine_->USE(Path("ZYMOHOP"), HopSchema(), nullptr, typeid(Hop)),
            io::kErrInvalidParameter);
  EXPECT_EQ(engine_->ErrorMessage(),
            "Buffer is NIL or size is zero, attempting to open " + Path("ZYMOHOP.DBF") + " [USE]");
  EXPECT_EQ(engine_->CreateDbf(Path("ZYMOHOP"), HopSchema()), io::kErrFileInUse);
}

TEST_F(EngineTest, AppendCommitsHeaderAndMarkerReplaceAndDeleteWriteInPlace) {
  OpenHops();
  AddHop(7, "Saaz", 15);
  // The date changes between the two appends, so the header must show the day of the last one.
  clock_.Set(base::ClockReading{2001, 2, 3, 0});
  AddHop(8, "Hallertau", 5);
  Bytes b = ReadFile(Path("ZYMOHOP.DBF"));
  const size_t h = 32 * 6 + 1;
  EXPECT_EQ(static_cast<uint8_t>(b[1]), 101);  // year - 1900
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[3], 3);
  EXPECT_EQ(U32(b, 4), 2u);
  EXPECT_EQ(b.size(), h + 2 * 31 + 1);
  EXPECT_EQ(b.substr(h + 31, 31),
            " " + Bytes("    8") + "Hallertau      " + " 0.0" + "0.00" + " 5");
  ASSERT_EQ(engine_->GO(1), 0);
  hop_.TME_BOIL = 60;
  ASSERT_EQ(engine_->Replace(), 0);
  ASSERT_EQ(engine_->DeleteRec(), 0);
  EXPECT_TRUE(hop_.deleted);
  b = ReadFile(Path("ZYMOHOP.DBF"));
  // Both changes land in the record's own bytes: the 60 from Replace and the asterisk from
  // DeleteRec. A deleted record keeps its place and is still counted, so record numbers do not
  // shift.
  EXPECT_EQ(b.substr(h, 31), "*" + Bytes("    7") + "Saaz           " + " 0.0" + "0.00" + "60");
  EXPECT_EQ(engine_->RecCount(), 2u);
  EXPECT_EQ(engine_->RecNo(), 1u);
}

TEST_F(EngineTest, ClosingAfterReplaceRewritesTheHeaderDate) {
  OpenHops();
  AddHop(1, "A", 1);
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  clock_.Set(base::ClockReading{1993, 1, 2, 0});
  OpenHops();
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  EXPECT_EQ(ReadFile(Path("ZYMOHOP.DBF"))[1], 92);  // unchanged: not rewritten
  OpenHops();
  // After an open and close without a write the date stayed at 1992. One Replace marks the table
  // as changed, and the close then stamps 2 January 1993.
  ASSERT_EQ(engine_->Replace(), 0);
  ASSERT_EQ(engine_->CloseDatabases(), 0);
  Bytes b = ReadFile(Path("ZYMOHOP.DBF"));
  EXPECT_EQ(b[1], 93);
  EXPECT_EQ(b[3], 2);
}

}  // namespace
}  // namespace engine_test
