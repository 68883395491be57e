#pragma once
// EditWindow: a desktop window that holds a FileEditor filling its inside,
// with a vertical scroll bar on the right edge, a horizontal one and the
// line:column indicator on the bottom edge.
//
// Title: "Clipboard" for the clipboard's window, "Untitled" while the editor
// has no file name, else the file name. Closing the clipboard's window only
// hides it (it lives as long as the application); Show() and Select() bring
// it back. Every other window closes as windows do, after the editor agreed
// (FileEditor::Valid).

#include <memory>
#include <string>

#include "ui/core/window.h"
#include "ui/editor/editor_file.h"

namespace ui {

class EditWindow : public Window {
 public:
  EditWindow(const Rect& bounds, std::string fileName, int number, EditorServices& services,
             size_t ceiling = kDefaultEditorCeiling);

  FileEditor* GetEditor() const { return editor_; }
  EditorIndicator* GetIndicator() const { return indicator_; }

  std::string GetTitle(int maxSize) const override;
  void Close() override;

 private:
  FileEditor* editor_ = nullptr;
  EditorIndicator* indicator_ = nullptr;
};

}  // namespace ui
