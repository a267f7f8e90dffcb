// libvterm's screen layer with callbacks for the cursor's visibility and shape and the mouse
// mode; cells read back through vterm_screen_get_cell, colours as palette indices; the mouse
// through libvterm's own reporting.
#include "support/vterm_screen.h"

#include <vterm.h>

#include <array>

namespace testsupport {

namespace {

// ANSI colour index -> PC colour number; the map is its own inverse.
constexpr std::array<int, 16> kPc = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

void AppendUtf8(std::string& out, char32_t cp) {
  const auto put = [&out](unsigned v) { out += static_cast<char>(v); };
  if (cp < 0x80) {
    put(static_cast<unsigned>(cp));
  } else if (cp < 0x800) {
    put(0xC0 | static_cast<unsigned>(cp >> 6));
    put(0x80 | static_cast<unsigned>(cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | static_cast<unsigned>(cp >> 12));
    put(0x80 | static_cast<unsigned>((cp >> 6) & 0x3F));
    put(0x80 | static_cast<unsigned>(cp & 0x3F));
  } else {
    put(0xF0 | static_cast<unsigned>(cp >> 18));
    put(0x80 | static_cast<unsigned>((cp >> 12) & 0x3F));
    put(0x80 | static_cast<unsigned>((cp >> 6) & 0x3F));
    put(0x80 | static_cast<unsigned>(cp & 0x3F));
  }
}

int Index(const VTermColor& c) {
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1;
}

}  // namespace

struct VtermScreen::Callbacks {
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape_ = val->number;
    if (prop == VTERM_PROP_MOUSE) self->mouse_ = val->number;
    return 1;
  }
  static void Output(const char* s, std::size_t len, void* user) {
    static_cast<VtermScreen*>(user)->replies_.append(s, len);
  }
  static constexpr VTermScreenCallbacks kScreen = {
      nullptr, nullptr, nullptr, &SetTermProp, nullptr, nullptr, nullptr, nullptr,
  };
};

VtermScreen::VtermScreen(int rows, int cols) : vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Callbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &Callbacks::kScreen, this);
  // The reset reports the initial cursor properties through the callbacks just set.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

void VtermScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  // The cursor keys' mode (DECCKM), set by smkx and reset by rmkx: whichever came last.
  const std::size_t set = bytes.rfind("\x1b[?1h");
  const std::size_t reset = bytes.rfind("\x1b[?1l");
  if (set != std::string_view::npos || reset != std::string_view::npos) {
    application_keys_ =
        reset == std::string_view::npos || (set != std::string_view::npos && set > reset);
  }
}

void VtermScreen::Resize(int rows, int cols) {
  vterm_set_size(vt_, rows, cols);
}

int VtermScreen::Rows() const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  return rows;
}

int VtermScreen::Cols() const {
  int rows = 0;
  int cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  return cols;
}

VtermScreen::CellInfo VtermScreen::At(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
  CellInfo info{};
  info.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  info.fg_default = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  info.bg_default = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  info.fg = info.fg_default ? -1 : Index(cell.fg);
  info.bg = info.bg_default ? -1 : Index(cell.bg);
  info.bold = cell.attrs.bold != 0;
  info.underline = cell.attrs.underline != 0;
  info.blink = cell.attrs.blink != 0;
  info.reverse = cell.attrs.reverse != 0;
  return info;
}

std::string VtermScreen::TextUtf8(int row, int first, int n) const {
  std::string out;
  for (int col = first; col < first + n; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide glyph
    if (cell.chars[0] == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(out, static_cast<char32_t>(cell.chars[i]));
    }
  }
  return out;
}

int VtermScreen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermScreen::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

bool VtermScreen::CursorVisible() const {
  return cursor_visible_;
}
int VtermScreen::CursorShape() const {
  return cursor_shape_;
}

std::string VtermScreen::TakeReplies() {
  std::string out;
  out.swap(replies_);
  return out;
}

void VtermScreen::Mouse(int row, int col, int button, bool pressed) {
  vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
  vterm_mouse_button(vt_, button, pressed, VTERM_MOD_NONE);
}

std::string VtermScreen::PutBackFaults() {
  std::string faults;
  if (mouse_ != VTERM_PROP_MOUSE_NONE) faults += "mouse reporting was left on\n";
  if (!cursor_visible_) faults += "the cursor is hidden\n";
  if (application_keys_) faults += "the cursor keys were left in application mode (no rmkx)\n";
  if (cursor_shape_ != VTERM_PROP_CURSORSHAPE_BLOCK) faults += "the cursor shape was not reset\n";
  Feed("\x1b[1;1H#");
  const CellInfo cell = At(0, 0);
  if (!cell.fg_default || !cell.bg_default || cell.bold || cell.underline || cell.blink ||
      cell.reverse) {
    faults += "the colours were not reset\n";
  }
  // Row 0 now differs from row 1, which a scroll of the whole screen brings up.
  const std::string second_row = RowUtf8(1);
  Feed("\x1b[" + std::to_string(Rows()) + ";1H\n");
  if (RowUtf8(0) != second_row) faults += "a scrolling region was left\n";
  // The tab stops as the terminal started with them, every eight columns (the program never
  // touches them): HT after HT from the first column of a row, a mark at each.
  Feed("\x1b[1;1H");
  for (int col = 8; col < Cols() - 1; col += 8) Feed("\t%");
  for (int col = 8; col < Cols() - 1; col += 8) {
    if (At(0, col).ch != U'%') {
      faults += "the tab stops were changed (none at column " + std::to_string(col) + ")\n";
      break;
    }
  }
  return faults;
}

Byte PcAttr(const VtermScreen::CellInfo& cell, bool eight_colour) {
  // Colours beyond the sixteen have no PC number; they keep their low bits, which is wrong
  // either way and shows up as such in a comparison.
  const auto pc = [](int index, int fallback) {
    return index < 0 ? fallback : kPc[static_cast<std::size_t>(index & 15)];
  };
  int fg = pc(cell.fg, 7);
  if (eight_colour && cell.bold && fg < 8 && cell.fg >= 0) fg += 8;
  // A bright background lands on bit 7, as a PC shows it with blinking switched off.
  const int bg = pc(cell.bg, 0);
  return static_cast<Byte>((bg << 4 | fg | (cell.blink ? 0x80 : 0)) & 0xFF);
}

}  // namespace testsupport
