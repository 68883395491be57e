#pragma once
// FileDialog: the dialog in which the user picks a file to open or a name to
// save under.
//
// Layout: the name input line (label and history list given by the caller),
// the list of the current directory (files matching the wildcard, then the
// subdirectories and "..", see ListDirectory), the buttons (Open or OK, the
// default; Cancel; Help, which sends CmdHelp) and an information pane with
// the directory and wildcard, and the focused entry's name, size and date.
//
// Use: build it, run it (Program::ExecuteDialog with a PString<255> record
// for the name, or ExecView), then read FileName() unless the result was
// CmdCancel. The dialog ends only on a file name: when OK is asked for,
// what the line holds is taken relative to the dialog's directory and
//  - a name with "*" or "?" becomes the new wildcard (and its directory the
//    current one) and the list is read again;
//  - the name of a directory makes that directory the current one;
//  - a name in a directory that does not exist is refused with a message box;
//  - anything else is the file: FileName() is its full path, with the
//    wildcard's extension added when the name has none.
// Moving through the list puts the focused entry into the line (a directory
// as "dir/" followed by the wildcard); choosing a directory in the list
// (Enter, double click) goes into it, choosing a file ends the dialog with it.
//
// The history store must outlive the dialog.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/list_viewer.h"
#include "ui/core/dialog.h"
#include "ui/dialogs/dir_listing.h"

namespace ui {

enum FileDialogOption : uint16_t {
  kFdOKButton = 0x0001,    // "O~K~"
  kFdOpenButton = 0x0002,  // "~O~pen"
  kFdHelpButton = 0x0008,  // "Help"
};

inline constexpr int kMaxPathLength = 255;

// The directory list of a file dialog.
class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* vScrollBar);
  void SetEntries(std::vector<DirEntry> entries);
  const std::vector<DirEntry>& Entries() const { return entries_; }
  const DirEntry* FocusedEntry() const;
  std::string GetText(int item, int maxLen) const override;
  void FocusItem(int item) override;
  // Told after every change of the focused entry.
  std::function<void()> onFocus;

 private:
  std::vector<DirEntry> entries_;
};

// The two lines at the bottom of a file dialog.
class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds);
  void SetInfo(std::string location, const DirEntry* entry);
  void Draw() override;
  Palette GetPalette() const override;

 private:
  std::string location_;
  bool hasEntry_ = false;
  DirEntry entry_;
};

// The list of the history store that keeps, per wildcard a dialog opens
// with ("*.xml"), the directory its last file was chosen in, as
// "<wildcard>\t<directory>": the next dialog of that kind starts there, in
// this run and, through the history file, in the next.
inline constexpr uint8_t kFileDialogPlaces = 250;

class FileDialog : public Dialog {
 public:
  // `files` (the directories are read through it) must outlive the
  // dialog; an empty `startDir` starts where the last dialog of this
  // wildcard chose its file (kFileDialogPlaces), when that directory is
  // still there, else in the current directory.
  FileDialog(io::FileSystem& files, std::string_view wildcard, std::string title,
             std::string inputLabel, uint16_t dialogOptions, uint8_t historyId,
             HistoryStore& history, const std::string& startDir = "");

  // The full path chosen (valid once the dialog ended with a file).
  const std::string& FileName() const { return fileName_; }
  // The directory shown (with a trailing '/') and the wildcard.
  const std::string& Directory() const { return directory_; }
  const std::string& Wildcard() const { return wildcard_; }
  InputLine* NameLine() const { return nameLine_; }
  FileList* List() const { return list_; }

  // Reads the directory again and shows the wildcard in the name line.
  void ReadDirectory();

  void HandleEvent(Event& ev) override;
  bool Valid(Command command) override;
  // The data is the file name as a PString<kMaxPathLength>: SetData puts a
  // name into the line (an empty one leaves the wildcard), GetData gives the
  // full path chosen.
  size_t DataSize() const override { return kMaxPathLength + 1; }
  void GetData(void* record) override;
  void SetData(const void* record) override;

 private:
  void EntryFocused();
  void EntryChosen();
  // Interprets the line: true when it names a file (fileName_ set).
  bool TakeName();

  io::FileSystem& files_;
  HistoryStore& history_;
  std::string directory_;
  std::string wildcard_;
  std::string placeKey_;  // the wildcard the dialog opened with
  std::string fileName_;
  InputLine* nameLine_ = nullptr;
  FileList* list_ = nullptr;
  FileInfoPane* info_ = nullptr;
};

}  // namespace ui
