// Views and groups without a running loop: colours through nested tables,
// clipped drawing, focus order, event phases and data records.
#include <gtest/gtest.h>

#include <array>

#include "ui/sample_app.h"
#include "ui/screen/headless_backend.h"

namespace ui::test {
namespace {

// An application on a non-blocking headless backend, driven by direct calls.
struct Direct {
  explicit Direct(ScreenKind kind = ScreenKind::Color) {
    auto b = std::make_unique<HeadlessBackend>(Point{80, 25}, kind);
    // Taken before the backend is moved into the application, since b is empty afterwards. The
    // tests use this pointer to read the cursor and the changed-cell counters.
    device = b.get();
    device->NonBlocking(true);
    app = std::make_unique<SampleApp>(std::move(b));
  }
  // Not owned: ownership goes to the SampleApp constructor, so use it only while app is alive.
  HeadlessBackend* device;
  std::unique_ptr<SampleApp> app;
};

// Palette entries count from 1 while the table is indexed from 0, so entry 59 is read at index 58.
// n must be at least 1: 0 would turn into a huge index in the cast.
uint8_t AppColor(int n, ScreenKind kind = ScreenKind::Color) {
  return StandardAppPalette(kind)[static_cast<size_t>(n - 1)];
}

// A view with a table of its own.
class Tinted : public View {
 public:
  // The tests pass static constexpr tables, so the entries outlive any view that refers to them.
  Tinted(const Rect& r, Palette p) : View(r), palette_(p) {}
  Palette GetPalette() const override { return palette_; }

