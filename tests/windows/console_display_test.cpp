// The Windows console display against a fake console: key events to PC codes, pages to the
// rectangles written, the mouse and quick-edit, Ctrl-C, and the console put back on every end.
#include "wincon/console_display.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/keys.h"
#include "console/page.h"
#include "support/case_name.h"
#include "wincon/console_calls.h"
#include "wincon/console_cells.h"
#include "wincon/console_keys.h"

namespace {

using console::Page;
using testsupport::PrintTo;
using wincon::Rect;

// These handles never reach Windows. They only have to differ, as the fake keeps one mode for each
// in a map. They are const and not constexpr because a reinterpret_cast is not allowed in a
// constant expression.
const HANDLE kIn = reinterpret_cast<HANDLE>(std::intptr_t{11});
const HANDLE kOut = reinterpret_cast<HANDLE>(std::intptr_t{12});

// The console as found, as the cases start it.
constexpr DWORD kFoundInMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                               ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;
constexpr DWORD kFoundOutMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
// Differs from the 437 that the tests of the ends set, so a code page that was not put back shows.
constexpr UINT kFoundCodePage = 850;
// Differs from 7, so a test can tell the console's own colours from a PC attribute 7 passed
// straight through.
constexpr WORD kFoundColours = 0x1E;  // yellow on blue
constexpr CONSOLE_CURSOR_INFO kFoundCursor{100, TRUE};

// One WriteOutput call. The cells lie row by row, each row rect.right - rect.left + 1 cells wide.
struct Written {
  Rect rect;  // window-relative
  std::vector<CHAR_INFO> cells;
};

// What the display did to the console, and the input it is to read.
struct FakeState {
  std::map<HANDLE, DWORD> modes{{kIn, kFoundInMode}, {kOut, kFoundOutMode}};
  UINT in_cp = kFoundCodePage, out_cp = kFoundCodePage;
  CONSOLE_CURSOR_INFO cursor = kFoundCursor;
  COORD cursor_at{0, 0};
  WORD attributes = kFoundColours;
  // Both corners are inclusive, so 0..79 and 0..24 make a window of 80 x 25.
  SMALL_RECT window{0, 0, 79, 24};
  std::vector<Written> writes;
  std::deque<INPUT_RECORD> input;
  // A clock that moves only when Wait is called, so no test spends real time waiting.
  std::int64_t now = 1000;
};

// Answers the display's console calls from a FakeState that it only refers to. The display owns
// this object, but the test owns the state and can still look at it after the display is gone.
class FakeConsole final : public wincon::ConsoleCalls {
 public:
  explicit FakeConsole(FakeState& s) : s_(s) {}
  bool GetMode(HANDLE h, DWORD& mode) override {
    mode = s_.modes[h];
    return true;
  }
  bool SetMode(HANDLE h, DWORD mode) override {
    s_.modes[h] = mode;
    return true;
  }
  bool GetBufferInfo(HANDLE, CONSOLE_SCREEN_BUFFER_INFO& info) override {
    info = {};
    info.dwSize = {80, 300};
    info.srWindow = s_.window;
    info.wAttributes = s_.attributes;
    return true;
  }
  bool GetCursorInfo(HANDLE, CONSOLE_CURSOR_INFO& info) override {
    info = s_.cursor;
    return true;
  }
  bool SetCursorInfo(HANDLE, const CONSOLE_CURSOR_INFO& info) override {
    s_.cursor = info;
    return true;
  }
  bool SetCursorPosition(HANDLE, COORD at) override {
    s_.cursor_at = at;
    return true;
  }
  bool SetTextAttribute(HANDLE, WORD attributes) override {
    s_.attributes = attributes;
    return true;
  }
  bool WriteOutput(HANDLE, const CHAR_INFO* cells, COORD size, COORD from,
                   SMALL_RECT& rect) override {
    // The source must start at its first cell and have exactly the size of the target. The copy of
    // size.X * size.Y cells below relies on this to be the picture written.
    EXPECT_EQ(from.X, 0);
    EXPECT_EQ(from.Y, 0);
    EXPECT_EQ(rect.Right - rect.Left + 1, size.X);
    EXPECT_EQ(rect.Bottom - rect.Top + 1, size.Y);
    // The display writes in buffer coordinates; the tests compare in window ones. With the
    // window's top at row 200, buffer row 204 is recorded as row 4.
    const Rect r{rect.Left - s_.window.Left, rect.Top - s_.window.Top, rect.Right - s_.window.Left,
                 rect.Bottom - s_.window.Top};
    s_.writes.push_back({r, std::vector<CHAR_INFO>(cells, cells + size.X * size.Y)});
    return true;
  }
  UINT GetInputCodePage() override { return s_.in_cp; }
  UINT GetOutputCodePage() override { return s_.out_cp; }
  bool SetInputCodePage(UINT cp) override {
    s_.in_cp = cp;
    return true;
  }
  bool SetOutputCodePage(UINT cp) override {
    s_.out_cp = cp;
    return true;
  }
  DWORD PendingInput(HANDLE) override { return static_cast<DWORD>(s_.input.size()); }
  DWORD ReadInput(HANDLE, INPUT_RECORD* records, DWORD count) override {
    // Hands out at most count records and fewer when the queue runs dry. It does not block, and a
    // record is gone once it is read.
    DWORD n = 0;
    for (; n < count && !s_.input.empty(); ++n) {
      records[n] = s_.input.front();
      s_.input.pop_front();
    }
    return n;
  }
  // A finite wait is over at once and only moves the clock. On INFINITE the assertion fails and
  // returns from here, so the test reports a failure where it would otherwise hang.
  void Wait(HANDLE, HANDLE, DWORD ms) override {
    // Nothing will come: a wait that would block for ever is a fault of the display.
    ASSERT_NE(ms, INFINITE) << "waited for input that the fake will never give";
    s_.now += ms;
  }
  std::int64_t NowMs() override { return s_.now; }

