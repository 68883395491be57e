#include "store/log_listing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>

#include "store/engine/memo_stream.h"
#include "store/text.h"

namespace store {
namespace {

// Before the name: the date blank-filled to 11 and one blank.
constexpr size_t kNameColumn = 12;

std::string_view TrimmedRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

void AppendLine(std::string_view started, std::string_view name, std::string* line) {
  line->reserve(
      std::min(kLogLineLength, std::max(started.size(), kNameColumn - 1) + 1 + name.size()));
  line->assign(started);
  if (line->size() < kNameColumn - 1) line->append(kNameColumn - 1 - line->size(), ' ');
  line->push_back(' ');
  line->append(name);
  if (line->size() > kLogLineLength) line->resize(kLogLineLength);
}

// Two brews whose lines read alike: the second and later ones, by
// identifier, carry "#2", "#3", ... after the name, the text before the mark
// cut so that the mark stays. Alike lines are found through a table of
// texts by their hash, in one pass (sorting the texts would cost more than
// all the rest of the listing); only the few alike ones are sorted.
void NumberSameDayBrews(std::vector<LogLine>& lines) {
  // A slot holds a line's number and a part of its text's hash, which tells
  // most texts apart before they are compared.
  constexpr uint64_t kFree = UINT64_MAX;
  size_t room = 16;
  while (room < 2 * lines.size()) room *= 2;
  std::vector<uint64_t> first(room, kFree);
  // (first line of a text, a later line of it)
  std::vector<std::pair<uint32_t, uint32_t>> alike;
  const std::hash<std::string_view> hashOf;
  for (uint32_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    const size_t hash = hashOf(text);
    const uint64_t mark = (static_cast<uint64_t>(hash >> 32) << 32) | i;
    for (size_t at = hash & (room - 1);; at = (at + 1) & (room - 1)) {
      if (first[at] == kFree) {
        first[at] = mark;
        break;
      }
      const uint32_t other = static_cast<uint32_t>(first[at]);
      if ((first[at] >> 32) == (mark >> 32) && lines[other].text == text) {
        alike.emplace_back(other, i);
        break;
      }
    }
  }
  std::vector<uint64_t>().swap(first);
  std::sort(alike.begin(), alike.end());
  std::vector<uint32_t> group;
  for (size_t from = 0; from < alike.size();) {
    group.assign(1, alike[from].first);
    size_t to = from;
    for (; to < alike.size() && alike[to].first == alike[from].first; ++to)
      group.push_back(alike[to].second);
    std::sort(group.begin(), group.end(), [&lines](uint32_t a, uint32_t b) {
      return lines[a].logId != lines[b].logId ? lines[a].logId < lines[b].logId : a < b;
    });
    const std::string text = lines[group[0]].text;
    for (size_t k = 1; k < group.size(); ++k) {
      const std::string mark = " #" + std::to_string(k + 1);
      lines[group[k]].text =
          TrimRight(std::string_view(text).substr(0, kLogLineLength - mark.size())) + mark;
    }
    from = to;
  }
}

// The names of the stored recipes by identifier, trailing blanks dropped,
// as one text; where a name lies is kept by identifier, so a line's name is
// found in two steps (at 100,000 recipes each step is a miss of the
// caches).
class RecipeNames {
 public:
  // The first stored recipe of an identifier names it, as a seek finds it.
  void Take(int32_t id, std::string_view name) {
    Span* span = nullptr;
    if (id >= 0 && id <= kMostRecipeId)
      span = &dense_[static_cast<size_t>(id)];
    else
      span = &sparse_[id];
    if (span->start != kNone) return;
    name = TrimmedRight(name);
    *span = {static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(name.size())};
    text_.append(name);
  }
  // The name of `id`; empty when no stored recipe has it.
  std::string_view Name(int32_t id) const {
    const Span* span = nullptr;
    if (id >= 0 && id <= kMostRecipeId) {
      span = &dense_[static_cast<size_t>(id)];
    } else {
      auto it = sparse_.find(id);
      if (it == sparse_.end()) return {};
      span = &it->second;
    }
    if (span->start == kNone) return {};
    return std::string_view(text_).substr(span->start, span->length);
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Span {
    uint32_t start = kNone;
    uint32_t length = 0;
  };

  std::vector<Span> dense_ = std::vector<Span>(static_cast<size_t>(kMostRecipeId) + 1);
  std::map<int32_t, Span> sparse_;
  std::string text_;
};

// Every entry: the recipe table through once for the names, then the log
// table once, each line built as its record goes by.
int ListEveryLine(Tables& tables, std::vector<LogLine>* lines) {
  Engine& engine = tables.GetEngine();
  const bool hidden = engine.DeletedHidden();
  RecipeNames names;
  if (int rc = engine.Select(kRecipeArea)) return rc;
  const RecipeRecord& recipe = tables.recipe;
  int rc = engine.ScanRecords({"ID_RCP", "NAM_RCP"}, [&](uint32_t) {
    if (!(hidden && recipe.deleted)) names.Take(recipe.ID_RCP, recipe.NAM_RCP);
    return true;
  });
  if (int back = engine.Select(kLogArea); rc == 0) rc = back;
  if (rc != 0) return rc;
  lines->reserve(engine.RecCount());
  const LogRecord& log = tables.log;
  return engine.ScanRecords({"ID_LOG", "ID_RCP", "DTE_ST"}, [&](uint32_t) {
    if (log.ID_LOG == 0 || (hidden && log.deleted)) return true;
    LogLine& line = lines->emplace_back();
    line.logId = log.ID_LOG;
    AppendLine(log.DTE_ST, names.Name(log.ID_RCP), &line.text);
    return true;
  });
}

// One recipe: its entries by the recipe-and-date index, its name once.
int ListRecipeLines(Tables& tables, int32_t recipeId, std::vector<LogLine>* lines) {
  Engine& engine = tables.GetEngine();
  struct Entry {
    int32_t logId;
    std::string started;
  };
  std::vector<Entry> entries;
  const LogRecord& log = tables.log;
  tables.VisitRecipeLogs(recipeId, [&] {
    if (log.ID_LOG != 0) entries.push_back({log.ID_LOG, log.DTE_ST});
    return true;
  });
  if (int rc = engine.ErrorNumber()) return rc;
  if (entries.empty()) return 0;
  bool found = false;
  std::string name;
  double gallons = 0;
  if (int rc = ReadLogRecipe(tables, recipeId, &found, &name, &gallons)) return rc;
  if (int rc = engine.Select(kLogArea)) return rc;
  lines->resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    (*lines)[i].logId = entries[i].logId;
    AppendLine(entries[i].started, name, &(*lines)[i].text);
  }
  return 0;
}

}  // namespace

std::string LogLineText(std::string_view started, std::string_view recipeName) {
  std::string line;
  AppendLine(started, TrimmedRight(recipeName), &line);
  return line;
}

int ListLogLines(Tables& tables, int32_t recipeId, std::vector<LogLine>* lines) {
  lines->clear();
  const int rc =
      recipeId == 0 ? ListEveryLine(tables, lines) : ListRecipeLines(tables, recipeId, lines);
  if (rc != 0) {
    // Nothing half-made reaches a list.
    std::vector<LogLine>().swap(*lines);
    return rc;
  }
  NumberSameDayBrews(*lines);
  return 0;
}

bool LogHasEntries(Tables& tables) {
  Engine& engine = tables.GetEngine();
  return engine.Select(kLogArea) == 0 && engine.RecCount() > 1;
}

int ReadLogRecipe(Tables& tables, int32_t recipeId, bool* found, std::string* name,
                  double* gallons) {
  Engine& engine = tables.GetEngine();
  *found = tables.FindRecipe(recipeId);
  if (int rc = engine.ErrorNumber()) {
    *found = false;
    return rc;
  }
  *name = *found ? TrimRight(tables.recipe.NAM_RCP) : std::string();
  *gallons = *found ? tables.recipe.QTY_RCP : 0;
  return 0;
}

int ReadLogEntry(Tables& tables, int32_t logId, int32_t recipeId, LogEntryRead* read) {
  Engine& engine = tables.GetEngine();
  *read = LogEntryRead{};
  read->recipeId = recipeId;
  if (logId != 0) {
    const bool found = tables.FindLog(logId);
    if (int rc = engine.ErrorNumber()) return rc;
    if (found) {
      read->stored = true;
      read->recordNo = engine.RecNo();
      read->record = tables.log;
      read->recipeId = tables.log.ID_RCP;
    }
  }
  if (int rc = ReadLogRecipe(tables, read->recipeId, &read->recipeFound, &read->recipeName,
                             &read->recipeGallons))
    return rc;
  return engine.Select(kLogArea);
}

int ReadLogRecord(Tables& tables, uint32_t recordNo, LogRecord* record) {
  Engine& engine = tables.GetEngine();
  if (int rc = engine.Select(kLogArea)) return rc;
  if (int rc = engine.GO(recordNo)) return rc;
  *record = tables.log;
  return 0;
}

int ReadLogHops(Tables& tables, int32_t logId, size_t most, std::vector<StoredHop>* hops) {
  Engine& engine = tables.GetEngine();
  hops->clear();
  if (int rc = engine.Select(kHopArea)) return rc;
  if (engine.RecCount() <= 1 || logId == 0 || most == 0) return 0;
  tables.VisitLogHops(logId, [&] {
    hops->push_back({engine.RecNo(), tables.hop});
    return hops->size() < most;
  });
  if (int rc = engine.ErrorNumber()) {
    hops->clear();
    return rc;
  }
  return 0;
}

int ReadRecordNotes(Engine& engine, int area, uint32_t recordNo, const int32_t& memoField,
                    std::string* text) {
  text->clear();
  HaltingOff quiet(engine);
  if (int rc = engine.Select(area)) return rc;
  if (int rc = engine.GO(recordNo)) return rc;
  MemoStream memo;
  int rc = engine.AssignMemo(memo, memoField);
  if (rc == 0) rc = memo.Reset();
  std::string line;
  if (rc == 0) rc = memo.ReadLine(&line);
  // The line read last, after which the memo is exhausted, is the empty one
  // the reader adds: it is not part of the text.
  bool first = true;
  while (rc == 0 && !memo.Eof()) {
    if (!first) text->push_back('\r');
    text->append(line);
    first = false;
    rc = memo.ReadLine(&line);
  }
  // Closing clears the engine's error: after a failure the stream is left
  // to its destructor, so the message stays for the caller.
  if (rc == 0 && memo.IsOpen()) rc = memo.Close();
  if (rc != 0) text->clear();
  return rc;
}

}  // namespace store
