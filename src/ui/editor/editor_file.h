#pragma once
// FileEditor: an Editor whose text belongs to a file.
//
// The file goes through the services' file system; each failure below is
// asked with the error number of the failed operation (io/errors.h).
//  - Construction with a file name loads it: a file that does not exist
//    gives an empty text; one that cannot be read is reported with code 1
//    and one larger than the ceiling (as CP 437 with CR LF line ends) with
//    code 12, naming the file and the ceiling, and in both cases the
//    editor is not valid (Valid(CmdValid) is false, so the window holding it
//    is not opened). An empty name starts an untitled, empty text.
//  - Save() writes the text to the file, asking for a name first (code 6)
//    when there is none; a name whose file cannot be written is dropped
//    again (the window keeps its old name and title). An existing file is first renamed to the same
//    name with the extension ".BAK" (replacing the old backup); a file that cannot be created is
//    reported with code 3, a failed write or commit to the disk with code 2, and the text then
//    stays modified (the old version is in the backup). Success clears the modified flag and tells
//    the owner to redraw its title (CmdUpdateTitle).
//  - CmdSaveToFile runs Save().
//  - Before closing (any Valid command but CmdValid) a modified text asks
//    code 4 (with the file name) or 5 (untitled): Yes saves and closes only if
//    the save succeeded, No forgets the changes, Cancel keeps the editor
//    open. The clipboard never asks, nor does an editor whose confirmClose is
//    off (a window that asks its own question before it closes).
// Text is held in CP 437 with CR LF line ends. A file that is valid UTF-8
// is read as UTF-8 (a character without a CP 437 code becomes '?'), any
// other as CP 437; Save writes UTF-8 when the services' saveUtf8 is on,
// else the text byte for byte. Save writes the line ends the file had when
// it was loaded: LF alone for a file whose lines ended so more often than
// in CR LF, else CR LF (a new file, a file of one line, a text that was
// never loaded from a file, as a stored recipe's). Save As keeps them.

#include <string>
#include <string_view>

#include "ui/editor/editor.h"

namespace ui {

class FileEditor : public Editor {
 public:
  FileEditor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
             EditorIndicator* indicator, EditorServices& services, std::string fileName,
             size_t ceiling = kDefaultEditorCeiling);

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }

  bool LoadFile();
  bool Save();
  bool SaveAs();
  bool SaveFile();

  // "RECIPE.TXT" -> "RECIPE.BAK", "NOTES" -> "NOTES.BAK"; only the last
  // part of a path counts.
  static std::string BackupName(std::string_view fileName);

  void HandleEvent(Event& ev) override;
  bool Valid(Command command) override;

  bool confirmClose = true;

 private:
  Command Ask(int code, int error = 0);

  std::string fileName_;
  // The file's own line ends were LF alone: Save writes them back so.
  bool lfLineEnds_ = false;
};

}  // namespace ui
