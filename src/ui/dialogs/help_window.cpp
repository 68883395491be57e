/*
 * Shows one help topic at a time in a scrollable view, with cross references to follow and a way
 * back. Show picks the topic, or builds an explanation in fallback_, so topic_ can be drawn in
 * either case. Keys, clicks and scroll bar broadcasts arrive in HandleEvent and change the topic,
 * the selection or the offset delta_; Update then brings the bars and the screen in line with
 * them. HelpWindow supplies the frame and the bars and ends the modal loop.
 */
#include "ui/dialogs/help_window.h"

#include <algorithm>

#include "ui/screen/palette.h"

namespace ui {
namespace {

constexpr std::array<uint8_t, kHelpPaletteSize> kHelpWindowPalette{64, 65, 66, 67, 68, 69, 70, 71};
// Normal text, cross reference, selected cross reference: window entries.
constexpr std::array<uint8_t, 3> kHelpViewerPalette{6, 7, 8};

}  // namespace

// Monochrome leaves the switch for the return at the end, which also serves a value outside the
// enumeration.
std::array<uint8_t, kHelpPaletteSize> HelpColors(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Color:
      return {0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E};
    case ScreenKind::BlackWhite:
      return {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
    case ScreenKind::Monochrome:
      break;
  }
  return {0x07, 0x0F, 0x07, 0x70, 0x70, 0x07, 0x0F, 0x70};
}

// --- HelpViewer ---------------------------------------------------------------

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                       std::unique_ptr<HelpFile> file, uint16_t context)
    : View(bounds), file_(std::move(file)), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar) {
  // Parsing an empty text gives a HelpFile that is not Ok(), so Show puts up an explanation and
  // file_ can be used without a null test.
  if (!file_) file_ = std::make_unique<HelpFile>(HelpFile::FromText({}));
  options |= kOfSelectable;
  growMode = kGfGrowHiX | kGfGrowHiY;
  Show(context);
}

// Resets the selection and the offset but leaves history_ alone: SwitchToTopic and GoBack manage
// it around this call.
void HelpViewer::Show(uint16_t context) {
  number_ = context;
  topic_ = file_->Ok() ? file_->Topic(context) : nullptr;
  if (!topic_) {
    fallback_ = HelpTopic{};
    fallback_.numbers = {context};
    if (!file_->Ok()) {
      fallback_.lines = {"", "  The help file cannot be used:", "  " + file_->Error() + "."};
    } else {
      fallback_.lines = {"", "  There is no help for this item",
                         "  (topic " + std::to_string(context) + ")."};
    }
    topic_ = &fallback_;
  }
  selected_ = topic_->refs.empty() ? -1 : 0;
  delta_ = {0, 0};
  Update();
}

// The number is remembered even when an explanation was shown for it; going back then shows that
// explanation again.
void HelpViewer::SwitchToTopic(uint16_t context) {
  history_.push_back(number_);
  Show(context);
}

bool HelpViewer::GoBack() {
  if (history_.empty()) return false;
  uint16_t previous = history_.back();
  history_.pop_back();
  Show(previous);
  return true;
}

void HelpViewer::SelectRef(int index) {
  if (topic_->refs.empty()) return;
  int n = static_cast<int>(topic_->refs.size());
  // The second modulo brings negative indexes into range: with 3 references, -1 gives 2 and 3
  // gives 0.
  selected_ = ((index % n) + n) % n;
  MakeSelectedVisible();
  Update();
}

void HelpViewer::MakeSelectedVisible() {
  if (selected_ < 0) return;
  const HelpCrossRef& r = topic_->refs[static_cast<size_t>(selected_)];
  Point d = delta_;
  if (r.line < d.y) d.y = r.line;
  if (r.line >= d.y + Size().y) d.y = r.line - Size().y + 1;
  if (r.column < d.x) d.x = r.column;
  if (r.column + r.length > d.x + Size().x) d.x = r.column + r.length - Size().x;
  delta_ = d;
}

