#pragma once
// The editor message function: every message, question and dialog a text
// editor of the program needs (file errors, save questions, the save-as file
// dialog, Find, Replace, "not found" and the question before a replacement),
// answered with the command the user chose.

#include <memory>
#include <string>

#include "io/file.h"
#include "recipes/cookbook.h"
#include "ui/core/dialog.h"
#include "ui/editor/editor_services.h"
#include "ui/screen/geometry.h"

namespace recipes {

inline constexpr uint16_t kFindHelp = 31;
inline constexpr uint16_t kReplaceHelp = 32;
// The Save file as dialog: the topic of Save to File.
inline constexpr uint16_t kSaveAsHelp = 15;
inline constexpr uint8_t kFindHistory = 10;
inline constexpr uint8_t kReplaceHistory = 11;
inline constexpr uint8_t kSaveAsHistory = 101;

// Runs `dialog` modally on the desktop, filled from `record` and read back
// into it unless cancelled; a dialog the program refuses gives CmdCancel.
// The dialog is disposed of before this returns.
ui::Command RunDialogOnData(ui::Program& app, std::unique_ptr<ui::Dialog> dialog, void* record);

// The dialogs on a FindRecord and a ReplaceRecord, centred, focus on the
// text to find. The history store must outlive them.
std::unique_ptr<ui::Dialog> MakeFindDialog(ui::HistoryStore& history);
std::unique_ptr<ui::Dialog> MakeReplaceDialog(ui::HistoryStore& history);

// Where "Replace this occurence?" goes on a desktop of `desktopSize` whose
// top row is screen row `desktopTop`, so that it does not hide the text found
// on screen row `foundRow`: rows 1-7 of the desktop, or moved down to end on
// its third row from the bottom when the text is at most two rows below the
// box. Desktop coordinates.
ui::Rect ReplacePromptBounds(ui::Point desktopSize, int desktopTop, int foundRow);

// The cause a brewer reads for error number `error` of an operation on the
// file `path` that has just failed: the system's reason (io::ErrorText),
// which lasts only until the next failed file call, so it is asked for here
// before anything else. Two numbers say more than their old texts: 2 is "No
// such directory" for a file being created whose directory is not there,
// and the system's "No such file or directory" otherwise (a directory that
// takes no new files, as /proc, answers so); 3 is "Not a directory" (a
// part of the path is a file). `files` is asked whether the directory is
// there only for 2 while creating.
std::string FileFailureCause(io::FileSystem& files, int error, const std::string& path,
                             bool creating);

// Save to File's ending: once a save under a name just chosen in the Save
// file as dialog is over and no error was told, the note that says where the
// text went ("Saved to /path/file.txt.", the path made whole), taken once;
// empty when none is due for `cookbook`. The program shows it when it is
// idle again with no dialog open.
std::string TakeSavedNote(const Cookbook& cookbook);

// Every message and dialog of a text editor. A file error names the file
// and, in brackets, its number and FileFailureCause.
ui::Command EditorMessage(Cookbook& cookbook, int code, ui::EditorMessageArgs& args);

}  // namespace recipes
