/*
 * Answers an editor's requests by code, with a message box or a modal dialog, and hands back the
 * command chosen. Values typed in a dialog travel through the argument record, which the caller
 * reads afterwards. A name chosen for saving is also remembered in file-wide state, which a write
 * or create error clears and the saved note consumes. The small helpers above build the wording
 * and the dialogs.
 */
#include "recipes/editor_dialogs.h"

#include <filesystem>

#include "io/errors.h"
#include "ui/controls/button.h"
#include "ui/controls/cluster.h"
#include "ui/controls/history.h"
#include "ui/controls/input_line.h"
#include "ui/controls/label.h"
#include "ui/core/desktop.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"

namespace recipes {

namespace {

constexpr int kPromptWidth = 40;
constexpr int kPromptHeight = 7;

// An input line with its label and history button.
ui::InputLine* TextField(ui::Dialog& d, int y, int right, const char* label, int labelRight,
                         uint8_t historyId, ui::HistoryStore& history) {
  // The dialog owns the line; the raw pointer serves to link the label and history button to it,
  // and lets the caller focus it.
  auto* line =
      d.Insert(std::make_unique<ui::InputLine>(ui::Rect{3, y, right, y + 1}, ui::kMaxFindText));
  d.Insert(std::make_unique<ui::Label>(ui::Rect{2, y - 1, labelRight, y}, label, line));
  d.Insert(std::make_unique<ui::History>(ui::Rect{right, y, right + 3, y + 1}, line, historyId,
                                         history));
  return line;
}

// " (error 1004: No space left on device)" after the file name of a failed
// file operation.
std::string Cause(Cookbook& cookbook, const ui::EditorMessageArgs& args, bool creating) {
  // With no error number there is no cause to tell, and the message ends after the file name.
  if (args.error == 0) return {};
  return " (error " + std::to_string(args.error) + ": " +
         FileFailureCause(cookbook.Editor().files, args.error, args.fileName, creating) + ")";
}

// Whether the directory `path` would be made in is there: a directory opens
// for reading, though it cannot be read.
bool DirectoryThere(io::FileSystem& files, const std::string& path) {
  // The three cases: "a.txt" probes ".", "/a.txt" probes "/", and "/tmp/a.txt" probes "/tmp".
  // Without the middle one a file in the root would probe an empty name.
  const size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "."
                                : slash == 0               ? "/"
                                                           : path.substr(0, slash);
  std::unique_ptr<io::File> probe;
  return files.Open(directory, io::OpenMode::kReadOnly, &probe) == 0;
}

// 350000 as "350,000": a brewer counts characters, not bytes.
std::string Thousands(size_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so a comma put in does not shift the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567. Stopping at 3 keeps a comma from leading the number.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Whole KiB, rounded down: 65520 bytes reads as 63 KiB.
std::string Kib(size_t bytes) {
  return std::to_string(bytes / 1024) + " KiB";
}

ui::Command Message(ui::Program& app, std::string_view text, uint16_t flags) {
  return ui::MessageBox(app, text, flags);
}

}  // namespace

// The record is untyped, so the compiler cannot check it: the caller must pass the one laid out
// for this dialog's controls.
ui::Command RunDialogOnData(ui::Program& app, std::unique_ptr<ui::Dialog> dialog, void* record) {
  std::unique_ptr<ui::View> view = app.ValidView(std::move(dialog));
  if (!view) return ui::CmdCancel;
  return app.ExecuteDialog(*view, record);
}

std::unique_ptr<ui::Dialog> MakeFindDialog(ui::HistoryStore& history) {
  auto d = std::make_unique<ui::Dialog>(ui::Rect{0, 0, 38, 12}, "Find");
  d->options |= ui::kOfCentered;
  d->helpCtx = kFindHelp;
  ui::InputLine* find = TextField(*d, 3, 32, "~T~ext to find", 15, kFindHistory, history);
  d->Insert(std::make_unique<ui::CheckBoxes>(
      ui::Rect{3, 5, 35, 7}, std::vector<std::string>{"~C~ase sensitive", "~W~hole words only"}));
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{14, 9, 24, 11}, "O~K~", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{26, 9, 36, 11}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  // Selected once all the controls are in, so that typing starts in the text field and not on a
  // button.
  find->Select();
  return d;
}

std::unique_ptr<ui::Dialog> MakeReplaceDialog(ui::HistoryStore& history) {
  auto d = std::make_unique<ui::Dialog>(ui::Rect{0, 0, 40, 16}, "Replace");
  d->options |= ui::kOfCentered;
  d->helpCtx = kReplaceHelp;
  // Shares its history with the Find dialog, so a text searched for in one is offered in the
  // other.
  ui::InputLine* find = TextField(*d, 3, 34, "~T~ext to find", 15, kFindHistory, history);
  TextField(*d, 6, 34, "~N~ew text", 12, kReplaceHistory, history);
  d->Insert(std::make_unique<ui::CheckBoxes>(
      ui::Rect{3, 8, 37, 12}, std::vector<std::string>{"~C~ase sensitive", "~W~hole words only",
                                                       "~P~rompt on replace", "~R~eplace all"}));
  d->Insert(
      std::make_unique<ui::Button>(ui::Rect{17, 13, 27, 15}, "O~K~", ui::CmdOK, ui::kBfDefault));
  d->Insert(std::make_unique<ui::Button>(ui::Rect{28, 13, 38, 15}, "Cancel", ui::CmdCancel,
                                         ui::kBfNormal));
  find->Select();
  return d;
}

ui::Rect ReplacePromptBounds(ui::Point desktopSize, int desktopTop, int foundRow) {
  const int left = (desktopSize.x - kPromptWidth) / 2;
  ui::Rect r{left, 1, left + kPromptWidth, 1 + kPromptHeight};
  // The bottom edge is exclusive, hence the - 1. The found row is a screen row, so the box's last
  // row is converted to one before they are compared.
  const int lastScreenRow = desktopTop + r.b.y - 1;
  if (foundRow <= lastScreenRow + 2) {
    // On an 80 by 23 desktop whose top is screen row 1, the box ends on screen row 8, so text down
    // to row 10 moves it. The shift is 20 - 7 = 13, which puts it on desktop rows 14 to 20. Both
    // edges move alike, keeping the height.
    const int shift = (desktopSize.y - 3) - (r.b.y - 1);
    r.a.y += shift;
    r.b.y += shift;
  }
  return r;
}

std::string FileFailureCause(io::FileSystem& files, int error, const std::string& path,
                             bool creating) {
  std::string cause = io::ErrorText(error);
  // These two numbers stand for ENOENT and ENOTDIR alone when their old texts
  // show, for which the system keeps no words of its own.
  if (error == io::kErrFileNotFound && cause == "File not found") {
    // The directory is probed only while creating, since the test stops at the first false
    // operand.
    cause = creating && !DirectoryThere(files, path) ? "No such directory"
                                                     : "No such file or directory";
  } else if (error == io::kErrPathNotFound && cause == "Path not found") {
    cause = "Not a directory";
  }
  // The cause goes inside brackets and the caller ends the sentence, so a full stop of its own
  // would show twice.
  if (!cause.empty() && cause.back() == '.') cause.pop_back();
  return cause;
}

namespace {

// The save under way after the Save file as dialog, until it is told or
// an error of it is.
struct PendingSave {
  // Compared as an identity and not followed, so that one cookbook does not take the note of
  // another.
  const Cookbook* cookbook = nullptr;
  std::string path;
};
// There is one slot: choosing another name replaces a note not yet taken.
PendingSave pendingSave;

}  // namespace

std::string TakeSavedNote(const Cookbook& cookbook) {
  if (pendingSave.cookbook != &cookbook || pendingSave.path.empty()) return {};
  std::string note = "Saved to " + pendingSave.path + ".";
  // Cleared here so that a second call returns an empty note.
  pendingSave = {};
  return note;
}

// Codes that only report return the message box's command; questions and dialogs return the user's
// choice, which the editor acts on. The find and replace records are filled in place, and saving
// under a name changes the file name in the arguments.
ui::Command EditorMessage(Cookbook& cookbook, int code, ui::EditorMessageArgs& args) {
  ui::Program& app = cookbook.App();
  constexpr uint16_t kErrorOK = ui::kMfError | ui::kMfOKButton;
  constexpr uint16_t kAsk = ui::kMfInformation | ui::kMfYesNoCancel;
  // An error of the save means nothing was saved under the name.
  if (code == ui::kEdWriteError || code == ui::kEdCreateError) pendingSave = {};
  switch (code) {
    case ui::kEdOutOfMemory:
      return Message(app, "Not enough memory for this operation.", kErrorOK);
    case ui::kEdReadError:
      return Message(app,
                     "Error reading file " + args.fileName + Cause(cookbook, args, false) + ".",
                     kErrorOK);
    case ui::kEdWriteError:
      return Message(app,
                     "Error writing file " + args.fileName + Cause(cookbook, args, false) + ".",
                     kErrorOK);
    case ui::kEdCreateError:
      // The one call that passes true, because a missing directory is worth telling apart only
      // when a file is being made.
      return Message(app,
                     "Error creating file " + args.fileName + Cause(cookbook, args, true) + ".",
                     kErrorOK);
    case ui::kEdSaveModify:
      return Message(app, args.fileName + " has been modified. Save?", kAsk);
    case ui::kEdSaveUntitled:
      return Message(app, "Save untitled file?", kAsk);
    case ui::kEdSaveAs: {
      // The dialog edits this fixed-size string in place. It starts with the present name and is
      // copied back only if the dialog was not cancelled, so a cancel leaves the arguments alone.
      ui::PString<ui::kMaxPathLength> name{};
      name = args.fileName;
      auto dialog =
          std::make_unique<ui::FileDialog>(cookbook.Editor().files, "*.*", "Save file as", "~N~ame",
                                           ui::kFdOKButton, kSaveAsHistory, cookbook.History());
      dialog->helpCtx = kSaveAsHelp;
      ui::Command result = RunDialogOnData(app, std::move(dialog), &name);
      if (result != ui::CmdCancel) {
        args.fileName = name.Str();
        // Named whole now: a later Change Directory would make it wrong.
        std::error_code failed;
        // This overload reports failure through the error code instead of throwing; the name as
        // typed then serves.
        std::filesystem::path whole = std::filesystem::absolute(args.fileName, failed);
        // Set before the save is tried, so it holds only as long as no write or create error
        // follows. Normalising works on the text alone: "../a.txt" chosen in /home/b becomes
        // /home/a.txt.
        pendingSave = {&cookbook, failed ? args.fileName : whole.lexically_normal().string()};
      }
      return result;
    }
    case ui::kEdFind:
      return RunDialogOnData(app, MakeFindDialog(cookbook.History()), args.find);
    case ui::kEdSearchFailed:
      return Message(app, "Search string not found.", kErrorOK);
    case ui::kEdReplace:
      return RunDialogOnData(app, MakeReplaceDialog(cookbook.History()), args.replace);
    case ui::kEdTextTooLarge:
      return Message(app,
                     "The text would grow to " + Thousands(args.length) +
                         " characters, past the editor's limit of " + Kib(args.limit) +
                         ": nothing was added.",
                     kErrorOK);
    case ui::kEdFileTooLarge:
      return Message(app, "The file is larger than the editor's limit of " + Kib(args.limit) + ".",
                     kErrorOK);
    case ui::kEdReplacePrompt: {
      ui::Desktop* desktop = app.GetDesktop();
      // Without a desktop the program's own size and a top row of 0 stand in, so the placement
      // still has an area to work with.
      const ui::Point size = desktop ? desktop->Size() : app.Size();
      const int top = desktop ? desktop->GetScreenBounds().a.y : 0;
      return ui::MessageBoxRect(app, ReplacePromptBounds(size, top, args.where.y),
                                "Replace this occurence?", kAsk);
    }
    // An unknown code is answered like a cancelled dialog.
    default:
      return ui::CmdCancel;
  }
}

}  // namespace recipes
