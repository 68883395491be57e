/*
 * Breaks text into rows no wider than the view and draws as many as fit its height. WrapText
 * splits at line breaks and hands each paragraph to WrapParagraph, which appends finished rows.
 * Draw wraps again each time, so a new width or text needs no stored rows updated.
 */
#include "ui/controls/static_text.h"

namespace ui {
namespace {

void WrapParagraph(std::string_view para, int width, std::vector<std::string>& rows) {
  bool centre = !para.empty() && para.front() == kCentreMark;
  if (centre) para.remove_prefix(1);
  const size_t w = static_cast<size_t>(width);
  auto emit = [&](std::string_view row) {
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    std::string out;
    // A row of 4 in a width of 11 gets (11 - 4) / 2 = 3 blanks; the odd one stays on the right.
    if (centre && row.size() < w) out.assign((w - row.size()) / 2, ' ');
    out.append(row);
    rows.push_back(std::move(out));
  };
  // An empty paragraph still yields a row, which preserves blank lines.
  if (para.empty()) {
    emit(para);
    return;
  }
  bool first = true;
  while (!para.empty()) {
    // Leading blanks of the paragraph are the writer's indentation; those of a
    // continuation row are only the blanks the row was broken at.
    if (!first) {
      size_t skip = para.find_first_not_of(' ');
      if (skip == std::string_view::npos) break;
      para.remove_prefix(skip);
    }
    first = false;
    if (para.size() <= w) {
      emit(para);
      break;
    }
    // The search includes index w, so a word that exactly fills the row stays whole. With w 6,
    // four blanks and "abcdefgh", the blank found at 3 is indentation; cutting there would give an
    // empty row, so cut becomes 6.
    size_t cut = para.rfind(' ', w);
    // A break inside leading indentation or no blank at all: split the word.
    if (cut == std::string_view::npos || para.find_first_not_of(' ') >= cut) cut = w;
    emit(para.substr(0, cut));
    para.remove_prefix(cut);
  }
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> rows;
  if (width <= 0) return rows;
  while (true) {
    size_t br = text.find_first_of("\r\n");
    WrapParagraph(text.substr(0, br), width, rows);
    if (br == std::string_view::npos) break;
    size_t next = br + 1;
    if (text[br] == '\r' && next < text.size() && text[next] == '\n') ++next;
    text.remove_prefix(next);
  }
  return rows;
}

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {
  growMode |= kGfGrowHiX;
}

void StaticText::SetText(std::string text) {
  text_ = std::move(text);
  DrawView();
}

Palette StaticText::GetPalette() const {
  return kStaticTextPalette;
}

void StaticText::Draw() {
  const uint8_t color = MapColor(1);
  std::vector<std::string> rows = WrapText(GetText(), Size().x);
  DrawBuffer b;
  for (int y = 0; y < Size().y; ++y) {
    b.MoveChar(0, ' ', color, Size().x);
    if (static_cast<size_t>(y) < rows.size()) b.MoveStr(0, rows[static_cast<size_t>(y)], color);
    WriteLine(0, y, Size().x, 1, b);
  }
}

}  // namespace ui
