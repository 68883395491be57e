// The engine's side of the interop tests, driven by the python scripts:
//   interop_tool write DIR        writes the three tables with memo texts and
//                                 prints what it wrote as JSON
//   interop_tool read DIR TABLE   opens DIR/TABLE (recipe or log layout by the
//                                 name), builds an index over it and prints
//                                 its records, memo texts and index order
// Exit code 0 on success, the engine's error number otherwise.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/errors.h"
#include "store/engine/engine.h"
#include "store/engine/memo_stream.h"
#include "store/engine/test_tables.h"

namespace {

using engine_test::Hop;
using engine_test::Log;
using engine_test::Recipe;

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Strips only trailing blanks and NULs, the padding of fixed-width fields. Leading blanks stay,
// and an all-blank text becomes empty.
std::string Trim(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

// Six significant digits hide binary rounding, so 1.048 + 0.001 prints as 1.049.
std::string Number(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", value);
  return buf;
}

// MM/DD/YYYY to YYYY-MM-DD; null for the blank date.
std::string DateJson(const std::string& date) {
  // A blank date still holds its slashes: "  /  /    " trims to "  /  /", where nothing but blanks
  // and slashes is found. Any other text must have at least six characters, or substr(6, 4)
  // throws.
  if (Trim(date).find_first_not_of(" /") == std::string::npos) return "null";
  return "\"" + date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + "\"";
}

// The memo text's lines as the stream hands them out; `asTheSystemReads`
// drops the last one, as every reader of the system does.
std::string LinesJson(store::Engine& engine, int32_t& member, bool asTheSystemReads = true) {
  store::MemoStream stream;
  // The result is a string with no room for an error code, so a failure here ends the process with
  // the engine's error number.
  if (engine.AssignMemo(stream, member) != 0 || stream.Reset() != 0)
    std::exit(engine.ErrorNumber());
  std::vector<std::string> lines;
  while (!stream.Eof()) {
    std::string line;
    stream.ReadLine(&line);
    lines.push_back(line);
  }
  stream.Close();
  // Every reader of the system stops before the last line it reads.
  if (asTheSystemReads && !lines.empty()) lines.pop_back();
  std::string out = "[";
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "," : "") + Json(lines[i]);
  return out + "]";
}

// Every field of the record in the buffer, by its stored field name.
std::string RecordJson(store::Engine& engine, const store::Schema& schema, void* buffer) {
  std::string out = "{";
  // Address turns the field's binding into a pointer into this buffer, so the buffer must be the
  // record type the schema describes. The casts below rely on that: text and dates are
  // std::string, a memo field is an int32_t.
  for (const store::BoundField& field : schema.Fields()) {
    void* member = field.member->Address(buffer);
    out += (out.size() > 1 ? ",\"" : "\"") + field.descriptor.name + "\":";
    switch (field.descriptor.type) {
      case 'C':
        out += Json(Trim(*static_cast<std::string*>(member)));
        break;
      case 'D':
        out += DateJson(*static_cast<std::string*>(member));
        break;
      case 'M':
        out += LinesJson(engine, *static_cast<int32_t*>(member));
        break;
      default:
        // The stored type does not tell a real from an integer here; the type of the bound member
        // does.
        out += field.member->Type() == store::MemberType::kReal
                   ? Number(*static_cast<double*>(member))
                   : std::to_string(*static_cast<int32_t*>(member));
    }
  }
  return out + "}";
}

// Write and Read print their JSON in one piece after the last record, so a failure before that
// leaves stdout empty and only the message on stderr.
void Check(store::Engine& engine, int rc) {
  if (rc == 0) return;
  std::fprintf(stderr, "%s\n", engine.ErrorMessage().c_str());
  std::exit(rc);
}

// Callers run this before Append or Replace, so that the memo field is set when the record buffer
// goes to the table. The result of Close is passed on as well, so a failure while closing counts
// as a failed store.
int StoreText(store::Engine& engine, int32_t& member, const std::vector<std::string>& lines) {
  store::MemoStream stream;
  if (int rc = engine.AssignMemo(stream, member)) return rc;
  if (int rc = stream.Rewrite()) return rc;
  for (const std::string& line : lines)
    if (int rc = stream.WriteLine(line)) return rc;
  return stream.Close();
}

// Each table gets its own work area, and the three record buffers are declared up front because
// USE binds them and the areas stay open until CloseDatabases. The JSON is taken from the buffer
// after each Append, and its memo lines are read back through the engine, not copied from the
// input.
int Write(store::Engine& engine, const std::string& dir) {
  Recipe recipe;
  Log log;
  Hop hop;
  Check(engine, engine.Select(1));
  Check(engine, engine.CreateDbf(dir + "/ZYMORCP.DBF", engine_test::RecipeSchema()));
  Check(engine, engine.USE(dir + "/ZYMORCP", engine_test::RecipeSchema(), recipe));
  std::string out = "{\"recipes\":[";
  const std::vector<std::vector<std::string>> texts = {
      {"Crush the grain.", "Mash at 152 F for an hour.", "", "Boil 60 minutes."},
      {std::string(200, 'L') + " a long line"},
      {},
      {"Deleted before anybody read it."},
      {"Template line"}};
  for (int i = 0; i < 5; ++i) {
    engine.ClearRecord();
    // Records 1 to 4 get their own number as id; the fifth is the template, with id 0. The quotes
    // in the names make Json's escaping matter.
    recipe.ID_RCP = i == 4 ? 0 : i + 1;
    recipe.NAM_RCP = i == 4 ? "Template Ale" : "Recipe \"" + std::to_string(i + 1) + "\" Pale";
    recipe.CAT_RCP = "Ale";
    recipe.QTY_RCP = 5.5 + i;
    recipe.TME_AGE_WK = i + 2;
    recipe.TXT_METHOD = "All grain";
    recipe.AVG_SG = 1.048 + i / 1000.0;
    recipe.AVG_FG = 1.012;
    Check(engine, StoreText(engine, recipe.TXT_RCP, texts[static_cast<size_t>(i)]));
    Check(engine, engine.Append());
    // The fourth record is stored with its text, then marked deleted and left out of the JSON,
    // which therefore lists the ids 1, 2, 3 and 0.
    if (i == 3) {
      Check(engine, engine.DeleteRec());
      continue;
    }
    if (out.back() != '[') out += ",";
    out += RecordJson(engine, engine_test::RecipeSchema(), &recipe);
  }
  // One text replaced: its old blocks stay behind in the file.
  Check(engine, engine.GO(1));
  // The new text equals the first one, so the JSON already built for recipe 1 still holds.
  Check(engine,
        StoreText(engine, recipe.TXT_RCP,
                  {"Crush the grain.", "Mash at 152 F for an hour.", "", "Boil 60 minutes."}));
  Check(engine, engine.Replace());

  Check(engine, engine.Select(2));
  Check(engine, engine.CreateDbf(dir + "/ZYMOLOG.DBF", engine_test::LogSchema()));
  Check(engine, engine.USE(dir + "/ZYMOLOG", engine_test::LogSchema(), log));
  out += "],\"logs\":[";
  for (int i = 0; i < 3; ++i) {
    engine.ClearRecord();
    log.ID_LOG = i + 1;
    log.ID_RCP = 1;
    // Gives 03/10/1992, 04/11/1992 and a blank date, so both dated and undated entries are
    // written.
    log.DTE_ST =
        i == 2 ? "  /  /    " : "0" + std::to_string(i + 3) + "/1" + std::to_string(i) + "/1992";
    log.DTE_END = i == 0 ? "12/31/1999" : "  /  /    ";
    log.ST_GRAV = 1.05;
    log.END_GRAV = 1.01;
    log.QTY_HOP_IBU = 7.25;  // N 4.2 holds at most 9.99
    std::vector<std::string> notes = {"Notes of brew " + std::to_string(i + 1)};
    // The last entry's notes hold a paragraph longer than a memo line, which
    // the engine stores in pieces joined by soft line ends.
    if (i == 2) {
      std::string paragraph;
      // Thirty times 12 characters make a paragraph of 360.
      for (int word = 0; word < 30; ++word) paragraph += "Dry hopped. ";
      notes.push_back(paragraph);
      notes.push_back("Bottled.");
    }
    Check(engine, StoreText(engine, log.TXT_LOG, notes));
    Check(engine, engine.Append());
    out += std::string(i ? "," : "") + RecordJson(engine, engine_test::LogSchema(), &log);
  }

  Check(engine, engine.Select(3));
  Check(engine, engine.CreateDbf(dir + "/ZYMOHOP.DBF", engine_test::HopSchema()));
  Check(engine, engine.USE(dir + "/ZYMOHOP", engine_test::HopSchema(), hop));
  out += "],\"hops\":[";
  for (int i = 0; i < 2; ++i) {
    engine.ClearRecord();
    hop.ID_LOG = 1;
    hop.NAM_HOP = i ? "Saaz" : "Cascade";
    hop.QTY_AAU = 5.5;
    hop.QTY_OZ = 1.25;
    hop.TME_BOIL = i ? 15 : 60;
    Check(engine, engine.Append());
    out += std::string(i ? "," : "") + RecordJson(engine, engine_test::HopSchema(), &hop);
  }
  out += "]}";
  // Closing comes before printing, so the JSON appears only if the tables were closed without
  // error.
  Check(engine, engine.CloseDatabases());
  std::printf("%s\n", out.c_str());
  return 0;
}

// Collects two lists: the records by record number, then their ids in index order. Any table name
// other than "recipe" is read with the log layout.
int Read(store::Engine& engine, const std::string& dir, const std::string& table) {
  std::string out = "{\"records\":[";
  std::string order = "\"name_order\":[";
  if (table == "recipe") {
    Recipe recipe;
    Check(engine, engine.USE(dir + "/FOREIGN", engine_test::RecipeSchema(), recipe));
    for (uint32_t r = 1; r <= engine.RecCount(); ++r) {
      Check(engine, engine.GO(r));
      out += std::string(r > 1 ? "," : "") + "{\"ID_RCP\":" + std::to_string(recipe.ID_RCP) +
             ",\"NAM_RCP\":" + Json(Trim(recipe.NAM_RCP)) +
             ",\"QTY_RCP\":" + Number(recipe.QTY_RCP) + ",\"AVG_SG\":" + Number(recipe.AVG_SG) +
             ",\"TXT_RCP\":" + LinesJson(engine, recipe.TXT_RCP, false) + "}";
    }
    // Padding before cutting makes every key exactly 25 characters, however short the name. The
    // lambda holds the buffer by reference, so it yields the key of whichever record is loaded at
    // the time.
    auto key = [&recipe] { return (recipe.NAM_RCP + std::string(25, ' ')).substr(0, 25); };
    Check(engine, engine.Index_On(key, dir + "/FOREIGN"));
    Check(engine, engine.Set_Index_To(key, dir + "/FOREIGN NOCACHE", 1));
    // With the index set, GoTop and SKIP follow the key order instead of the record numbers.
    for (Check(engine, engine.GoTop()); !engine.dEOF(); Check(engine, engine.SKIP()))
      order += std::string(order.back() == '[' ? "" : ",") + std::to_string(recipe.ID_RCP);
  } else {
    Log log;
    Check(engine, engine.USE(dir + "/FOREIGN", engine_test::LogSchema(), log));
    for (uint32_t r = 1; r <= engine.RecCount(); ++r) {
      Check(engine, engine.GO(r));
      out += std::string(r > 1 ? "," : "") + "{\"ID_LOG\":" + std::to_string(log.ID_LOG) +
             ",\"DTE_ST\":" + DateJson(log.DTE_ST) + ",\"QTY_HOP_IBU\":" + Number(log.QTY_HOP_IBU) +
             ",\"TXT_LOG\":" + LinesJson(engine, log.TXT_LOG, false) + "}";
    }
    // Right-aligning the id in five places and putting the year first makes text order match
    // number and date order: recipe 1 on 03/10/1992 gives "    119920310". A blank date yields
    // eight blanks, which sort below any digits.
    auto key = [&log] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%5d", log.ID_RCP);
      return std::string(buf) + log.DTE_ST.substr(6, 4) + log.DTE_ST.substr(0, 2) +
             log.DTE_ST.substr(3, 2);
    };
    // Descending order puts the highest recipe number first and, within a recipe, the latest start
    // date first, with undated entries at its end.
    Check(engine, engine.Index_On(key, dir + "/FOREIGN DESCENDING"));
    Check(engine, engine.Set_Index_To(key, dir + "/FOREIGN DESCENDING NOCACHE", 1));
    for (Check(engine, engine.GoTop()); !engine.dEOF(); Check(engine, engine.SKIP()))
      order += std::string(order.back() == '[' ? "" : ",") + std::to_string(log.ID_LOG);
  }
  // The closing brackets of both lists are added here. The second list is called name_order for
  // logs too, although it runs by recipe and date.
  std::printf("%s],%s]}\n", out.c_str(), order.c_str());
  Check(engine, engine.CloseDatabases());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: interop_tool write DIR | read DIR recipe|log\n");
    return 1;
  }
  io::PosixFileSystem fs;
  base::SystemDateClock clock;
  store::Engine engine(fs, clock, store::DateSettings{store::kDateAmerican, true});
  // With halting off, errors come back as return codes, which Check turns into a message and the
  // exit code.
  engine.SetHalting(false);
  const std::string command = argv[1];
  if (command == "write") return Write(engine, argv[2]);
  // The count is tested before argv[3] is used; a read without a table name ends with 1, like an
  // unknown command.
  if (command == "read" && argc >= 4) return Read(engine, argv[2], argv[3]);
  return 1;
}