 private:
  FakeState& s_;
};

// The state must outlive the display, which may write to it as late as its destructor.
std::unique_ptr<console::Display> Open(FakeState& s, wincon::DisplayOptions options = {}) {
  return wincon::MakeConsoleDisplay(std::make_unique<FakeConsole>(s), kIn, kOut, options);
}

// A page with the list's look: text on the top rows, a box, the cursor hidden.
Page ListPage() {
  Page page;
  // The letters A to T with attribute 7, which is shown in the console's own colours.
  for (int x = 0; x < 20; ++x) page.at(x, 0) = {static_cast<Byte>('A' + x), 7};
  // The box covers columns 19 to 49 and rows 4 to 19, so a window needs 50 columns and 20 rows to
  // show all of it. The tests with small windows depend on these numbers.
  for (int y = 4; y < 20; ++y) {
    for (int x = 19; x < 50; ++x) page.at(x, y) = {' ', 0x2F};
  }
  page.cursor_visible = false;
  return page;
}

// The defaults describe a key pressed once without Shift, Ctrl or Alt. A ch of 0 stands for a key
// that types no character, such as an arrow.
INPUT_RECORD Key(WORD vk, WCHAR ch, DWORD state = 0, BOOL down = TRUE, WORD repeat = 1) {
  INPUT_RECORD r{};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = down;
  r.Event.KeyEvent.wRepeatCount = repeat;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = state;
  return r;
}

// The constructor with a count is needed for the leading 0, since std::string("\0") would be
// empty.
std::string Ext(Byte scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

// ---- key events -> PC codes ----

struct KeyCase {
  // The record goes straight to AppendPcKey without a display. An empty keys means that the event
  // must add nothing.
  const char* name;
  INPUT_RECORD record;
  std::string keys;
  bool ctrl_break = false;
};

class KeyEvents : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEvents, GiveThePcCodesOfTheTerminalDecoder) {
  std::string keys;
  bool ctrl_break = false;
  wincon::AppendPcKey(GetParam().record.Event.KeyEvent, keys, ctrl_break);
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_EQ(ctrl_break, GetParam().ctrl_break);
}

namespace key = console::key;
constexpr DWORD kShift = SHIFT_PRESSED;
constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED;

// AltGr arrives as left Ctrl with right Alt, and the character typed wins over both. A character
// is looked up in code page 437: U+00E4 gives 0x84, and one that is not there, such as the euro
// sign, gives '?'. The arrow U+2192 is the picture of code 0x1A, which as input would be Ctrl+Z,
// so it gives '?' too. A release counts only for the Alt key when it carries a character, as after
// a number typed on the keypad. A repeat count of 3 gives the code three times.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyEvents,
    testing::Values(
        KeyCase{"Down", Key(VK_DOWN, 0), Ext(key::kDown)},
        KeyCase{"PgDn", Key(VK_NEXT, 0), Ext(key::kPgDn)},
        KeyCase{"PgUp", Key(VK_PRIOR, 0), Ext(key::kPgUp)},
        KeyCase{"Up", Key(VK_UP, 0), Ext(key::kUp)}, KeyCase{"Enter", Key(VK_RETURN, L'\r'), "\r"},
        KeyCase{"Escape", Key(VK_ESCAPE, 0x1B), "\x1b"},
        KeyCase{"CapitalH", Key('H', L'H', kShift), "H"},
        KeyCase{"ShiftDownIsDown", Key(VK_DOWN, 0, kShift), Ext(key::kDown)},
        KeyCase{"CtrlDown", Key(VK_DOWN, 0, kCtrl), Ext(key::kCtrlDown)},
        KeyCase{"AltDown", Key(VK_DOWN, 0, kAlt), Ext(key::kAltDown)},
        KeyCase{"CtrlOverAlt", Key(VK_HOME, 0, kCtrl | kAlt), Ext(key::kCtrlHome)},
        KeyCase{"F1", Key(VK_F1, 0), Ext(key::F(1))},
        KeyCase{"ShiftF1", Key(VK_F1, 0, kShift), Ext(key::ShiftF(1))},
        KeyCase{"CtrlF10", Key(VK_F10, 0, kCtrl), Ext(key::CtrlF(10))},
        KeyCase{"AltF12", Key(VK_F12, 0, kAlt), Ext(key::kAltF12)},
        KeyCase{"ShiftTab", Key(VK_TAB, L'\t', kShift), Ext(key::kShiftTab)},
        KeyCase{"Tab", Key(VK_TAB, L'\t'), "\t"}, KeyCase{"Backspace", Key(VK_BACK, 8), "\b"},
        KeyCase{"CtrlBackspace", Key(VK_BACK, 0x7F, kCtrl), "\b"},
        KeyCase{"AltX", Key('X', L'x', kAlt), Ext(key::Alt('x'))},
        KeyCase{"AltOne", Key('1', L'1', kAlt), Ext(key::kAltOne)},
        KeyCase{"AltWithPunctuationIsIt", Key(VK_OEM_PERIOD, L'.', kAlt), "."},
        KeyCase{"AltWithEscapeIsNothing", Key(VK_ESCAPE, 0x1B, kAlt), ""},
        KeyCase{"AltGrTypesItsCharacter", Key('Q', L'@', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED),
                "@"},
        KeyCase{"CtrlA", Key('A', 1, kCtrl), "\x01"},
        KeyCase{"CtrlSpace", Key(VK_SPACE, L' ', kCtrl), Ext(key::kCtrlAt)},
        KeyCase{"Umlaut", Key(0xDE, L'\u00e4'), "\x84"},
        KeyCase{"NoSuchGlyph", Key('E', L'\u20ac', LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED), "?"},
        KeyCase{"ArrowGlyphIsNoControlKey", Key(0, L'\u2192'), "?"},
        KeyCase{"Release", Key(VK_DOWN, 0, 0, FALSE), ""},
        KeyCase{"AltNumberOnTheKeypad", Key(VK_MENU, L'\u00e9', 0, FALSE), "\x82"},
        KeyCase{"NumpadEnter", Key(VK_RETURN, L'\r', ENHANCED_KEY), "\r"},
        KeyCase{"ShiftAlone", Key(VK_SHIFT, 0, kShift), ""},
        KeyCase{"Repeated", Key(VK_DOWN, 0, 0, TRUE, 3),
                Ext(key::kDown) + Ext(key::kDown) + Ext(key::kDown)},
        KeyCase{"CtrlC", Key('C', 3, kCtrl), "", true}),
    testsupport::CaseName());

