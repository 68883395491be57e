/*
 * Lets the user walk directories and pick or type a file name, and hands the accepted full path
 * out through GetData. ReadDirectory fills the list from directory_ and wildcard_; the list's
 * onFocus then updates the info pane and, while the list has the focus, the name line. Choosing a
 * file posts CmdOK just as the OK button does, so both ways end in Valid and TakeName, which
 * either open another directory or set fileName_. directory_ keeps a trailing '/' throughout,
 * because it is joined to the wildcard by plain concatenation.
 */
#include "ui/dialogs/file_dialog.h"

#include <array>
#include <cstdio>

#include "base/clock.h"
#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/core/pstring.h"
#include "ui/core/scroll_bar.h"
#include "ui/dialogs/message_box.h"

namespace ui {
namespace {

constexpr std::array<uint8_t, 1> kInfoPanePalette{kDcInfoPane};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

// --- FileList -----------------------------------------------------------------

FileList::FileList(const Rect& bounds, ScrollBar* vScrollBar) : ListViewer(bounds, vScrollBar) {}

// The qualified FocusItem call does not run onFocus, so the callback is made once at the end, when
// the new entries are in place. It also runs for an empty list, where FocusedEntry gives null and
// the info pane drops its old entry.
void FileList::SetEntries(std::vector<DirEntry> entries) {
  entries_ = std::move(entries);
  SetRange(static_cast<int>(entries_.size()));
  ListViewer::FocusItem(0);
  DrawView();
  if (onFocus) onFocus();
}

const DirEntry* FileList::FocusedEntry() const {
  if (Focused() < 0 || Focused() >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(Focused())];
}

std::string FileList::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  const DirEntry& e = entries_[static_cast<size_t>(item)];
  std::string text = e.isDir ? e.name + "/" : e.name;
  if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen)) text.resize(maxLen);
  return text;
}

void FileList::FocusItem(int item) {
  ListViewer::FocusItem(item);
  if (onFocus) onFocus();
}

// --- FileInfoPane ---------------------------------------------------------------

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {}

// Keeps a copy of the entry, since the pointer leads into the list, whose entries are replaced
// with each directory read. With null the old copy remains but hasEntry_ stops it from being
// drawn.
void FileInfoPane::SetInfo(std::string location, const DirEntry* entry) {
  location_ = std::move(location);
  hasEntry_ = entry != nullptr;
  if (entry) entry_ = *entry;
  DrawView();
}

Palette FileInfoPane::GetPalette() const {
  return kInfoPanePalette;
}

void FileInfoPane::Draw() {
  int width = Size().x;
  uint8_t color = MapColor(1);
  DrawBuffer b;
  b.MoveChar(0, ' ', color, width);
  // A long location keeps its end: the directory the user is in.
  std::string loc = location_;
  // With a width of 48, 46 characters fit between the margins, so a location of 60 loses its first
  // 14.
  if (static_cast<int>(loc.size()) > width - 2) loc = loc.substr(loc.size() - (width - 2));
  b.MoveStr(1, loc, color);
  WriteLine(0, 0, width, 1, b);
  // The buffer is reused for the second row, so the location text has to be blanked first.
  b.MoveChar(0, ' ', color, width);
  if (hasEntry_) {
    std::string name = entry_.isDir ? entry_.name + "/" : entry_.name;
    // Name, size and date in fixed columns: 1-16, 18-26, 28-46.
    if (name.size() > 16) name.resize(16);
    b.MoveStr(1, name, color);
    std::string size = entry_.isDir ? "Directory" : std::to_string(entry_.size);
    char text[48] = "";
    std::snprintf(text, sizeof text, "%9s", size.c_str());
    b.MoveStr(18, text, color);
    // ListDirectory gives the parent entry no modification time, so no date is shown for it.
    if (entry_.name != "..") {
      const base::ClockReading when = base::LocalReading(entry_.modified);
      // 32820 seconds since midnight give 32820 / 3600 = 9 and 32820 / 60 % 60 = 7, shown as
      // "09:07".
      std::snprintf(text, sizeof text, "%s %2d, %04d  %02d:%02d", kMonths[(when.month - 1) % 12],
                    when.day, when.year, when.secondsSinceMidnight / 3600,
                    when.secondsSinceMidnight / 60 % 60);
      b.MoveStr(28, text, color);
    }
  }
  WriteLine(0, 1, width, Size().y - 1, b);
}

// --- FileDialog -----------------------------------------------------------------

