// Drawing and colours of a view: every write is clipped to the parts of the
// view that show on the screen.
#include <algorithm>
#include <array>

#include "ui/core/group.h"
#include "ui/core/view.h"

namespace ui {
namespace {

// Spans [from, to) of one screen row still to be written; a view covers at
// most a handful of them, so a small fixed array keeps writes allocation-free.
struct Spans {
  static constexpr int kMax = 64;
  std::array<std::pair<int, int>, kMax> s;
  int n = 0;

  void Cut(int from, int to) {
    Spans out;
    for (int i = 0; i < n; ++i) {
      auto [a, b] = s[static_cast<size_t>(i)];
      if (to <= a || from >= b) {
        out.Add(a, b);
        continue;
      }
      if (a < from) out.Add(a, from);
      if (to < b) out.Add(to, b);
    }
    *this = out;
  }
  void Add(int a, int b) {
    if (a < b && n < kMax) s[static_cast<size_t>(n++)] = {a, b};
  }
  void Clip(int lo, int hi) {
    int k = 0;
    for (int i = 0; i < n; ++i) {
      auto [a, b] = s[static_cast<size_t>(i)];
      a = std::max(a, lo);
      b = std::min(b, hi);
      if (a < b) s[static_cast<size_t>(k++)] = {a, b};
    }
    n = k;
  }
  void Shift(int dx) {
    for (int i = 0; i < n; ++i) {
      s[static_cast<size_t>(i)].first += dx;
      s[static_cast<size_t>(i)].second += dx;
    }
  }
};

}  // namespace

// --- Drawing -----------------------------------------------------------------

void View::Draw() {
  DrawBuffer b;
  b.MoveChar(0, ' ', MapColor(1), size_.x);
  WriteLine(0, 0, size_.x, size_.y, b);
}

void View::DrawView() {
  if (Exposed()) Draw();
}

bool View::Exposed() const {
  if (size_.x <= 0 || size_.y <= 0) return false;
  const View* v = this;
  for (; v->owner_; v = v->owner_)
    if (!v->GetState(kSfVisible)) return false;
  if (!v->GetState(kSfVisible)) return false;
  const Group* root = v->AsGroup();
  return root && root->screen_;
}

void View::WriteRow(int x, int y, int w, const Cell* cells) {
  if (w <= 0 || y < 0 || y >= size_.y) return;
  // Redraws clipped to a small area touch most rows of a view for nothing:
  // reject those before looking for views in front.
  {
    Point g{x, y};
    const View* top = this;
    for (; top->owner_; top = top->owner_) g = g + top->origin_;
    g = g + top->origin_;
    const Group* rootGroup = top->AsGroup();
    if (!rootGroup || !rootGroup->screen_) return;
    if (rootGroup->hasClip_) {
      const Rect& c = rootGroup->clip_;
      if (g.y < c.a.y || g.y >= c.b.y || g.x >= c.b.x || g.x + w <= c.a.x) return;
    }
  }
  Spans spans;
  spans.Add(x, x + w);
  spans.Clip(0, size_.x);
  int row = y;
  const View* v = this;
  while (spans.n > 0) {
    if (!v->GetState(kSfVisible)) return;
    spans.Clip(0, v->size_.x);
    if (row < 0 || row >= v->size_.y) return;
    Group* g = v->owner_;
    if (!g) break;
    spans.Shift(v->origin_.x);
    row += v->origin_.y;
    // Views in front of `v` (later in the owner's list) hide what is under them.
    const auto& order = g->order_;
    auto it = std::find(order.begin(), order.end(), v);
    if (it != order.end()) {
      for (++it; it != order.end() && spans.n > 0; ++it) {
        const View* front = *it;
        if (!front->GetState(kSfVisible)) continue;
        if (row < front->origin_.y || row >= front->origin_.y + front->size_.y) continue;
        spans.Cut(front->origin_.x, front->origin_.x + front->size_.x);
      }
    }
    v = g;
  }
  if (spans.n == 0) return;
  const Group* root = v->AsGroup();
  if (!root || !root->screen_) return;
  ScreenBuffer& screen = *root->screen_;
  // `v` is the root: its origin is the screen's origin.
  spans.Shift(v->origin_.x);
  row += v->origin_.y;
  if (row < 0 || row >= screen.Height()) return;
  int lo = 0, hi = screen.Width();
  if (root->hasClip_) {
    if (row < root->clip_.a.y || row >= root->clip_.b.y) return;
    lo = std::max(lo, root->clip_.a.x);
    hi = std::min(hi, root->clip_.b.x);
  }
  spans.Clip(lo, hi);
  // Screen column sx shows cells[sx - screenX].
  int screenX = MakeGlobal({x, 0}).x;
  for (int i = 0; i < spans.n; ++i) {
    auto [a, b] = spans.s[static_cast<size_t>(i)];
    for (int sx = a; sx < b; ++sx) screen.At(sx, row) = cells[sx - screenX];
  }
}

void View::WriteBuf(int x, int y, int w, int h, const Cell* cells) {
  for (int r = 0; r < h; ++r) WriteRow(x, y + r, w, cells + static_cast<size_t>(r) * w);
}

void View::WriteLine(int x, int y, int w, int h, const DrawBuffer& buf) {
  w = std::min(w, DrawBuffer::kMaxWidth);
  for (int r = 0; r < h; ++r) WriteRow(x, y + r, w, buf.Data());
}

void View::WriteChar(int x, int y, uint8_t ch, uint8_t color, int count) {
  DrawBuffer b;
  b.MoveChar(0, ch, MapColor(color), count);
  WriteRow(x, y, std::min(count, DrawBuffer::kMaxWidth), b.Data());
}

void View::WriteStr(int x, int y, std::string_view text, uint8_t color) {
  DrawBuffer b;
  int n = b.MoveStr(0, text, MapColor(color));
  WriteRow(x, y, n, b.Data());
}

// --- Colours -------------------------------------------------------------------

Palette View::GetPalette() const {
  return {};
}

uint8_t View::MapColor(uint8_t color) const {
  int c = color;
  for (const View* v = this; v; v = v->owner_) {
    Palette p = v->GetPalette();
    if (p.empty()) continue;
    if (c < 1 || c > static_cast<int>(p.size())) return kErrorAttribute;
    c = p[static_cast<size_t>(c - 1)];
    if (c == 0) return kErrorAttribute;
  }
  return static_cast<uint8_t>(c);
}

uint16_t View::GetColor(uint16_t colors) const {
  uint16_t lo = MapColor(static_cast<uint8_t>(colors & 0xFF));
  uint16_t hi = (colors >> 8) ? MapColor(static_cast<uint8_t>(colors >> 8)) : 0;
  return static_cast<uint16_t>(hi << 8 | lo);
}

}  // namespace ui
