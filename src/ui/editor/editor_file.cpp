#include "ui/editor/editor_file.h"

#include <memory>

#include "base/cp437.h"
#include "io/errors.h"
#include "io/file.h"
#include "ui/core/group.h"

namespace ui {

FileEditor::FileEditor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                       EditorIndicator* indicator, EditorServices& services, std::string fileName,
                       size_t ceiling)
    : Editor(bounds, hScrollBar, vScrollBar, indicator, services, ceiling),
      fileName_(std::move(fileName)) {
  if (!fileName_.empty()) isValid = LoadFile();
}

Command FileEditor::Ask(int code, int error) {
  EditorMessageArgs args;
  args.fileName = fileName_;
  args.error = error;
  return Services().Ask(code, args);
}

std::string FileEditor::BackupName(std::string_view fileName) {
  size_t slash = fileName.rfind('/');
  size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = fileName.rfind('.');
  std::string base(fileName);
  if (dot != std::string_view::npos && dot > nameStart) base.resize(dot);
  return base + ".BAK";
}

namespace {

// Whether more of the line ends of `text` are LF alone than CR LF.
bool MostlyLf(std::string_view text) {
  size_t lf = 0;
  size_t crLf = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    if (i > 0 && text[i - 1] == '\r')
      ++crLf;
    else
      ++lf;
  }
  return lf > crLf;
}

std::string WithLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

bool FileEditor::LoadFile() {
  io::FileSystem& files = Services().files;
  lfLineEnds_ = false;
  std::unique_ptr<io::File> file;
  if (int rc = files.Open(fileName_, io::OpenMode::kReadOnly, &file)) {
    if (rc == io::kErrFileNotFound) return LoadText({});
    Ask(kEdReadError, rc);
    return false;
  }
  // Read at most one byte past what any editor could hold, so that a huge
  // file costs no more than that. A directory opens but fails to read.
  std::string text;
  if (int rc = io::ReadUpTo(*file, Model().Ceiling() + 1, &text)) {
    Ask(kEdReadError, rc);
    return false;
  }
  // Linux text files are UTF-8; one that is not is taken for a DOS file.
  if (text.size() <= Model().Ceiling()) {
    if (base::IsValidUtf8(text)) text = base::Utf8TextToCp437(text);
    lfLineEnds_ = MostlyLf(text);
    text = EditorModel::ToCrLf(text);
  }
  // Judged as the editor would hold it: CP 437 with CR LF line ends.
  if (text.size() > Model().Ceiling()) {
    EditorMessageArgs args;
    args.fileName = fileName_;
    args.length = text.size();
    args.limit = Model().Ceiling();
    Services().Ask(kEdFileTooLarge, args);
    LoadText({});
    return false;
  }
  return LoadText(text);
}

bool FileEditor::Save() {
  return fileName_.empty() ? SaveAs() : SaveFile();
}

bool FileEditor::SaveAs() {
  EditorMessageArgs args;
  args.fileName = fileName_;
  if (Services().Ask(kEdSaveAs, args) == CmdCancel || args.fileName.empty()) return false;
  std::string before = std::move(fileName_);
  fileName_ = args.fileName;
  if (SaveFile()) return true;
  // Nothing was written under the new name: the window keeps the name (and
  // the title) it had, and the next save asks again.
  fileName_ = std::move(before);
  if (Owner()) Message(Owner(), kEvBroadcast, CmdUpdateTitle);
  return false;
}

bool FileEditor::SaveFile() {
  io::FileSystem& files = Services().files;
  // The old version stays as the backup until the new one is on disk; a
  // backup that cannot be made leaves the file to be overwritten in place.
  if (files.Exists(fileName_)) {
    std::string backup = BackupName(fileName_);
    if (backup != fileName_) {
      (void)files.Remove(backup);
      (void)files.Rename(fileName_, backup);
    }
  }
  std::unique_ptr<io::File> file;
  if (int rc = files.Open(fileName_, io::OpenMode::kCreate, &file)) {
    Ask(kEdCreateError, rc);
    return false;
  }
  const std::string held = lfLineEnds_ ? WithLfLineEnds(Text()) : Text();
  const std::string text = Services().saveUtf8 ? base::Cp437TextToUtf8(held) : held;
  int rc = file->Write(0, text.data(), text.size());
  if (rc == 0) rc = file->Sync();
  if (rc != 0) {
    Ask(kEdWriteError, rc);
    return false;
  }
  SetModified(false);
  if (Owner()) Message(Owner(), kEvBroadcast, CmdUpdateTitle);
  return true;
}

void FileEditor::HandleEvent(Event& ev) {
  Editor::HandleEvent(ev);
  if (ev.what == kEvCommand && ev.message.command == CmdSaveToFile) {
    Save();
    ClearEvent(ev);
  }
}

bool FileEditor::Valid(Command command) {
  if (command == CmdValid) return isValid;
  if (IsClipboard() || !confirmClose || !Modified()) return true;
  switch (Ask(fileName_.empty() ? kEdSaveUntitled : kEdSaveModify)) {
    case CmdYes:
      return Save();
    case CmdNo:
      SetModified(false);
      return true;
    default:
      return false;
  }
}

}  // namespace ui
