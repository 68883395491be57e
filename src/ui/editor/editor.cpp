#include "ui/editor/editor.h"

#include <algorithm>
#include <array>

#include "ui/editor/editor_wrap.h"

namespace ui {
namespace {

// Normal text, selected text: the window's scroller entries.
constexpr std::array<uint8_t, 2> kEditorPalette{kWcScrollerNormal, kWcScrollerSelected};

}  // namespace

// The model as the editor sees it: its storage requests and refusals go to
// the editor's virtual hooks, so that editors derived from Editor decide.
class Editor::Store : public EditorModel {
 public:
  // Runs while the editor's later members, services_ among them, are not yet initialised, so it
  // may only keep the reference and must not use the owner.
  Store(Editor& owner, size_t ceiling) : EditorModel(ceiling), owner_(owner) {}
  bool SetBufSize(size_t newLength) override {
    // The flag is set before InitBuffer runs, so a hook that itself asks for room does not start a
    // second initialisation. ReleaseBuffer clears it, and the next request then initialises again.
    if (!owner_.bufferReady_) {
      owner_.bufferReady_ = true;
      owner_.InitBuffer();
    }
    return owner_.SetBufSize(newLength);
  }
  void OutOfRoom(size_t newLength) override {
    // Past the ceiling is the editor's own limit, which the brewer is told
    // by its size; any other refusal is a lack of memory.
    if (newLength <= Ceiling()) {
      owner_.services_.Ask(kEdOutOfMemory);
      return;
    }
    EditorMessageArgs args;
    args.length = newLength;
    args.limit = Ceiling();
    owner_.services_.Ask(kEdTextTooLarge, args);
  }

 private:
  Editor& owner_;
};

Editor::Editor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
               EditorIndicator* indicator, EditorServices& services, size_t ceiling)
    : View(bounds),
      model_(std::make_unique<Store>(*this, ceiling)),
      services_(services),
      hScrollBar_(hScrollBar),
      vScrollBar_(vScrollBar),
      indicator_(indicator),
      wrap_(services.wordWrap) {
  growMode = kGfGrowHiX | kGfGrowHiY;
  options |= kOfSelectable;
  eventMask = kEvMouseDown | kEvKeyDown | kEvCommand | kEvBroadcast;
  ShowCursor();
  Update();
}

Editor::~Editor() {
  // Other editors reach the clipboard through this pointer in UpdateCommands, so it must not
  // outlast the editor it names.
  if (services_.clipboard == this) services_.clipboard = nullptr;
  ReleaseBuffer();
}

// --- Buffer hooks -----------------------------------------------------------

void Editor::DoneBuffer() {
  model_->ReleaseStore();
}

// The qualified call matters: a plain SetBufSize on the model would land in Store, which calls
// back here, and the two would recurse without end.
bool Editor::SetBufSize(size_t newLength) {
  // The model's own rule (the ceiling), not the forwarding override.
  return model_->EditorModel::SetBufSize(newLength);
}

// The flag makes a second call do nothing, so a derived destructor can call this and the base
// destructor can repeat it. An editor that never asked for room skips DoneBuffer.
void Editor::ReleaseBuffer() {
  if (!bufferReady_) return;
  bufferReady_ = false;
  DoneBuffer();
}

// --- Text -------------------------------------------------------------------

bool Editor::LoadText(std::string_view text) {
  bool ok = model_->SetText(text);
  // The offset goes back to the start whether or not the model accepted the text.
  topLine_ = 0;
  leftCol_ = 0;
  Update();
  return ok;
}

bool Editor::InsertText(std::string_view text, bool selectIt) {
  bool ok = model_->InsertText(text, selectIt);
  TrackCursor(false);
  return ok;
}

void Editor::SetModified(bool on) {
  model_->SetModified(on);
  Update();
}

void Editor::SetUndoEnabled(bool on) {
  model_->SetUndoEnabled(on);
  UpdateCommands();
}

// --- View state -------------------------------------------------------------