 private:
  Palette palette_;
};

// A window with the 32-entry table of a log-style window (blue frame range
// first, dialog range after).
class MixedWindow : public Window {
 public:
  MixedWindow() : Window({0, 0, 40, 12}, "Mixed", 0) {}
  Palette GetPalette() const override { return kMixed; }
  // Read by position, counting from 1: entry 10 holds 41 and entry 19 holds 57. Reordering or
  // inserting values shifts the later entries and breaks the two mixed window cases below.
  static constexpr std::array<uint8_t, 32> kMixed{8,  9,  10, 11, 12, 9,  8,  9,  9,  41, 42,
                                                  43, 44, 45, 46, 47, 48, 49, 57, 58, 52, 53,
                                                  54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
};

// Each view's number is looked up in its owners' tables, from the inside out, until it names an
// application entry. The desktop passes numbers through unchanged, so what a window's table yields
// is already the application entry: 19 in the mixed window gives 57.
TEST(ColorTest, NumbersMapUpTheOwnerChainToTheApplicationTable) {
  Direct d;
  Desktop& desk = *d.app->GetDesktop();
  auto* dialog = desk.Insert(std::make_unique<TestDialog>(Rect(0, 0, 40, 12), "D"));
  auto* blue = desk.Insert(std::make_unique<Window>(Rect(0, 0, 40, 12), "B", 0));
  auto* mixed = desk.Insert(std::make_unique<MixedWindow>());
  struct Case {
    const char* what;
    const View* view;
    uint8_t color;
    // Expected entry in the application table, counted from 1. It is not an attribute: AppColor
    // turns it into one for the comparison.
    int appEntry;
  };
  auto* inDialog = dialog->Insert(std::make_unique<View>(Rect(1, 1, 5, 2)));
  auto* inBlue = blue->Insert(std::make_unique<View>(Rect(1, 1, 5, 2)));
  auto* inMixed = mixed->Insert(std::make_unique<View>(Rect(1, 1, 5, 2)));
  // A control-like view with its own table inside the dialog: its entry 2
  // names dialog entry 28, which names application entry 59.
  static constexpr std::array<uint8_t, 3> kControl{26, 28, 27};
  auto* control = dialog->Insert(std::make_unique<Tinted>(Rect(1, 2, 5, 3), kControl));
  // Dialog numbers land 31 higher (1 to 32, 28 to 59) and blue window numbers 7 higher (6 to 13).
  // The nested control takes two steps: its entry 2 is 28, which the dialog maps to 59.
  const Case cases[] = {
      {"dialog colour 28", inDialog, 28, 59},
      {"dialog colour 1", inDialog, 1, 32},
      {"blue window colour 6", inBlue, 6, 13},
      {"mixed window entry 19", inMixed, 19, 57},
      {"mixed window entry 10", inMixed, 10, 41},
      {"nested control entry 2", control, 2, 59},
      {"desktop background", desk.GetBackground(), 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.view->MapColor(c.color), AppColor(c.appEntry)) << c.what;
}

TEST(ColorTest, NumbersOutsideATableShowTheErrorColour) {
  Direct d;
  auto* w = d.app->GetDesktop()->Insert(std::make_unique<Window>(Rect(0, 0, 40, 12), "B", 0));
  auto* v = w->Insert(std::make_unique<View>(Rect(1, 1, 5, 2)));
  // 9 is past the end of the plain window's table and 0 lies below it, as entries start at 1. 8 is
  // inside the table but still yields the error attribute.
  EXPECT_EQ(v->MapColor(9), kErrorAttribute);
  EXPECT_EQ(v->MapColor(0), kErrorAttribute);
  EXPECT_EQ(v->MapColor(8), kErrorAttribute) << "reserved entry";
}

TEST(ColorTest, ScreenKindChoosesTheApplicationTable) {
  // The kind is handed only to the backend, so the application has to pick its table from there.
  // All three tables have the same size, which keeps an entry number valid on every kind of
  // screen.
  for (ScreenKind kind : {ScreenKind::Color, ScreenKind::BlackWhite, ScreenKind::Monochrome}) {
    Direct d(kind);
    EXPECT_EQ(d.app->GetDesktop()->GetBackground()->MapColor(1), AppColor(1, kind));
    EXPECT_EQ(StandardAppPalette(kind).size(), static_cast<size_t>(kAppPaletteSize));
  }
}

// An application table extended the way applications append their own colours.
class ExtendedApp : public SampleApp {
 public:
  using SampleApp::SampleApp;
  Palette AppPalette() const override { return table_; }
  // A separate step after construction, because table_ is initialised only once the SampleApp base
  // constructor has finished. Until this runs, every entry is 0.
  ExtendedApp& Fill() {
    Palette std = StandardAppPalette(ScreenKind::Color);
    std::copy(std.begin(), std.end(), table_.begin());
    // Index 63 is entry 64 and gets 0x40; index 70 is entry 71 and gets 0x47. This runs after the
    // copy, so these eight values stand whatever the standard table holds.
    for (int i = 63; i < 71; ++i)
      table_[static_cast<size_t>(i)] = static_cast<uint8_t>(0x40 + i - 63);
    return *this;
  }
  std::array<uint8_t, 71> table_{};
};

TEST(ColorTest, ApplicationMayAppendEntries) {
  auto b = std::make_unique<HeadlessBackend>();
  b->NonBlocking(true);
  ExtendedApp app(std::move(b));
  app.Fill();
  // Names the first and the last appended entry, so a table cut off at either end would show up
  // here.
  static constexpr std::array<uint8_t, 2> kHelpViewer{64, 71};
  auto* v = app.GetDesktop()->Insert(std::make_unique<Tinted>(Rect(0, 0, 4, 1), kHelpViewer));
  EXPECT_EQ(v->MapColor(1), 0x40);
  EXPECT_EQ(v->MapColor(2), 0x47);
}

TEST(DrawTest, WritesAreClippedToOwnerAndFrontViews) {
  Direct d;
  Desktop& desk = *d.app->GetDesktop();
  auto* back = desk.Insert(std::make_unique<Window>(Rect(0, 0, 30, 10), "Back", 0));
  auto* front = desk.Insert(std::make_unique<Window>(Rect(10, 2, 40, 12), "Front", 0));
  // Right and bottom edges are exclusive: the view covers columns 1 to 28 on a single row, leaving
  // columns 0 and 29 to the window frame.
  auto* text = back->Insert(std::make_unique<View>(Rect(1, 3, 29, 4)));
  d.app->Flush();
  // A reference to the live buffer. The checks below follow each write without a Flush, so they
  // rely on writes reaching this buffer at once.
  const ScreenBuffer& scr = d.app->GetScreen();
  // Desktop row 3 = screen row 4. The back window's text row runs under the
  // front window from column 10.
  text->WriteStr(0, 0, std::string(60, 'x'), 1);
  EXPECT_EQ(scr.At(1, 4).ch, 'x');
  EXPECT_EQ(scr.At(9, 4).ch, 'x');
  EXPECT_NE(scr.At(10, 4).ch, 'x') << "covered by the front window";
  EXPECT_NE(scr.At(29, 4).ch, 'x') << "clipped to the view's own width";
  front->Hide();
  // A different letter, so that cells left over from the first write cannot satisfy the checks.
  text->WriteStr(0, 0, std::string(60, 'y'), 1);
  EXPECT_EQ(scr.At(10, 4).ch, 'y');
  EXPECT_EQ(scr.At(28, 4).ch, 'y');
  EXPECT_NE(scr.At(29, 4).ch, 'y') << "the frame column is outside the view";
  // Negative positions and rows outside write nothing and do not fault.
  text->WriteStr(-5, 0, "abcdef", 1);
  // Starting at -5, the letters a to e fall left of the view, and f lands on view column 0, which
  // is screen column 1.
  EXPECT_EQ(scr.At(1, 4).ch, 'f');
  text->WriteStr(0, 7, "abc", 1);
  text->WriteChar(0, -1, 'z', 1, 3);
}

TEST(DrawTest, PresentSendsOnlyChangedCells) {
  Direct d;
  // Sends the initial screen first, so that the counts below cover only the window.
  d.app->Flush();
  d.device->ResetCounters();
  auto* w = d.app->GetDesktop()->Insert(std::make_unique<Window>(Rect(0, 0, 10, 5), "W", 0));
  d.app->Flush();
  EXPECT_LE(d.device->LastChangedCells(), 10 * 5);
  EXPECT_GT(d.device->LastChangedCells(), 0);
  d.app->Flush();
  EXPECT_EQ(d.device->LastChangedCells(), 0);
  w->MoveTo(1, 0);
  d.app->Flush();
  // The old and new places together span columns 0 to 10, which is 55 cells, so the limit of 110
  // leaves room to spare.
  EXPECT_LE(d.device->LastChangedCells(), 2 * 11 * 5) << "only the old and new place change";
}

TEST(DrawTest, CursorShowsAtTheFocusedViewUnlessCovered) {
  Direct d;
  Desktop& desk = *d.app->GetDesktop();
  auto* w = desk.Insert(std::make_unique<Window>(Rect(0, 0, 30, 10), "W", 0));
  auto* field = w->Insert(std::make_unique<TestField<8>>(Rect(2, 2, 12, 3)));
  field->SetCursor(3, 0);
  field->ShowCursor();
  d.app->Flush();
  EXPECT_EQ(d.device->Cursor(), CursorShape::Underline);
  // Column: field at 2 plus cursor at 3 gives 5. Row: field at 2, plus 1 because the desktop
  // starts on screen row 1, gives 3.
  EXPECT_EQ(d.device->CursorPos(), (Point{5, 3}));
  field->BlockCursor();
  d.app->Flush();
  EXPECT_EQ(d.device->Cursor(), CursorShape::Block);
  // A window in front that covers the cell hides the cursor; selecting it
  // moves the focus anyway, so put it in front without selecting.
  auto cover = std::make_unique<View>(Rect(4, 2, 8, 4));
  // The cover spans desktop columns 4 to 7 and rows 2 to 3, which includes the cursor cell at
  // column 5, row 2.
  desk.Insert(std::move(cover));
  d.app->Flush();
  EXPECT_EQ(d.device->Cursor(), CursorShape::Hidden);
}

// Records every event it sees, in order, into a shared log.
class Recorder : public View {
 public:
  Recorder(const Rect& r, char tag, std::string* log, uint16_t opts)
      : View(r), tag_(tag), log_(log) {
    options |= opts;
  }
  void HandleEvent(Event& ev) override {
    View::HandleEvent(ev);
    // The event is deliberately not cleared: a cleared event would no longer be a key press for
    // the recorders that come after this one.
    if (ev.what == kEvKeyDown) *log_ += tag_;
  }

 private:
  char tag_;
  std::string* log_;
};

TEST(GroupTest, KeysGoPreProcessThenFocusedThenPostProcess) {
  std::string log;
  Group g({0, 0, 20, 5});
  // The group has no owner to give it the focus, so the test sets these states itself.
  g.SetState(kSfFocused | kSfSelected, true);
  g.Insert(std::make_unique<Recorder>(Rect(0, 0, 1, 1), 'P', &log, kOfPostProcess));
  g.Insert(std::make_unique<Recorder>(Rect(0, 1, 1, 2), 'F', &log, kOfSelectable));
  g.Insert(std::make_unique<Recorder>(Rect(0, 2, 1, 3), 'E', &log, kOfPreProcess));
  Event ev = Event::Key(K("a"));
  g.HandleEvent(ev);
  // The insertion order was P, F, E, so this result can only come from the phases.
  EXPECT_EQ(log, "EFP");
}

TEST(GroupTest, TabOrderIsInsertionOrderAndSkipsUnselectable) {
  Window w({0, 0, 30, 10}, "W", 0);
  auto* a = w.Insert(std::make_unique<TestField<4>>(Rect(1, 1, 9, 2)));
  w.Insert(std::make_unique<View>(Rect(1, 2, 9, 3)));  // a label-like view: not selectable
  auto* b = w.Insert(std::make_unique<TestField<4>>(Rect(1, 3, 9, 4)));
  auto* c = w.Insert(std::make_unique<TestField<4>>(Rect(1, 4, 9, 5)));
  auto* hidden = w.Insert(std::make_unique<TestField<4>>(Rect(1, 5, 9, 6)));
  hidden->Hide();
  // Fixes the starting point at the first field, from which the expected sequence is counted.
  w.SelectNext(true);
  EXPECT_EQ(w.Current(), a);
  Event tab = Event::Key(K("Tab"));
  Event backTab = Event::Key(K("Shift+Tab"));
  std::vector<View*> seen;
  for (int i = 0; i < 4; ++i) {
    // HandleEvent takes the event by reference and may clear it, so each round sends a fresh copy.
    Event e = tab;
    w.HandleEvent(e);
    seen.push_back(w.Current());
  }
  // Four presses over three reachable fields also show the wrap from c back to a.
  EXPECT_EQ(seen, (std::vector<View*>{b, c, a, b}));
  Event e = backTab;
  w.HandleEvent(e);
  EXPECT_EQ(w.Current(), a);
  EXPECT_TRUE(a->GetState(kSfSelected));
  EXPECT_FALSE(b->GetState(kSfSelected));
}

TEST(GroupTest, DataRecordIsChildrenDataInInsertionOrder) {
  struct Record {
    PString<4> first;
    PString<6> second;
    PString<2> third;
  };
  // Each PString<N> takes N + 1 bytes. The assertion rules out padding, which would put the fields
  // out of step with the children's data, laid end to end.
  static_assert(sizeof(Record) == 5 + 7 + 3);
  Window w({0, 0, 30, 10}, "W", 0);
  auto* a = w.Insert(std::make_unique<TestField<4>>(Rect(1, 1, 9, 2)));
  w.Insert(std::make_unique<View>(Rect(1, 2, 9, 3)));  // carries no data
  auto* b = w.Insert(std::make_unique<TestField<6>>(Rect(1, 3, 9, 4)));
  auto* c = w.Insert(std::make_unique<TestField<2>>(Rect(1, 4, 9, 5)));
  EXPECT_EQ(w.DataSize(), sizeof(Record));
  Record in{};
  in.first = "Ale";
  in.second = "Porter!!";  // cut to 6
  in.third = "IP";
  w.SetData(&in);
  EXPECT_EQ(a->value.Str(), "Ale");
  EXPECT_EQ(b->value.Str(), "Porter");
  EXPECT_EQ(c->value.Str(), "IP");
  // Changes the view only. Reading into a separate record then shows that GetData collects from
  // the children and does not echo what SetData was given.
  c->value = "X";
  Record out{};
  w.GetData(&out);
  EXPECT_EQ(out.first.Str(), "Ale");
  EXPECT_EQ(out.third.Str(), "X");
}

TEST(CommandSetTest, OnlyCommandsUpTo255CanBeDisabled) {
  CommandSet s{1, 200, 255};
  EXPECT_TRUE(s.Has(200));
  EXPECT_FALSE(s.Has(201));
  s.Disable(200);
  EXPECT_FALSE(s.Has(200));
  s.Disable(523);
  // 523 was never put in the set, so this holds through the range rule alone.
  EXPECT_TRUE(s.Has(523)) << "commands above 255 are always enabled";
  CommandSet t = CommandSet::All();
  t -= CommandSet{20, 21};
  EXPECT_FALSE(t.Has(21));
  EXPECT_TRUE(t.Has(22));
}

TEST(CommandSetTest, ChangeIsBroadcastOnceByTheIdleStep) {
  Direct d;
  int heard = 0;
  class Listener : public View {
   public:
    // A local class cannot use the enclosing function's local variables, so the counter comes in
    // by pointer.
    Listener(int* n) : View({0, 0, 1, 1}), n_(n) {}
    void HandleEvent(Event& ev) override {
      if (ev.what == kEvBroadcast && ev.message.command == CmdCommandSetChanged) ++*n_;
    }
    int* n_;
  };
  d.app->GetDesktop()->Insert(std::make_unique<Listener>(&heard));
  // Lets any change still pending from startup go out first; the counter is then reset so that
  // only the changes below count.
  d.app->Idle();
  heard = 0;
  d.app->DisableCommand(150);
  d.app->DisableCommand(151);
  d.app->EnableCommand(300);  // always enabled: no change
  d.app->Idle();
  d.app->Idle();
  // Two disabled commands share one broadcast, and the second Idle has nothing new to announce.
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace ui::test