// Takes offsets out of range and clamps them, so callers need not know the size of the topic. A
// topic smaller than the view stays at 0.
void HelpViewer::ScrollTo(Point delta) {
  int maxY = std::max(0, static_cast<int>(topic_->lines.size()) - Size().y);
  int maxX = std::max(0, topic_->Width() - Size().x);
  delta.x = std::clamp(delta.x, 0, maxX);
  delta.y = std::clamp(delta.y, 0, maxY);
  if (delta == delta_) return;
  delta_ = delta;
  Update();
}

// While updating_ is set, HandleEvent ignores changes of the bars. Otherwise a broadcast from the
// vertical bar would read the horizontal one before it is set and put its old value into delta_.
void HelpViewer::Update() {
  if (updating_) return;
  updating_ = true;
  int lines = static_cast<int>(topic_->lines.size());
  if (vScrollBar_)
    vScrollBar_->SetParams(delta_.y, 0, std::max(0, lines - Size().y), std::max(1, Size().y - 1),
                           1);
  if (hScrollBar_)
    hScrollBar_->SetParams(delta_.x, 0, std::max(0, topic_->Width() - Size().x),
                           std::max(1, Size().x / 2), 1);
  DrawView();
  updating_ = false;
}

// The ranges and page steps of the bars depend on Size(), so they are set again after the base
// class has taken the new bounds.
void HelpViewer::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  Update();
}

Palette HelpViewer::GetPalette() const {
  // These are entries of the window's palette, which leads on to the application's: colour 1 is
  // window entry 6, and that is application entry 69.
  return kHelpViewerPalette;
}

void HelpViewer::Draw() {
  uint8_t normal = MapColor(1);
  uint8_t ref = MapColor(2);
  uint8_t selected = MapColor(3);
  for (int y = 0; y < Size().y; ++y) {
    DrawBuffer b;
    b.MoveChar(0, ' ', normal, Size().x);
    int line = delta_.y + y;
    if (line >= 0 && line < static_cast<int>(topic_->lines.size())) {
      const std::string& text = topic_->lines[static_cast<size_t>(line)];
      // A line that ends left of the offset is skipped; substr would throw for a start past its
      // end.
      if (delta_.x < static_cast<int>(text.size()))
        b.MoveStr(0, std::string_view(text).substr(static_cast<size_t>(delta_.x)), normal);
      for (size_t i = 0; i < topic_->refs.size(); ++i) {
        const HelpCrossRef& r = topic_->refs[i];
        if (r.line != line) continue;
        // References are painted as attributes over text already in the buffer, cell by cell,
        // because scrolling may cut off either end.
        uint8_t attr = static_cast<int>(i) == selected_ ? selected : ref;
        for (int c = r.column; c < r.column + r.length; ++c)
          if (c - delta_.x >= 0 && c - delta_.x < Size().x) b.PutAttribute(c - delta_.x, attr);
      }
    }
    WriteLine(0, y, Size().x, 1, b);
  }
}

// Works in topic coordinates, so the offset is added first. The end column is exclusive: column 4
// with length 6 covers 4 to 9.
int HelpViewer::RefAt(Point local) const {
  int line = delta_.y + local.y;
  int col = delta_.x + local.x;
  for (size_t i = 0; i < topic_->refs.size(); ++i) {
    const HelpCrossRef& r = topic_->refs[i];
    if (r.line == line && col >= r.column && col < r.column + r.length) return static_cast<int>(i);
  }
  return -1;
}