size_t Editor::LimitTop(size_t line) const {
  // Wrapped, a line may fill many rows: FillView keeps the view full.
  if (wrap_) return std::min(line, model_->LineCount() - 1);
  size_t height = static_cast<size_t>(std::max(1, Size().y));
  size_t lastTop = model_->LineCount() > height ? model_->LineCount() - height : 0;
  return std::min(line, lastTop);
}

void Editor::SetWordWrap(bool on) {
  if (on == wrap_) return;
  wrap_ = on;
  topRow_ = 0;
  leftCol_ = 0;
  TrackCursor(false);
}

void Editor::ScrollTo(int column, size_t line) {
  if (wrap_) {
    line = LimitTop(line);
    if (line == topLine_) return;
    topLine_ = line;
    topRow_ = 0;
    FillView();
    Update();
    return;
  }
  // Lines longer than kMaxLineLength stay reachable once the cursor went there.
  column = std::clamp(column, 0, std::max({0, kMaxLineLength - Size().x, leftCol_}));
  line = LimitTop(line);
  if (column == leftCol_ && line == topLine_) return;
  leftCol_ = column;
  topLine_ = line;
  Update();
}

void Editor::TrackCursor(bool center) {
  if (wrap_) {
    TrackCursorRows(center);
    Update();
    return;
  }
  size_t height = static_cast<size_t>(std::max(1, Size().y));
  int width = std::max(1, Size().x);
  size_t line = model_->CursorLine();
  int col = model_->CursorColumn();
  if (center) {
    // A found text stands in the middle even near the end, where the rows
    // below it stay empty: the top line is never past the cursor's line.
    topLine_ = line > height / 2 ? line - height / 2 : 0;
  } else {
    if (line < topLine_)
      topLine_ = line;
    else if (line >= topLine_ + height)
      topLine_ = line - height + 1;
    // Text that shrank under the view (an undone paste, a cut block) or a
    // view that grew would otherwise leave the rows above the cursor empty.
    topLine_ = LimitTop(topLine_);
  }
  if (col < leftCol_)
    leftCol_ = col;
  else if (col >= leftCol_ + width)
    leftCol_ = col - width + 1;
  Update();
}

Point Editor::CellOf(size_t pos) const {
  // Walks from the cursor: the position asked for is near it (a match just
  // found, the cursor itself).
  size_t line = model_->CursorLine();
  size_t cur = model_->CursorPos();
  if (pos >= cur) {
    for (size_t i = cur; i < pos; ++i)
      if (model_->CharAt(i) == kCr) ++line;
  } else {
    for (size_t i = pos; i < cur; ++i)
      if (model_->CharAt(i) == kCr) --line;
  }
  if (wrap_) {
    const std::vector<size_t> rows = RowsOf(model_->LineStart(pos));
    const size_t row = RowOf(rows, pos);
    const long y = RowsFromTop({line, row}, Size().y);
    return MakeGlobal({RowColumn(*model_, rows[row], pos), static_cast<int>(y)});
  }
  Point local{model_->ColumnOf(pos) - leftCol_,
              static_cast<int>(static_cast<long>(line) - static_cast<long>(topLine_))};
  return MakeGlobal(local);
}

void Editor::Update() {
  if (updating_) return;
  updating_ = true;
  int height = std::max(1, Size().y);
  int width = std::max(1, Size().x);
  if (vScrollBar_) {
    long maxTop = static_cast<long>(model_->LineCount()) - height;
    vScrollBar_->SetParams(static_cast<int>(topLine_), 0, static_cast<int>(std::max(0L, maxTop)),
                           std::max(1, height - 1), 1);
  }
  if (hScrollBar_)
    hScrollBar_->SetParams(leftCol_, 0, wrap_ ? 0 : std::max({0, kMaxLineLength - width, leftCol_}),
                           std::max(1, width / 2), 1);
  if (indicator_)
    indicator_->SetValue(model_->CursorLine(), model_->CursorColumn(), model_->Modified());
  if (wrap_) {
    Point cell = CursorCellOnRows();
    SetCursor(cell.x, cell.y);
  } else {
    SetCursor(
        model_->CursorColumn() - leftCol_,
        static_cast<int>(static_cast<long>(model_->CursorLine()) - static_cast<long>(topLine_)));
  }
  if (model_->overwrite)
    BlockCursor();
  else
    NormalCursor();
  UpdateCommands();
  DrawView();
  updating_ = false;
}