// ---- pages -> rectangles written ----

TEST(ConsoleDisplay, FirstFrameWritesTheWholePageInOneCall) {
  // A new display cannot know what is on the screen, so nothing may be left out of the first
  // frame.
  FakeState s;
  auto display = Open(s);
  display->Present(ListPage());
  ASSERT_EQ(s.writes.size(), 1u);
  EXPECT_EQ(s.writes[0].rect, (Rect{0, 0, 79, 24}));
  // The glyph as its character, the PC colours as the console's own bits, attribute 7 in the
  // console's colours.
  const auto& cells = s.writes[0].cells;
  EXPECT_EQ(cells[0].Char.UnicodeChar, L'A');
  EXPECT_EQ(cells[0].Attributes, kFoundColours);
  // Row 4, column 19 is the first cell of the box. Its 0x2F comes through unchanged, as only
  // attribute 7 is replaced by the console's colours.
  EXPECT_EQ(cells[4 * 80 + 19].Attributes, 0x2F);
}

// The rectangles are inclusive at both ends, so a single changed cell at (30, 7) is {30, 7, 30,
// 7}. Their order counts in the comparison.
struct FrameCase {
  const char* name;
  std::vector<std::pair<int, int>> changed;  // cells (x, y) given another glyph
  std::vector<Rect> rects;
};