void HelpViewer::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  switch (ev.what) {
    case kEvKeyDown: {
      const KeyEvent& k = ev.key;
      // One row less than the view keeps a line of the old page in sight.
      int page = std::max(1, Size().y - 1);
      bool handled = true;
      if (k.Is(Key::Tab)) {
        SelectRef(selected_ + 1);
      } else if (k.Is(Key::Tab, kShift)) {
        SelectRef(selected_ - 1);
      } else if (k.Is(Key::Enter)) {
        // The target is passed by value, as Show replaces the topic the reference belongs to.
        // Without a reference Enter does nothing but is still used up, like Backspace with an
        // empty history.
        if (selected_ >= 0) SwitchToTopic(topic_->refs[static_cast<size_t>(selected_)].target);
      } else if (k.Is(Key::Backspace) || k.Is(Key::F1, kAlt)) {
        GoBack();
      } else if (k.Is(Key::Up)) {
        ScrollTo({delta_.x, delta_.y - 1});
      } else if (k.Is(Key::Down)) {
        ScrollTo({delta_.x, delta_.y + 1});
      } else if (k.Is(Key::Left)) {
        ScrollTo({delta_.x - 1, delta_.y});
      } else if (k.Is(Key::Right)) {
        ScrollTo({delta_.x + 1, delta_.y});
      } else if (k.Is(Key::PageUp)) {
        ScrollTo({delta_.x, delta_.y - page});
      } else if (k.Is(Key::PageDown)) {
        ScrollTo({delta_.x, delta_.y + page});
      } else if (k.Is(Key::Home) || k.Is(Key::Home, kCtrl) || k.Is(Key::PageUp, kCtrl)) {
        ScrollTo({0, 0});
      } else if (k.Is(Key::End) || k.Is(Key::End, kCtrl) || k.Is(Key::PageDown, kCtrl)) {
        // The line count lies past the largest offset; ScrollTo clamps it to the last full page.
        ScrollTo({0, static_cast<int>(topic_->lines.size())});
      } else {
        // Other keys stay uncleared, which lets Esc reach the test in HelpWindow::HandleEvent.
        handled = false;
      }
      if (handled) ClearEvent(ev);
      break;
    }
    case kEvMouseDown: {
      int ref = RefAt(MakeLocal(ev.mouse.where));
      if (ref >= 0) SwitchToTopic(topic_->refs[static_cast<size_t>(ref)].target);
      ClearEvent(ev);
      break;
    }
    case kEvBroadcast:
      // The sender is told by infoPtr. It is tested for null first, because a viewer without a bar
      // holds a null pointer that would match it.
      if (ev.message.command == CmdScrollBarChanged && !updating_ && ev.message.infoPtr &&
          (ev.message.infoPtr == hScrollBar_ || ev.message.infoPtr == vScrollBar_))
        ScrollTo({hScrollBar_ ? hScrollBar_->Value() : delta_.x,
                  vScrollBar_ ? vScrollBar_->Value() : delta_.y});
      break;
    default:
      break;
  }
}

// --- HelpWindow ---------------------------------------------------------------

HelpWindow::HelpWindow(std::unique_ptr<HelpFile> file, uint16_t context)
    : Window(Rect(0, 0, kWidth, kHeight), "Help", kWnNoNumber) {
  options |= kOfCentered;
  // The bars must exist before the viewer, whose constructor already sets their ranges through
  // Show.
  ScrollBar* h = StandardScrollBar(kSbHorizontal);
  h->growMode = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
  ScrollBar* v = StandardScrollBar(kSbVertical);
  v->growMode = kGfGrowLoX | kGfGrowHiX | kGfGrowHiY;
  viewer_ = Insert(
      std::make_unique<HelpViewer>(GetExtent().Grown(-1, -1), h, v, std::move(file), context));
}

Palette HelpWindow::GetPalette() const {
  return kHelpWindowPalette;
}

void HelpWindow::HandleEvent(Event& ev) {
  Window::HandleEvent(ev);
  bool close = (ev.what == kEvKeyDown && ev.key.Is(Key::Esc)) ||
               (ev.what == kEvCommand &&
                (ev.message.command == CmdClose || ev.message.command == CmdCancel));
  // Outside a modal loop there is nothing to end, so the event is left as it is.
  if (close && GetState(kSfModal)) {
    EndModal(CmdClose);
    ClearEvent(ev);
  }
}

}  // namespace ui
