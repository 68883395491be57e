#pragma once
// ChDirDialog: the dialog in which the user changes the process's current
// directory (where file dialogs start).
//
// Layout: the directory name input line with its history list, the
// directory tree (the root, every directory down to the one shown, then its
// subdirectories), and the buttons OK (default), Chg Dir, Revert and, with
// kCdHelpButton, Help (which sends CmdHelp).
//
//  - Walking the tree puts the focused directory into the line; choosing one
//    (Enter, double click) shows the tree from it.
//  - Chg Dir shows the tree of the directory in the line (relative names are
//    taken from the directory shown); Revert goes back to the directory the
//    dialog started in.
//  - OK changes the current directory to the one in the line; a name that is
//    not a directory, or one that cannot be entered, is refused with a message
//    box and the dialog stays open.
//
// The history store and the file system (which the tree is read from and
// the current directory changed through) must outlive the dialog.

#include <functional>
#include <string>
#include <vector>

#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/list_viewer.h"
#include "ui/core/dialog.h"
#include "ui/dialogs/dir_listing.h"

namespace ui {

enum ChDirOption : uint16_t {
  kCdNormal = 0x0000,
  kCdHelpButton = 0x0002,
};

// Commands of the dialog's own buttons (never disabled).
inline constexpr Command CmdChangeDirButton = 760;
inline constexpr Command CmdRevertDir = 761;

class DirTreeList : public ListViewer {
 public:
  struct Entry {
    std::string text;  // as shown, with the tree lines
    std::string path;  // full path
  };

  DirTreeList(const Rect& bounds, ScrollBar* vScrollBar, io::FileSystem& files);
  // Shows the tree of `dir` (absolute) and focuses it.
  void ShowTree(const std::string& dir);
  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry* FocusedEntry() const;
  std::string GetText(int item, int maxLen) const override;
  void FocusItem(int item) override;
  std::function<void()> onFocus;

 private:
  io::FileSystem& files_;
  std::vector<Entry> entries_;
};

class ChDirDialog : public Dialog {
 public:
  // An empty `startDir` starts in the current directory.
  ChDirDialog(io::FileSystem& files, uint16_t dialogOptions, uint8_t historyId,
              HistoryStore& history, const std::string& startDir = "");

  // The directory whose tree is shown (absolute, no trailing '/' but the root).
  const std::string& Directory() const { return directory_; }
  InputLine* DirLine() const { return dirLine_; }
  DirTreeList* Tree() const { return tree_; }

  void HandleEvent(Event& ev) override;
  bool Valid(Command command) override;

 private:
  // By value: callers pass paths held by the tree, which this rebuilds.
  void ShowDirectory(std::string dir);
  std::string TypedDirectory() const;

  io::FileSystem& files_;
  std::string startDir_;
  std::string directory_;
  InputLine* dirLine_ = nullptr;
  DirTreeList* tree_ = nullptr;
};

}  // namespace ui
