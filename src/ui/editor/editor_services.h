#pragma once
// What the editors of one application share, and the hook through which they
// ask the application for every message and dialog.
//
// The application owns one EditorServices for its whole run and hands it to
// every editor it builds; editors keep a reference, so it must outlive them.
// It holds:
//  - files: the file system every file editor loads from and saves to (the
//    application's one, or a test's double); it must outlive the services.
//  - messageFn: the editor message function. The framework never shows a
//    message of its own: each situation below is one call with its code and
//    arguments, and the function returns the user's answer (a command).
//    Without a function every question is answered CmdCancel, so an editor
//    then neither saves, nor asks, nor searches.
//  - clipboard: the editor that acts as the clipboard (none: cut, copy and
//    paste do nothing). The clipboard editor clears it when destroyed.
//  - the find text, the replacement text and the option word, kept between
//    searches; at the start only "prompt on replace" is set.
//
// Codes (EditorMessage) and their arguments:
//   0 out of room for the text                  -
//   1 reading a file failed                     fileName, error
//   2 writing a file failed                     fileName, error
//   3 creating a file failed                    fileName, error
//   4 closing modified text that has a name     fileName   -> CmdYes/CmdNo/CmdCancel
//   5 closing modified text without a name      -          -> CmdYes/CmdNo/CmdCancel
//   6 choose a file name to save to             fileName (in: the current one,
//                                               out: the full path chosen)
//   7 find                                      find record, filled and read back
//   8 text not found                            -
//   9 replace                                   replace record, filled and read back
//  10 before one replacement                    where: screen cell of the text
//                                               found              -> CmdYes/CmdNo/CmdCancel
// For 6, 7 and 9 any answer but CmdCancel means "go ahead". `error` is the
// error number of the failed file operation (io/errors.h).

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "io/file.h"
#include "ui/core/pstring.h"
#include "ui/editor/editor_model.h"
#include "ui/screen/commands.h"
#include "ui/screen/geometry.h"

namespace ui {

enum EditorMessage : int {
  kEdOutOfMemory = 0,
  kEdReadError = 1,
  kEdWriteError = 2,
  kEdCreateError = 3,
  kEdSaveModify = 4,
  kEdSaveUntitled = 5,
  kEdSaveAs = 6,
  kEdFind = 7,
  kEdSearchFailed = 8,
  kEdReplace = 9,
  kEdReplacePrompt = 10,
  // An edit, a paste or a new text refused whole because the text would pass
  // the editor's limit: length and limit say by how much.
  kEdTextTooLarge = 11,
  // Opening a file larger than the editor's limit: fileName and limit.
  kEdFileTooLarge = 12,
};

inline constexpr size_t kMaxFindText = 80;

// The check boxes' option word as the dialogs' data holds it: raw bytes, so
// the records have no padding and match the dialogs' data byte for byte.
struct OptionWord {
  uint8_t bytes[2] = {0, 0};

  uint16_t Get() const {
    uint16_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  void Set(uint16_t v) { std::memcpy(bytes, &v, sizeof v); }
};
static_assert(sizeof(OptionWord) == 2);

// The data records of the Find and Replace dialogs: input lines, then the
// option word.
struct FindRecord {
  PString<kMaxFindText> find;
  OptionWord options;

  uint16_t Options() const { return options.Get(); }
  void SetOptions(uint16_t v) { options.Set(v); }
};
static_assert(sizeof(FindRecord) == 83);

struct ReplaceRecord {
  PString<kMaxFindText> find;
  PString<kMaxFindText> replace;
  OptionWord options;

  uint16_t Options() const { return options.Get(); }
  void SetOptions(uint16_t v) { options.Set(v); }
};
static_assert(sizeof(ReplaceRecord) == 164);

struct EditorMessageArgs {
  std::string fileName;
  int error = 0;
  FindRecord* find = nullptr;
  ReplaceRecord* replace = nullptr;
  Point where;
  size_t length = 0;  // bytes the text would have had
  size_t limit = 0;   // the editor's ceiling in bytes
};

using EditorMessageFn = std::function<Command(int code, EditorMessageArgs& args)>;

class Editor;

struct EditorServices {
  explicit EditorServices(io::FileSystem& fileSystem) : files(fileSystem) {}

  io::FileSystem& files;
  EditorMessageFn messageFn;
  Editor* clipboard = nullptr;
  std::string findText;
  std::string replaceText;
  uint16_t options = kEfPromptOnReplace;
  // Whether "search again" repeats a replace.
  bool lastWasReplace = false;
  // Save to File writes UTF-8 (the program runs in a UTF-8 locale), else
  // the text's own CP 437.
  bool saveUtf8 = false;
  // Whether editors wrap long lines on screen (Editor::SetWordWrap): each
  // takes it when made, and all of them again at a CmdWordWrap broadcast.
  bool wordWrap = false;

  Command Ask(int code, EditorMessageArgs& args) const {
    return messageFn ? messageFn(code, args) : CmdCancel;
  }
  Command Ask(int code) const {
    EditorMessageArgs args;
    return Ask(code, args);
  }
};

}  // namespace ui