class PageChanges : public testing::TestWithParam<FrameCase> {};

TEST_P(PageChanges, WriteOnlyTheRectanglesThatChanged) {
  FakeState s;
  auto display = Open(s);
  Page page = ListPage();
  display->Present(page);
  // Drops the full first frame, so that only the writes for the changes are compared.
  s.writes.clear();
  // ListPage never uses '#', so every cell named really changes.
  for (const auto& [x, y] : GetParam().changed) page.at(x, y).ch = '#';
  display->Present(page);
  std::vector<Rect> rects;
  for (const Written& w : s.writes) rects.push_back(w.rect);
  EXPECT_EQ(rects, GetParam().rects);
  // What was written is the new page.
  for (const Written& w : s.writes) {
    for (int y = w.rect.top; y <= w.rect.bottom; ++y) {
      for (int x = w.rect.left; x <= w.rect.right; ++x) {
        // The cells are indexed from the rectangle's own corner. In {21, 7, 48, 8} a row is 28
        // wide, so the page's cell (48, 8) is number 1 * 28 + 27 = 55, the last of 56.
        const int width = w.rect.right - w.rect.left + 1;
        const CHAR_INFO& c =
            w.cells[static_cast<std::size_t>((y - w.rect.top) * width + (x - w.rect.left))];
        // This also covers the unchanged cells that lie inside a joined rectangle: they are
        // written again and must carry what the page has there.
        EXPECT_EQ(c.Char.UnicodeChar, page.at(x, y).ch);
      }
    }
  }
}

// In TwoNeighbouringRows only two cells change, yet the rectangle spans both rows from column 21
// to 48, so that one call does. Rows 5 and 15 stay apart, as joining them would rewrite the rows
// between. The same page presented twice must write nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PageChanges,
    testing::Values(FrameCase{"Nothing", {}, {}}, FrameCase{"OneCell", {{30, 7}}, {{30, 7, 30, 7}}},
                    // A highlight move: two neighbouring lines of the box, one rectangle.
                    FrameCase{"TwoNeighbouringRows", {{21, 7}, {48, 8}}, {{21, 7, 48, 8}}},
                    FrameCase{
                        "TwoDistantRows", {{21, 5}, {48, 15}}, {{21, 5, 21, 5}, {48, 15, 48, 15}}},
                    FrameCase{"Corners", {{0, 0}, {79, 24}}, {{0, 0, 0, 0}, {79, 24, 79, 24}}}),
    testsupport::CaseName());