FileDialog::FileDialog(io::FileSystem& files, std::string_view wildcard, std::string title,
                       std::string inputLabel, uint16_t dialogOptions, uint8_t historyId,
                       HistoryStore& history, const std::string& startDir)
    : Dialog(Rect(0, 0, 50, 19), std::move(title)),
      files_(files),
      history_(history),
      wildcard_(wildcard.empty() ? std::string("*.*") : std::string(wildcard)),
      placeKey_(wildcard_ + '\t') {
  // Without a startDir, looks for a remembered place stored as wildcard, tab, directory. For
  // "*.TXT" the key is "*.TXT\t", and the entry "*.TXT\t/home/a/" yields "/home/a/"; the tab keeps
  // "*.T" from matching that entry. The search stops at the first entry with the key even if its
  // directory is gone, and the current directory is used then.
  std::string start = startDir;
  for (int i = 0; start.empty() && i < history.Count(kFileDialogPlaces); ++i) {
    std::string_view place = history.Entry(kFileDialogPlaces, i);
    if (place.substr(0, placeKey_.size()) != placeKey_) continue;
    std::string dir(place.substr(placeKey_.size()));
    if (IsDirectory(files, dir)) start = dir;
    break;
  }
  directory_ = WithSlash(AbsolutePath(start, CurrentDirectory(files)));
  options |= kOfCentered;
  nameLine_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 31, 4), kMaxPathLength));
  Insert(std::make_unique<Label>(Rect(2, 2, 17, 3), std::move(inputLabel), nameLine_));
  Insert(std::make_unique<History>(Rect(31, 3, 34, 4), nameLine_, historyId, history));
  auto bar = std::make_unique<ScrollBar>(Rect(31, 6, 32, 15));
  ScrollBar* barPtr = bar.get();
  list_ = Insert(std::make_unique<FileList>(Rect(3, 6, 31, 15), barPtr));
  Insert(std::move(bar));
  Insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "~F~iles", list_));
  // y moves down three rows per button: with an Open or OK button Cancel sits at row 6 and Help at
  // 9, without one at 3 and 6.
  int y = 3;
  if (dialogOptions & kFdOpenButton) {
    Insert(std::make_unique<Button>(Rect(35, y, 47, y + 2), "~O~pen", CmdOK, kBfDefault));
    y += 3;
  } else if (dialogOptions & kFdOKButton) {
    Insert(std::make_unique<Button>(Rect(35, y, 47, y + 2), "O~K~", CmdOK, kBfDefault));
    y += 3;
  }
  Insert(std::make_unique<Button>(Rect(35, y, 47, y + 2), "Cancel", CmdCancel, kBfNormal));
  y += 3;
  if (dialogOptions & kFdHelpButton)
    Insert(std::make_unique<Button>(Rect(35, y, 47, y + 2), "Help", CmdHelp, kBfNormal));
  info_ = Insert(std::make_unique<FileInfoPane>(Rect(1, 16, 49, 18)));
  // EntryFocused uses info_, so the callback is set once the pane exists, and before ReadDirectory
  // so that the first listing already fills it.
  list_->onFocus = [this] { EntryFocused(); };
  ReadDirectory();
  nameLine_->Select();
}

void FileDialog::ReadDirectory() {
  bool ok = true;
  list_->SetEntries(ListDirectory(files_, directory_, wildcard_, &ok));
  // Must follow SetEntries: with the list focused, its callback has just put the first entry's
  // name into the line.
  nameLine_->SetText(wildcard_);
}

void FileDialog::EntryFocused() {
  const DirEntry* e = list_->FocusedEntry();
  info_->SetInfo(directory_ + wildcard_, e);
  // Only while the user walks the list: reading a directory must not
  // overwrite what was typed.
  if (e && list_->GetState(kSfFocused))
    nameLine_->SetText(e->isDir ? e->name + "/" + wildcard_ : e->name);
}

void FileDialog::EntryChosen() {
  const DirEntry* e = list_->FocusedEntry();
  if (!e) return;
  if (e->isDir) {
    // e points into the list, so the new path is worked out before ReadDirectory replaces the
    // entries.
    directory_ = WithSlash(AbsolutePath(e->name, directory_));
    ReadDirectory();
    return;
  }
  nameLine_->SetText(e->name);
  PutEvent(Event::CommandEvent(CmdOK));
}

// Returns true only when fileName_ has been set. False covers a blank line and a refused name as
// well as a successful change of directory or wildcard, since the dialog has to stay open in each
// case.
bool FileDialog::TakeName() {
  std::string typed = Trim(nameLine_->Text());
  if (typed.empty()) return false;
  std::string full = AbsolutePath(typed, directory_);
  if (HasWildcard(NamePart(typed))) {
    std::string dir = DirPart(full);
    if (!IsDirectory(files_, dir)) {
      MessageBox(*this, "Invalid directory.", kMfError | kMfOKButton);
      return false;
    }
    directory_ = WithSlash(dir);
    wildcard_ = NamePart(full);
    ReadDirectory();
    return false;
  }
  if (IsDirectory(files_, full)) {
    directory_ = WithSlash(full);
    ReadDirectory();
    return false;
  }
  // Only the directory has to exist; the file itself is not looked up, so a name for a new file is
  // accepted.
  if (!IsDirectory(files_, DirPart(full))) {
    MessageBox(*this, "Invalid directory.", kMfError | kMfOKButton);
    return false;
  }
  fileName_ = WithDefaultExtension(full, wildcard_);
  return true;
}

bool FileDialog::Valid(Command command) {
  if (command == CmdOK) {
    if (!TakeName()) {
      nameLine_->Select();
      return false;
    }
    // placeKey_ was built from the wildcard the dialog opened with, so the place is remembered
    // under that one even if the user has typed another since.
    history_.Add(kFileDialogPlaces, placeKey_ + DirPart(fileName_));
  }
  return Dialog::Valid(command);
}

void FileDialog::HandleEvent(Event& ev) {
  Dialog::HandleEvent(ev);
  if (ev.what == kEvBroadcast && ev.message.command == CmdListItemSelected &&
      ev.message.infoPtr == list_) {
    EntryChosen();
    ClearEvent(ev);
  }
}

// Gives the path from the last accepted TakeName, extension included, not the text now in the
// line; it is empty if none was accepted.
void FileDialog::GetData(void* record) {
  WritePString(record, kMaxPathLength, fileName_);
}

void FileDialog::SetData(const void* record) {
  std::string name = ReadPString(record, kMaxPathLength);
  // An empty record leaves the wildcard that ReadDirectory put into the line.
  if (!name.empty()) nameLine_->SetText(name);
}

}  // namespace ui