void Editor::UpdateCommands() {
  if (!GetState(kSfFocused)) return;
  auto set = [this](Command c, bool on) {
    if (on)
      EnableCommand(c);
    else
      DisableCommand(c);
  };
  bool sel = model_->HasSelection();
  set(CmdUndo, model_->CanUndo());
  set(CmdRedo, model_->CanRedo());
  bool clip = IsClipboard();
  set(CmdCut, !clip && sel && services_.clipboard != nullptr);
  set(CmdCopy, !clip && sel && services_.clipboard != nullptr);
  set(CmdPaste, !clip && services_.clipboard && services_.clipboard->Model().HasSelection());
  set(CmdClear, sel);
}

void Editor::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if ((flag & kSfFocused) && enable) UpdateCommands();
  // Losing only the focus (to an open menu or a dialog in front) keeps the
  // commands: the menu must offer them. They go when the editor stops being
  // its window's current view or the window stops being the active one.
  if ((flag & (kSfSelected | kSfActive)) && !enable)
    for (Command c : {CmdUndo, CmdRedo, CmdCut, CmdCopy, CmdPaste, CmdClear}) DisableCommand(c);
  if (flag & (kSfActive | kSfFocused | kSfSelected)) DrawView();
}

void Editor::GoToLine(size_t line) {
  model_->MoveCursor(model_->LineStartOf(line), false);
  TrackCursor(true);
}

void Editor::ChangeBounds(const Rect& bounds) {
  // The new size must be in place before TrackCursor measures it; a smaller view may have left the
  // cursor outside.
  View::ChangeBounds(bounds);
  TrackCursor(false);
}

Palette Editor::GetPalette() const {
  return kEditorPalette;
}

bool Editor::Valid(Command command) {
  if (command == CmdValid) return isValid;
  return true;
}

// --- Drawing ------------------------------------------------------------------

void Editor::Draw() {
  if (wrap_) {
    DrawRows();
    return;
  }
  const EditorModel& m = *model_;
  int width = Size().x;
  uint8_t normal = MapColor(1);
  uint8_t selected = MapColor(2);
  size_t selStart = m.SelStart();
  size_t selEnd = m.SelEnd();
  size_t len = m.Length();
  size_t pos = m.LineStartOf(topLine_);
  bool more = topLine_ < m.LineCount();
  for (int y = 0; y < Size().y; ++y) {
    DrawBuffer b;
    b.MoveChar(0, ' ', normal, width);
    if (more) {
      int col = 0;
      size_t i = pos;
      for (; i < len && m.CharAt(i) != kCr && col < leftCol_ + width; ++i) {
        uint8_t ch = m.CharAt(i);
        int next = ch == '\t' ? (col / kTabSize + 1) * kTabSize : col + 1;
        uint8_t attr = (i >= selStart && i < selEnd) ? selected : normal;
        for (int c = col; c < next; ++c)
          if (c >= leftCol_ && c < leftCol_ + width)
            b.MoveChar(c - leftCol_, ch == '\t' ? ' ' : ch, attr, 1);
        col = next;
      }
      // A selected line end shows as one selected cell after the text.
      size_t end = i < len && m.CharAt(i) != kCr ? m.LineEnd(i) : i;
      if (end < len && end >= selStart && end < selEnd && col >= leftCol_ && col < leftCol_ + width)
        b.MoveChar(col - leftCol_, ' ', selected, 1);
      size_t next = m.NextLine(end);
      more = next > pos && !(next == len && end == len);
      pos = next;
    }
    WriteLine(0, y, width, 1, b);
  }
}

// --- Events -------------------------------------------------------------------