TEST(ConsoleDisplay, DrawsInTheVisibleWindowOfALargerBuffer) {
  FakeState s;
  // The picture keeps its 80 x 25 cells at the window's top left corner; the window's other
  // columns and rows are not written.
  s.window = {0, 200, 99, 239};  // 100 x 40, scrolled down the buffer
  auto display = Open(s);
  Page page = ListPage();
  page.cursor_visible = true;
  page.cursor_x = 0;
  page.cursor_y = 4;
  display->Present(page);
  ASSERT_EQ(s.writes.size(), 1u);
  EXPECT_EQ(s.writes[0].rect, (Rect{0, 0, 79, 24}));
  EXPECT_EQ(s.cursor_at.X, 0);
  // The cursor is placed in buffer coordinates: page row 4 below the window's top at 200 gives
  // 204.
  EXPECT_EQ(s.cursor_at.Y, 204);
  EXPECT_TRUE(s.cursor.bVisible);
}

TEST(ConsoleDisplay, ShowsTheNoticeWhileTheWindowIsTooSmallAndThePageAfterwards) {
  FakeState s;
  // Wide enough for the box with its 50 columns, but 15 rows are fewer than the 20 it needs, so
  // one dimension alone is enough to bring up the notice.
  s.window = {0, 0, 59, 14};  // 60 x 15: the box reaches column 50, row 20
  auto display = Open(s);
  const Page page = ListPage();
  display->Present(page);
  ASSERT_EQ(s.writes.size(), 1u);
  // The notice covers the whole small window and not only its own words, so nothing of an earlier
  // picture remains around it.
  EXPECT_EQ(s.writes[0].rect, (Rect{0, 0, 59, 14}));
  std::wstring first_line;
  for (int x = 0; x < 60; ++x)
    first_line += s.writes[0].cells[static_cast<std::size_t>(x)].Char.UnicodeChar;
  EXPECT_EQ(first_line.substr(0, 32), L"Bitte das Fenster auf mindestens");
  EXPECT_NE(first_line.find(L'\u00d7'), std::wstring::npos) << "the sign, not an x";
  // Unchanged, it is not written again; a window large enough shows the page whole.
  display->Present(page);
  EXPECT_EQ(s.writes.size(), 1u);
  s.window = {0, 0, 79, 24};
  // The record carries a size of 0 x 0, so the display can learn the new size only by asking the
  // console for its window.
  INPUT_RECORD resize{};
  resize.EventType = WINDOW_BUFFER_SIZE_EVENT;
  s.input.push_back(resize);
  // The resize is used up without giving the caller a key, so the list does not react to it. It
  // has to be read before the next Present, which then writes the page although the page has not
  // changed.
  EXPECT_TRUE(display->ReadInput().empty());
  display->Present(page);
  ASSERT_EQ(s.writes.size(), 2u);
  EXPECT_EQ(s.writes[1].rect, (Rect{0, 0, 79, 24}));
}

TEST(ConsoleDisplay, EightyByTwentyFourRunsTheList) {
  FakeState s;
  // One row short of the page's 25. The box ends at row 19, so nothing of it is lost, and the page
  // is cut to rows 0 to 23 instead of giving way to the notice.
  s.window = {0, 0, 79, 23};
  auto display = Open(s);
  display->Present(ListPage());
  ASSERT_EQ(s.writes.size(), 1u);
  EXPECT_EQ(s.writes[0].rect, (Rect{0, 0, 79, 23}));
  EXPECT_EQ(s.writes[0].cells[0].Char.UnicodeChar, L'A');
}

