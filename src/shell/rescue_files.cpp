#include "shell/rescue_files.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "io/file.h"
#include "log/log_entry_window.h"
#include "recipes/recipe_window.h"
#include "store/engine/durable_file.h"
#include "ui/core/desktop.h"

namespace shell {
namespace {

constexpr const char* kPrefix = "RESCUE";
constexpr const char* kRecipeExtension = ".TXT";
constexpr const char* kLogExtension = ".LOG";
// Far beyond what one desktop holds; only a directory full of old rescue
// files stops the numbering.
constexpr int kMaxNumber = 9999;

std::string Name(int number, bool logNotes) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string(kPrefix) + digits + (logNotes ? kLogExtension : kRecipeExtension);
}

// The number of a rescue file's name, 0 when it is not one.
int NumberOf(const std::string& name) {
  const std::string prefix = kPrefix;
  if (name.size() < prefix.size() + 2 + 4 || name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string extension = name.substr(name.size() - 4);
  if (extension != kRecipeExtension && extension != kLogExtension) return 0;
  std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  if (digits.size() > 4) return 0;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

// CR LF after every line, whatever the editor kept (CR alone in memo
// notes, CR LF in recipe texts, LF in a pasted text).
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

std::string LogHeading(logbook::LogEntryWindow& window) {
  logbook::LogFields f = window.ReadFields();
  std::string heading = "Log entry of " + window.RecipeName();
  heading += ": started " + f.DateStarted.Str() + ", gravity " + f.StartGravity.Str();
  heading += "; bottled " + f.DateBottled.Str() + ", gravity " + f.FinishGravity.Str();
  heading += "; hop IBUs " + f.HopIbus.Str() + ".\r\n\r\n";
  return heading;
}

// Committed bytes and name (a power cut right after keeps the file); a file
// that could not be written whole is removed, so that no later start names
// a half text as kept.
int WriteFile(io::FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<io::File> file;
  if (int rc = fs.Open(path, io::OpenMode::kCreate, &file)) return rc;
  int rc = file->Write(0, bytes.data(), bytes.size());
  if (rc == 0) rc = file->Sync();
  file.reset();
  if (rc == 0) rc = fs.SyncDir(store::DirectoryOf(path));
  // A rescue file that cannot be removed after a failed write is at worst
  // a short one, named at the next start: the failure is still reported.
  if (rc != 0 && fs.Exists(path)) (void)fs.Remove(path);
  return rc;
}

}  // namespace

std::vector<RescueText> CollectRescueTexts(ui::Desktop& desktop) {
  std::vector<RescueText> texts;
  const auto& children = desktop.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto* recipe = dynamic_cast<recipes::RecipeWindow*>(*it)) {
      ui::Editor& editor = recipe->TextEditor();
      if (editor.Modified() && !editor.IsClipboard())
        texts.push_back(RescueText{false, WithCrLf(editor.Text())});
    } else if (auto* log = dynamic_cast<logbook::LogEntryWindow*>(*it)) {
      if (!log->Deleted() && log->Changed())
        texts.push_back(RescueText{true, LogHeading(*log) + WithCrLf(log->Notes()->Text())});
    }
  }
  return texts;
}

std::vector<std::string> WriteRescueFiles(io::FileSystem& fs, const std::string& dataDir,
                                          const std::vector<RescueText>& texts) {
  std::vector<std::string> written;
  int number = 1;
  for (const RescueText& text : texts) {
    // A name held by anything, a link to nowhere too, is taken: a rescue
    // file is never written through a link.
    auto taken = [&](const std::string& path) { return fs.Exists(path) || fs.IsLink(path); };
    for (; number <= kMaxNumber; ++number)
      if (!taken(dataDir + Name(number, false)) && !taken(dataDir + Name(number, true))) break;
    if (number > kMaxNumber) break;
    std::string name = Name(number, text.logNotes);
    ++number;
    // A failed one is left out of the message rather than named half written.
    if (WriteFile(fs, dataDir + name, text.text) == 0) written.push_back(name);
  }
  return written;
}

std::vector<std::string> FindRescueFiles(io::FileSystem& fs, const std::string& dataDir) {
  std::vector<std::pair<int, std::string>> found;
  std::vector<io::DirectoryEntry> entries;
  // An unreadable directory holds none that could be read back.
  if (fs.ListDirectory(dataDir.empty() ? std::string(".") : dataDir, &entries) != 0)
    entries.clear();
  for (const io::DirectoryEntry& entry : entries) {
    // Only files the program wrote: a link under such a name holds no text of ours.
    if (entry.link) continue;
    if (int number = NumberOf(entry.name)) found.emplace_back(number, entry.name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& [number, name] : found) names.push_back(name);
  return names;
}

std::string RescueHolds(io::FileSystem& fs, const std::string& dataDir, const std::string& name) {
  const bool logNotes = name.size() >= 4 && name.compare(name.size() - 4, 4, kLogExtension) == 0;
  std::string start;
  std::unique_ptr<io::File> file;
  // A heading is one line; the rest of a large file is not needed.
  constexpr size_t kHeadingBytes = 512;
  if (fs.Open(dataDir + name, io::OpenMode::kReadOnly, &file) == 0)
    io::ReadUpTo(*file, kHeadingBytes, &start);
  const std::string first = start.substr(0, start.find_first_of("\r\n"));
  if (!logNotes) {
    // A recipe text names its recipe on its first line, as Save proposes it.
    const std::string recipe = recipes::ProposedName(start);
    return recipe.empty() ? "a recipe text without a name" : "the recipe " + recipe;
  }
  // "Log entry of <recipe>: started <date>, ..." (LogHeading); an older
  // file or another first line only says what kind of text it is.
  const std::string lead = "Log entry of ";
  const std::string started = ": started ";
  const size_t nameEnd = first.rfind(started);
  if (first.compare(0, lead.size(), lead) != 0 || nameEnd == std::string::npos)
    return "the notes of a log entry";
  std::string holds =
      "the notes of the " + first.substr(lead.size(), nameEnd - lead.size()) + " log entry";
  const size_t dateStart = nameEnd + started.size();
  std::string date = first.substr(dateStart, first.find(',', dateStart) - dateStart);
  while (!date.empty() && date.back() == ' ') date.pop_back();
  // A date not typed yet is only its separators.
  if (date.find_first_of("0123456789") != std::string::npos) holds += " started " + date;
  return holds;
}

std::string RescueMessage(io::FileSystem& fs, const std::string& dataDir,
                          const std::vector<std::string>& names) {
  std::string text = names.size() == 1 ? "An unsaved text was kept in the data directory:"
                                       : std::to_string(names.size()) +
                                             " unsaved texts were kept in the data directory:";
  for (const std::string& name : names) text += "\n" + name + ", " + RescueHolds(fs, dataDir, name);
  return text;
}

}  // namespace shell
