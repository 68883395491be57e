/*
 * Lets the user pick a directory from a tree or type it in a line, and makes it the process's
 * current directory on OK. ShowDirectory sets directory_, rebuilds the tree and resets the line
 * together, so the three agree after it returns. Text in the line becomes an absolute path through
 * TypedDirectory, which Valid and HandleEvent both use before testing the result with IsDirectory.
 * Focus moves in the tree reach the line through onFocus, while choosing an entry arrives as a
 * broadcast and shows a new tree.
 */
#include "ui/dialogs/chdir_dialog.h"

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/core/scroll_bar.h"
#include "ui/dialogs/message_box.h"

namespace ui {
namespace {

// Tree lines in CP 437: "└─" for the last child, "├─" for the others.
constexpr std::string_view kLastBranch = "\xC0\xC4";
constexpr std::string_view kMidBranch = "\xC3\xC4";

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

// --- DirTreeList ----------------------------------------------------------------

DirTreeList::DirTreeList(const Rect& bounds, ScrollBar* vScrollBar, io::FileSystem& files)
    : ListViewer(bounds, vScrollBar), files_(files) {}

// Builds one row per path component, then one per subdirectory, indented two blanks per level. For
// "/a/b" holding c and d the rows are "/", a at level 0, b at level 1, then c and d at level 2,
// and `current` is 2, the row of b. For "/" the loop does not run, so the root is focused and its
// subdirectories sit at level 0. The scan starts behind the first character, so dir must begin
// with '/'.
void DirTreeList::ShowTree(const std::string& dir) {
  // dir may be the path of one of the entries this replaces: build the new
  // list beside the old one.
  std::vector<Entry> entries;
  entries.push_back({"/", "/"});
  std::string path;
  int level = 0;
  size_t i = 1;
  while (i < dir.size()) {
    size_t j = dir.find('/', i);
    if (j == std::string::npos) j = dir.size();
    std::string name = dir.substr(i, j - i);
    path += "/" + name;
    entries.push_back(
        {std::string(static_cast<size_t>(level) * 2, ' ') + std::string(kLastBranch) + name, path});
    ++level;
    i = j + 1;
  }
  int current = static_cast<int>(entries.size()) - 1;
  std::vector<std::string> subs = SubDirectories(files_, dir);
  for (size_t k = 0; k < subs.size(); ++k) {
    std::string_view branch = k + 1 == subs.size() ? kLastBranch : kMidBranch;
    entries.push_back(
        {std::string(static_cast<size_t>(level) * 2, ' ') + std::string(branch) + subs[k],
         JoinPath(dir, subs[k])});
  }
  entries_ = std::move(entries);
  SetRange(static_cast<int>(entries_.size()));
  // The qualified call bypasses this class's override, so it does not run onFocus; ShowDirectory
  // sets the line itself.
  ListViewer::FocusItem(current);
  DrawView();
}

// Null when the focus lies outside the entries. The pointer goes stale at the next ShowTree, which
// replaces entries_.
const DirTreeList::Entry* DirTreeList::FocusedEntry() const {
  if (Focused() < 0 || Focused() >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<size_t>(Focused())];
}

std::string DirTreeList::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  std::string text = entries_[static_cast<size_t>(item)].text;
  if (maxLen >= 0 && text.size() > static_cast<size_t>(maxLen)) text.resize(maxLen);
  return text;
}

void DirTreeList::FocusItem(int item) {
  ListViewer::FocusItem(item);
  if (onFocus) onFocus();
}

// --- ChDirDialog ------------------------------------------------------------------

ChDirDialog::ChDirDialog(io::FileSystem& files, uint16_t dialogOptions, uint8_t historyId,
                         HistoryStore& history, const std::string& startDir)
    : Dialog(Rect(0, 0, 44, 18), "Change Directory"),
      files_(files),
      startDir_(AbsolutePath(startDir, CurrentDirectory(files))) {
  options |= kOfCentered;
  // The history button ends where the buttons begin.
  dirLine_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 29, 4), 255));
  Insert(std::make_unique<Label>(Rect(2, 2, 17, 3), "Directory ~n~ame", dirLine_));
  Insert(std::make_unique<History>(Rect(29, 3, 32, 4), dirLine_, historyId, history));
  auto bar = std::make_unique<ScrollBar>(Rect(30, 6, 31, 16));
  ScrollBar* barPtr = bar.get();
  tree_ = Insert(std::make_unique<DirTreeList>(Rect(3, 6, 30, 16), barPtr, files_));
  Insert(std::move(bar));
  Insert(std::make_unique<Label>(Rect(2, 5, 17, 6), "Directory ~t~ree", tree_));
  Insert(std::make_unique<Button>(Rect(32, 3, 42, 5), "O~K~", CmdOK, kBfDefault));
  Insert(std::make_unique<Button>(Rect(32, 6, 42, 8), "~C~hg Dir", CmdChangeDirButton, kBfNormal));
  Insert(std::make_unique<Button>(Rect(32, 9, 42, 11), "~R~evert", CmdRevertDir, kBfNormal));
  if (dialogOptions & kCdHelpButton)
    Insert(std::make_unique<Button>(Rect(32, 12, 42, 14), "Help", CmdHelp, kBfNormal));
  // The focus test keeps the tree from overwriting the line while the user is elsewhere in the
  // dialog.
  tree_->onFocus = [this] {
    const DirTreeList::Entry* e = tree_->FocusedEntry();
    if (e && tree_->GetState(kSfFocused)) dirLine_->SetText(e->path);
  };
  // Uses tree_ and dirLine_, so it must come after both are inserted.
  ShowDirectory(startDir_);
  dirLine_->Select();
}

void ChDirDialog::ShowDirectory(std::string dir) {
  directory_ = std::move(dir);
  tree_->ShowTree(directory_);
  dirLine_->SetText(directory_);
}

// A blank line stands for the directory shown. With directory_ "/a/b", typing "../x" gives "/a/x".
std::string ChDirDialog::TypedDirectory() const {
  std::string typed = Trim(dirLine_->Text());
  if (typed.empty()) return directory_;
  return AbsolutePath(typed, directory_);
}

bool ChDirDialog::Valid(Command command) {
  if (command == CmdOK) {
    std::string dir = TypedDirectory();
    // ChangeDirectory runs inside this test, once IsDirectory has agreed, so getting past it means
    // the process has already moved.
    if (!IsDirectory(files_, dir) || files_.ChangeDirectory(dir) != 0) {
      MessageBox(*this, "Invalid directory.", kMfError | kMfOKButton);
      dirLine_->Select();
      return false;
    }
  }
  return Dialog::Valid(command);
}

void ChDirDialog::HandleEvent(Event& ev) {
  Dialog::HandleEvent(ev);
  if (ev.what == kEvCommand) {
    if (ev.message.command == CmdChangeDirButton) {
      std::string dir = TypedDirectory();
      if (IsDirectory(files_, dir))
        ShowDirectory(dir);
      else
        MessageBox(*this, "Invalid directory.", kMfError | kMfOKButton);
      dirLine_->Select();
      ClearEvent(ev);
    } else if (ev.message.command == CmdRevertDir) {
      ShowDirectory(startDir_);
      dirLine_->Select();
      ClearEvent(ev);
    }
  } else if (ev.what == kEvBroadcast && ev.message.command == CmdListItemSelected &&
             ev.message.infoPtr == tree_) {
    if (const DirTreeList::Entry* e = tree_->FocusedEntry()) ShowDirectory(e->path);
    ClearEvent(ev);
  }
}

}  // namespace ui