// shown is the whole console attribute expected, with kFoundColours as the console's own colours.
struct LookCase {
  const char* name;
  Byte attr;
  bool monochrome;
  WORD shown;
};
class Looks : public testing::TestWithParam<LookCase> {};

TEST_P(Looks, MapThePcAttribute) {
  EXPECT_EQ(wincon::Attributes(GetParam().attr, {GetParam().monochrome, kFoundColours}),
            GetParam().shown);
}

// Bit 0x80 is blink on the PC but a bright background on the console, so 0xAF becomes 0xAF & 0x7F
// = 0x2F. In monochrome the colours go and the bright bit stays: 0x2E becomes 0x0F, while 0x02 has
// no such bit and takes the console's colours. Only reverse, underline and invisible keep a look
// of their own.
INSTANTIATE_TEST_SUITE_P(
    Table, Looks,
    testing::Values(LookCase{"WhiteOnGreen", 0x2F, false, 0x2F},
                    LookCase{"DefaultIsTheConsoles", 0x07, false, kFoundColours},
                    LookCase{"BlinkDropped", 0xAF, false, 0x2F},
                    LookCase{"MonoReverse", 0x70, true, 0x70},
                    LookCase{"MonoUnderline", 0x01, true, 0x07 | COMMON_LVB_UNDERSCORE},
                    LookCase{"MonoBright", 0x0F, true, 0x0F},
                    LookCase{"MonoInvisible", 0x00, true, 0x00},
                    LookCase{"MonoColourIsPlain", 0x2E, true, 0x0F},
                    LookCase{"MonoPlain", 0x02, true, kFoundColours}),
    testsupport::CaseName());

// ---- input ----

TEST(ConsoleDisplay, HandsOutKeysInTheOrderTheyCame) {
  FakeState s;
  auto display = Open(s);
  // The release of Down adds nothing, so four records give three keys in five characters: two for
  // Down, two for PgDn and one for Enter.
  s.input = {Key(VK_DOWN, 0), Key(VK_DOWN, 0, 0, FALSE), Key(VK_NEXT, 0), Key(VK_RETURN, L'\r')};
  const console::Input input = display->ReadInput();
  EXPECT_EQ(input.keys, Ext(key::kDown) + Ext(key::kPgDn) + "\r");
  EXPECT_FALSE(input.ctrl_break);
}

TEST(ConsoleDisplay, CtrlCAndCtrlBreakAreCtrlBreakWithTheNextInput) {
  for (const DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    FakeState s;
    auto display = Open(s);
    // True tells Windows that the event was handled; otherwise its default handler would end the
    // program.
    EXPECT_TRUE(wincon::OnControlEvent(event));
    // No record is queued, so the break must end the wait by itself. A display that missed it and
    // waited without limit would fail in the fake's Wait.
    const console::Input input = display->WaitForInput(ListPage());
    EXPECT_TRUE(input.ctrl_break) << event;
    // Handing the break out clears it; otherwise one Ctrl-C would be answered again with every
    // later read.
    EXPECT_FALSE(display->ReadInput().ctrl_break) << "only once";
  }
}

// x and y are buffer coordinates, as Windows reports them, and not those of the window.
INPUT_RECORD Mouse(SHORT x, SHORT y, DWORD buttons, DWORD flags = 0) {
  INPUT_RECORD r{};
  r.EventType = MOUSE_EVENT;
  r.Event.MouseEvent.dwMousePosition = {x, y};
  r.Event.MouseEvent.dwButtonState = buttons;
  r.Event.MouseEvent.dwEventFlags = flags;
  return r;
}

