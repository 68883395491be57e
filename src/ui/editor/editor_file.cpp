#include "ui/editor/editor_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "ui/core/group.h"

namespace ui {

FileEditor::FileEditor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                       EditorIndicator* indicator, EditorServices& services, std::string fileName,
                       size_t ceiling)
    : Editor(bounds, hScrollBar, vScrollBar, indicator, services, ceiling),
      fileName_(std::move(fileName)) {
  if (!fileName_.empty()) isValid = LoadFile();
}

Command FileEditor::Ask(int code) {
  EditorMessageArgs args;
  args.fileName = fileName_;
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

bool FileEditor::LoadFile() {
  std::FILE* f = std::fopen(fileName_.c_str(), "rb");
  if (!f) {
    if (errno == ENOENT) return LoadText({});
    Ask(kEdReadError);
    return false;
  }
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    Ask(kEdReadError);
    return false;
  }
  // Read at most one byte past what any editor could hold, so that a huge
  // file costs no more than that.
  std::string text;
  size_t cap = Model().Ceiling() + 1;
  char chunk[8192];
  bool readError = false;
  while (text.size() < cap) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    text.append(chunk, n);
    if (n < sizeof chunk) {
      readError = std::ferror(f) != 0;
      break;
    }
  }
  std::fclose(f);
  if (readError) {
    Ask(kEdReadError);
    return false;
  }
  if (text.size() > Model().Ceiling()) {
    Ask(kEdOutOfMemory);
    LoadText({});
    return false;
  }
  return LoadText(text);  // too large once converted: reported as code 0
}

bool FileEditor::Save() {
  return fileName_.empty() ? SaveAs() : SaveFile();
}

bool FileEditor::SaveAs() {
  EditorMessageArgs args;
  args.fileName = fileName_;
  if (Services().Ask(kEdSaveAs, args) == CmdCancel || args.fileName.empty()) return false;
  fileName_ = args.fileName;
  if (Owner()) Message(Owner(), kEvBroadcast, CmdUpdateTitle);
  return SaveFile();
}

bool FileEditor::SaveFile() {
  struct stat st {};
  if (stat(fileName_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    std::string backup = BackupName(fileName_);
    if (backup != fileName_) {
      std::remove(backup.c_str());
      std::rename(fileName_.c_str(), backup.c_str());
    }
  }
  std::FILE* f = std::fopen(fileName_.c_str(), "wb");
  if (!f) {
    Ask(kEdCreateError);
    return false;
  }
  std::string text = Text();
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    Ask(kEdWriteError);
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
  if (command == kCmValid) return isValid;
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