void Editor::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  switch (ev.what) {
    case kEvMouseDown:
      if (ev.mouse.buttons & kButtonLeft) {
        HandleMouse(ev);
        ClearEvent(ev);
      }
      break;
    case kEvKeyDown:
      if (ev.key.key == Key::Paste) {
        // As it came: no indentation added to its lines, one step to undo.
        if (ev.paste) InsertText(*ev.paste, false);
        ClearEvent(ev);
      } else if (HandleKey(ev.key)) {
        ClearEvent(ev);
      }
      break;
    case kEvCommand:
      switch (ev.message.command) {
        case CmdCut:
        case CmdCopy:
        case CmdPaste:
        case CmdClear:
        case CmdUndo:
        case CmdRedo:
          ClipboardCommand(ev.message.command);
          ClearEvent(ev);
          break;
        case CmdFind:
          Find();
          ClearEvent(ev);
          break;
        case CmdReplace:
          Replace();
          ClearEvent(ev);
          break;
        case CmdSearchAgain:
          SearchAgain();
          ClearEvent(ev);
          break;
        default:
          break;
      }
      break;
    case kEvBroadcast:
      if (ev.message.command == CmdScrollBarChanged && !updating_ &&
          (ev.message.infoPtr == hScrollBar_ || ev.message.infoPtr == vScrollBar_) &&
          ev.message.infoPtr != nullptr) {
        ScrollTo(hScrollBar_ ? hScrollBar_->Value() : leftCol_,
                 vScrollBar_ ? static_cast<size_t>(vScrollBar_->Value()) : topLine_);
        // Not cleared: other views of the window may follow the same bar.
      } else if (ev.message.command == CmdWordWrap) {
        // Every editor follows the shared setting; not cleared either.
        SetWordWrap(services_.wordWrap);
      }
      break;
    default:
      break;
  }
}

// --- Search ---------------------------------------------------------------------

void Editor::Find() {
  FindRecord rec;
  rec.find.Set(services_.findText);
  rec.SetOptions(services_.options);
  EditorMessageArgs args;
  args.find = &rec;
  // The record is local and args only points to it, so it serves for this call alone. Cancel
  // leaves the kept text and options untouched.
  if (services_.Ask(kEdFind, args) == CmdCancel) return;
  services_.findText = rec.find.Str();
  // Replace-all is dropped from the kept options, so the next Replace dialog does not start with
  // it set after a Find.
  services_.options = rec.Options() & static_cast<uint16_t>(~kEfReplaceAll);
  services_.lastWasReplace = false;
  DoSearchReplace(false);
}

void Editor::Replace() {
  ReplaceRecord rec;
  rec.find.Set(services_.findText);
  rec.replace.Set(services_.replaceText);
  rec.SetOptions(services_.options);
  EditorMessageArgs args;
  args.replace = &rec;
  if (services_.Ask(kEdReplace, args) == CmdCancel) return;
  services_.findText = rec.find.Str();
  services_.replaceText = rec.replace.Str();
  services_.options = rec.Options();
  services_.lastWasReplace = true;
  DoSearchReplace(true);
}

void Editor::SearchAgain() {
  DoSearchReplace(services_.lastWasReplace);
}

void Editor::DoSearchReplace(bool doReplace) {
  // With nothing to look for, as when SearchAgain comes before any Find, this returns without a
  // message.
  if (services_.findText.empty()) return;
  EditorModel::ReplacePrompt prompt = [this]() {
    // Show the occurrence before asking about it, centred when it was out
    // of sight.
    size_t line = model_->CursorLine();
    // Visibility is judged before TrackCursor moves the view, and CellOf is called after it
    // because the cell depends on the new offset.
    bool visible = line >= topLine_ && line < topLine_ + static_cast<size_t>(std::max(1, Size().y));
    TrackCursor(!visible);
    EditorMessageArgs args;
    args.where = CellOf(model_->SelStart());
    return services_.Ask(kEdReplacePrompt, args);
  };
  SearchResult r = model_->FindReplace(services_.findText, services_.replaceText, services_.options,
                                       doReplace, prompt);
  // The search and its replacements move the cursor in the model only; this brings the view along
  // before a failure is reported.
  TrackCursor(false);
  if (!r.found) services_.Ask(kEdSearchFailed);
}

}  // namespace ui