TEST(ConsoleDisplay, MouseOnlyWhileThePageAsksWithQuickEditOffOnlyThen) {
  FakeState s;
  // With the window's top at buffer row 100, the click at row 107 is window row 7. The events
  // count from 1, so it is reported as y 8, and column 25 as x 26.
  s.window = {0, 100, 79, 124};
  auto display = Open(s);
  Page page = ListPage();
  display->Present(page);
  // Kept to compare with at the end: switching the mouse on and off again must lead back to
  // exactly this mode.
  const DWORD plain = s.modes[kIn];
  EXPECT_EQ(plain & (ENABLE_MOUSE_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
  EXPECT_NE(plain & ENABLE_QUICK_EDIT_MODE, 0u) << "quick-edit as found";
  EXPECT_NE(plain & ENABLE_WINDOW_INPUT, 0u);
  page.mouse = true;
  display->Present(page);
  EXPECT_NE(s.modes[kIn] & ENABLE_MOUSE_INPUT, 0u);
  // With quick-edit on, the console would take the clicks for marking text and the program would
  // not see them.
  EXPECT_EQ(s.modes[kIn] & ENABLE_QUICK_EDIT_MODE, 0u);
  using console::MouseAction;
  // The wheel's turn is a signed number in the upper half of the button state. The cast to WORD
  // turns -120 into 0xFF88, and the shift makes 0xFF880000 of it.
  const DWORD wheel_down = static_cast<DWORD>(static_cast<WORD>(-120)) << 16;
  s.input = {Mouse(25, 107, FROM_LEFT_1ST_BUTTON_PRESSED),
             Key(VK_DOWN, 0),
             Mouse(25, 107, 0),
             Mouse(25, 107, FROM_LEFT_1ST_BUTTON_PRESSED, DOUBLE_CLICK),
             Mouse(26, 107, FROM_LEFT_1ST_BUTTON_PRESSED, MOUSE_MOVED),
             Mouse(26, 108, wheel_down, MOUSE_WHEELED)};
  const console::Input input = display->ReadInput();
  // Five mouse records give four events, as moving with the button held is not reported. The
  // double click comes as a plain press.
  ASSERT_EQ(input.mouse.size(), 4u);
  EXPECT_EQ(input.mouse[0].after, 0u);
  EXPECT_EQ(input.mouse[0].event.action, MouseAction::kLeftPress);
  EXPECT_EQ(input.mouse[0].event.x, 26);
  EXPECT_EQ(input.mouse[0].event.y, 8);
  // after counts the characters in keys that came before the event, not the keys: Down is two
  // characters, so the release stands after 2. This lets the caller put keys and mouse back in
  // order.
  EXPECT_EQ(input.mouse[1].after, 2u);
  EXPECT_EQ(input.mouse[1].event.action, MouseAction::kLeftRelease);
  EXPECT_EQ(input.mouse[2].event.action, MouseAction::kLeftPress);
  EXPECT_EQ(input.mouse[3].event.action, MouseAction::kWheelDown);
  EXPECT_EQ(input.mouse[3].event.y, 9);
  page.mouse = false;
  display->Present(page);
  EXPECT_EQ(s.modes[kIn], plain) << "quick-edit back once the page no longer reads the mouse";
  s.input = {Mouse(25, 107, FROM_LEFT_1ST_BUTTON_PRESSED)};
  // A click still in the queue after the page stopped asking is dropped and not handed to a page
  // that does not expect it.
  EXPECT_TRUE(display->ReadInput().mouse.empty());
}

TEST(ConsoleDisplay, NoMouseKeepsQuickEdit) {
  FakeState s;
  wincon::DisplayOptions options;
  options.mouse = false;
  auto display = Open(s, options);
  Page page = ListPage();
  page.mouse = true;
  display->Present(page);
  // The option outweighs the page: though the page asks for the mouse, the mode keeps quick-edit
  // and the user can go on marking text.
  EXPECT_EQ(s.modes[kIn] & ENABLE_MOUSE_INPUT, 0u);
  EXPECT_NE(s.modes[kIn] & ENABLE_QUICK_EDIT_MODE, 0u);
}

// ---- the console put back ----

enum class End { kRestore, kDestroyed, kEmergency, kFault, kClose, kLogoff, kShutdown };
// One way for the program to end. Each must leave the console in the same state, so they share one
// test body.
struct EndCase {
  const char* name;
  End end;
};
class Ends : public testing::TestWithParam<EndCase> {};

TEST_P(Ends, PutTheConsoleBackWithoutRepainting) {
  FakeState s;
  auto display = Open(s);
  // Asking for the mouse takes quick-edit off, so the input mode has the most to put back.
  Page page = ListPage();
  page.mouse = true;
  display->Present(page);
  // The program changed them meanwhile, as a page does.
  ASSERT_NE(s.modes[kIn], kFoundInMode);
  ASSERT_FALSE(s.cursor.bVisible);
  // Set in the fake behind the display's back. The display can get these right only by writing the
  // values it found at the start, not by undoing its own calls.
  s.in_cp = s.out_cp = 437;
  s.attributes = 0x2F;
  s.modes[kOut] = 0;
  const std::size_t writes = s.writes.size();
  // EmergencyRestore, OnFault and OnControlEvent are given no display and must find the open one
  // themselves. OnFault lets the search for a handler go on, so the fault is not swallowed.
  // OnControlEvent returns false for close, logoff and shutdown, so Windows still ends the process
  // after the console is put back.
  switch (GetParam().end) {
    case End::kRestore:
      display->Restore(console::CursorAfter::kPageCursor);
      break;
    case End::kDestroyed:
      display.reset();
      break;
    case End::kEmergency:
      wincon::EmergencyRestore();
      break;
    case End::kFault:
      EXPECT_EQ(wincon::OnFault(nullptr), EXCEPTION_CONTINUE_SEARCH);
      break;
    case End::kClose:
      EXPECT_FALSE(wincon::OnControlEvent(CTRL_CLOSE_EVENT));
      break;
    case End::kLogoff:
      EXPECT_FALSE(wincon::OnControlEvent(CTRL_LOGOFF_EVENT));
      break;
    case End::kShutdown:
      EXPECT_FALSE(wincon::OnControlEvent(CTRL_SHUTDOWN_EVENT));
      break;
  }
  EXPECT_EQ(s.modes[kIn], kFoundInMode);
  EXPECT_EQ(s.modes[kOut], kFoundOutMode);
  EXPECT_EQ(s.in_cp, kFoundCodePage);
  EXPECT_EQ(s.out_cp, kFoundCodePage);
  EXPECT_EQ(s.cursor.dwSize, kFoundCursor.dwSize);
  EXPECT_EQ(s.cursor.bVisible, kFoundCursor.bVisible);
  EXPECT_EQ(s.attributes, kFoundColours);
  EXPECT_EQ(s.writes.size(), writes) << "the last picture stays";
  // Once put back, never again: a later end does not undo what the user did meanwhile.
  s.attributes = 0x4F;
  // After kDestroyed the pointer is null, and only the emergency path is left to try.
  if (display) display->Restore(console::CursorAfter::kPageCursor);
  wincon::EmergencyRestore();
  EXPECT_EQ(s.attributes, 0x4F);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ends,
    testing::Values(EndCase{"Restore", End::kRestore}, EndCase{"Destroyed", End::kDestroyed},
                    EndCase{"Emergency", End::kEmergency}, EndCase{"Fault", End::kFault},
                    EndCase{"Close", End::kClose}, EndCase{"Logoff", End::kLogoff},
                    EndCase{"Shutdown", End::kShutdown}),
    testsupport::CaseName());

TEST(ConsoleDisplay, AfterTheNoticeTheCursorGoesUnderIt) {
  FakeState s;
  // 40 x 10 is too small in both directions, so the notice is shown and the page's own cursor
  // position means nothing on the screen.
  s.window = {0, 0, 39, 9};
  auto display = Open(s);
  display->Present(ListPage());
  display->Restore(console::CursorAfter::kPageCursor);
  EXPECT_EQ(s.cursor_at.X, 0);
  // 40 columns take the words in two lines.
  EXPECT_EQ(s.cursor_at.Y, 2);
}

}  // namespace
