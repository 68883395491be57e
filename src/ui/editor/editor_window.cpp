#include "ui/editor/editor_window.h"

namespace ui {

EditWindow::EditWindow(const Rect& bounds, std::string fileName, int number,
                       EditorServices& services, size_t ceiling)
    : Window(bounds, std::string(), number) {
  options |= kOfTileable;
  Point size = Size();
  // The horizontal bar leaves the bottom left of the frame to the indicator.
  auto hBar = std::make_unique<ScrollBar>(Rect(18, size.y - 1, size.x - 2, size.y));
  hBar->growMode = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
  ScrollBar* h = Insert(std::move(hBar));
  ScrollBar* v = StandardScrollBar(kSbVertical);
  v->growMode = kGfGrowLoX | kGfGrowHiX | kGfGrowHiY;
  indicator_ = Insert(std::make_unique<EditorIndicator>(Rect(2, size.y - 1, 16, size.y)));
  Rect inside = GetExtent().Grown(-1, -1);
  editor_ = Insert(std::make_unique<FileEditor>(inside, h, v, indicator_, services,
                                                std::move(fileName), ceiling));
}

std::string EditWindow::GetTitle(int maxSize) const {
  std::string title;
  if (editor_ && editor_->IsClipboard())
    title = "Clipboard";
  else if (!editor_ || editor_->FileName().empty())
    title = "Untitled";
  else
    title = editor_->FileName();
  if (maxSize >= 0 && title.size() > static_cast<size_t>(maxSize)) {
    // Keep the end of a long path: the file's own name matters most.
    title = title.substr(title.size() - static_cast<size_t>(maxSize));
  }
  return title;
}

void EditWindow::Close() {
  if (editor_ && editor_->IsClipboard()) {
    Hide();
    return;
  }
  Window::Close();
}

}  // namespace ui
