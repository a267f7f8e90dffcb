// The console display: a frame writes the rows that changed as rectangles with
// WriteConsoleOutputW and places the cursor; input records become keys and mouse events; the
// control handler only records Ctrl-C and wakes the wait, except at the window's close, when it
// puts the console back itself, since the program ends right after.
#include "wincon/console_display.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

#include "wincon/console_cells.h"
#include "wincon/console_keys.h"

namespace wincon {

namespace {

constexpr const char* kNoConsole = "keine Konsole (CONIN$/CONOUT$ lässt sich nicht öffnen)";
constexpr int kNoConsoleStatus = 1;
// The underline cursor of the PC, in percent of the cell.
constexpr DWORD kCursorSize = 25;
constexpr DWORD kRecordsPerRead = 64;

// The console as it was found.
struct Found {
  DWORD in_mode = 0, out_mode = 0;
  UINT in_cp = 0, out_cp = 0;
  CONSOLE_CURSOR_INFO cursor{};
  WORD attributes = 0x07;
};

// What the control handler, on the system's thread, may reach: set once before it is
// installed, read only afterwards.
struct Handler {
  ConsoleCalls* calls = nullptr;
  HANDLE in = nullptr, out = nullptr, wake = nullptr;
  Found found;
  std::atomic<bool> armed{false};
  std::atomic<bool> interrupted{false};
};
Handler handler;

void PutBack(ConsoleCalls& calls, HANDLE in, HANDLE out, const Found& f) {
  calls.SetMode(in, f.in_mode);
  calls.SetMode(out, f.out_mode);
  calls.SetInputCodePage(f.in_cp);
  calls.SetOutputCodePage(f.out_cp);
  calls.SetCursorInfo(out, f.cursor);
  calls.SetTextAttribute(out, f.attributes);
}

}  // namespace

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      handler.interrupted = true;
      if (handler.wake != nullptr) ::SetEvent(handler.wake);
      return TRUE;
    default:
      // The window closes, the user logs off or the system shuts down: the program ends when
      // this returns.
      if (handler.armed.exchange(false)) {
        PutBack(*handler.calls, handler.in, handler.out, handler.found);
      }
      return FALSE;
  }
}

LONG WINAPI OnFault(EXCEPTION_POINTERS* /*fault*/) {
  if (handler.armed.exchange(false)) {
    PutBack(*handler.calls, handler.in, handler.out, handler.found);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

namespace {

// abort(): the console put back, then abort's own end.
void OnAbort(int sig) {
  OnFault(nullptr);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

bool Requested(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

class ConsoleDisplay final : public console::Display {
 public:
  ConsoleDisplay(std::unique_ptr<ConsoleCalls> calls, HANDLE in, HANDLE out,
                 const DisplayOptions& options)
      : calls_(std::move(calls)), in_(in), out_(out), options_(options) {
    calls_->GetMode(in_, found_.in_mode);
    calls_->GetMode(out_, found_.out_mode);
    found_.in_cp = calls_->GetInputCodePage();
    found_.out_cp = calls_->GetOutputCodePage();
    calls_->GetCursorInfo(out_, found_.cursor);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (calls_->GetBufferInfo(out_, info)) {
      found_.attributes = info.wAttributes;
      window_ = info.srWindow;
    }
    look_ = Look{options_.monochrome, found_.attributes};
    wake_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    handler.calls = calls_.get();
    handler.in = in_;
    handler.out = out_;
    handler.wake = wake_;
    handler.found = found_;
    handler.interrupted = false;
    handler.armed = true;
    ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
    ::SetUnhandledExceptionFilter(OnFault);
    std::signal(SIGABRT, OnAbort);
    calls_->SetMode(in_, InputMode(false));
  }
  ~ConsoleDisplay() override {
    Restore(console::CursorAfter::kPageCursor);
    ::SetConsoleCtrlHandler(OnControlEvent, FALSE);
    handler.wake = nullptr;
    if (wake_ != nullptr) ::CloseHandle(wake_);
  }

  void Present(const console::Page& page) override {
    if (restored_) return;
    ReadWindow();
    const int cols = window_.Right - window_.Left + 1;
    const int rows = window_.Bottom - window_.Top + 1;
    const Extent needed = Drawn(page);
    if (needed.cols > cols || needed.rows > rows) {
      ShowNotice(cols, rows, needed);
      WantMouse(false);
      return;
    }
    notice_ = std::nullopt;
    for (const Rect& r : ChangedRects(shown_ ? &*shown_ : nullptr, page, cols, rows)) {
      Write(page, r);
    }
    shown_ = page;
    PlaceCursor(page, cols, rows);
    WantMouse(page.mouse);
  }

  console::Input ReadInput() override {
    console::Input input;
    if (restored_) return input;
    INPUT_RECORD records[kRecordsPerRead];
    while (calls_->PendingInput(in_) > 0) {
      const DWORD n = calls_->ReadInput(in_, records, kRecordsPerRead);
      for (DWORD i = 0; i < n; ++i) Take(records[i], input);
      if (n < kRecordsPerRead) break;
    }
    if (handler.interrupted.exchange(false)) input.ctrl_break = true;
    return input;
  }

  console::Input WaitForInput(const console::Page& page) override {
    for (;;) {
      console::Input input = ReadInput();
      if (!input.empty() || restored_) return input;
      Present(page);
      calls_->Wait(in_, wake_, INFINITE);
    }
  }

  void Delay(const console::Page& page, Word ms) override {
    Present(page);
    const std::int64_t deadline = calls_->NowMs() + ms;
    for (std::int64_t left = ms; left > 0; left = deadline - calls_->NowMs()) {
      calls_->Wait(nullptr, wake_, static_cast<DWORD>(left));
    }
  }

  bool StdoutIsConsole() const override { return options_.stdout_is_console; }
  bool Monochrome() const override { return options_.monochrome; }

  void Restore(console::CursorAfter after) override {
    if (restored_) return;
    restored_ = true;
    // After the notice the cursor goes under it, so that what follows does not overwrite it;
    // below the picture it goes to column 1 of the line under the last one drawn on.
    std::optional<int> row;
    if (notice_) {
      row = std::min(notice_->lines, notice_->rows - 1);
    } else if (after == console::CursorAfter::kBelowPicture && shown_) {
      row = std::min<int>(Drawn(*shown_).rows, window_.Bottom - window_.Top);
    }
    if (row) {
      calls_->SetCursorPosition(out_, {window_.Left, static_cast<SHORT>(window_.Top + *row)});
    }
    if (handler.armed.exchange(false)) PutBack(*calls_, in_, out_, found_);
  }

 private:
  struct NoticeShown {
    int cols, rows;
    Extent needed;
    int lines;
  };

  // Input as the program reads it: no line editing and no echo, resize events, Ctrl-C to the
  // handler; the mouse, without quick-edit's selection, only while wanted. Quick-edit as
  // found otherwise.
  DWORD InputMode(bool mouse) const {
    DWORD mode =
        (found_.in_mode & ~DWORD{ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT}) |
        ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT;
    if (mouse)
      mode = (mode | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS) & ~DWORD{ENABLE_QUICK_EDIT_MODE};
    return mode;
  }

  void WantMouse(bool want) {
    want = want && options_.mouse;
    if (want == mouse_on_) return;
    mouse_on_ = want;
    buttons_ = 0;
    calls_->SetMode(in_, InputMode(want));
  }

  // The visible window of the screen buffer: the page is drawn from its top-left. Another
  // window than before means the console may show anything there now.
  void ReadWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!calls_->GetBufferInfo(out_, info)) return;
    const SMALL_RECT& w = info.srWindow;
    if (w.Left != window_.Left || w.Top != window_.Top || w.Right != window_.Right ||
        w.Bottom != window_.Bottom) {
      window_ = w;
      Forget();
    }
  }

  void Forget() {
    shown_ = std::nullopt;
    notice_ = std::nullopt;
    cursor_ = std::nullopt;
  }

  void Write(const console::Page& page, const Rect& r) {
    const int width = r.right - r.left + 1;
    const int height = r.bottom - r.top + 1;
    cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        cells_[static_cast<std::size_t>(y * width + x)] =
            CellInfo(page.at(r.left + x, r.top + y), look_);
      }
    }
    SMALL_RECT to{
        static_cast<SHORT>(window_.Left + r.left), static_cast<SHORT>(window_.Top + r.top),
        static_cast<SHORT>(window_.Left + r.right), static_cast<SHORT>(window_.Top + r.bottom)};
    calls_->WriteOutput(out_, cells_.data(),
                        {static_cast<SHORT>(width), static_cast<SHORT>(height)}, {0, 0}, to);
  }

  void ShowNotice(int cols, int rows, Extent needed) {
    if (notice_ && notice_->cols == cols && notice_->rows == rows &&
        notice_->needed.cols == needed.cols && notice_->needed.rows == needed.rows) {
      return;
    }
    const Notice notice = NoticeCells(cols, rows, needed, found_.attributes);
    SMALL_RECT to = window_;
    calls_->WriteOutput(out_, notice.cells.data(),
                        {static_cast<SHORT>(cols), static_cast<SHORT>(rows)}, {0, 0}, to);
    // The notice replaced the picture: the page comes back whole.
    shown_ = std::nullopt;
    notice_ = NoticeShown{cols, rows, needed, notice.lines};
    CONSOLE_CURSOR_INFO hidden{kCursorSize, FALSE};
    calls_->SetCursorInfo(out_, hidden);
    cursor_ = std::nullopt;
  }

  void PlaceCursor(const console::Page& page, int cols, int rows) {
    const bool visible = page.cursor_visible && page.cursor_x < cols && page.cursor_y < rows;
    const Cursor want{page.cursor_x, page.cursor_y, visible};
    if (cursor_ && *cursor_ == want) return;
    if (!cursor_ || cursor_->visible != visible) {
      const CONSOLE_CURSOR_INFO info{kCursorSize, visible ? TRUE : FALSE};
      calls_->SetCursorInfo(out_, info);
    }
    if (!cursor_ || cursor_->x != want.x || cursor_->y != want.y) {
      calls_->SetCursorPosition(
          out_, {static_cast<SHORT>(window_.Left + std::min<int>(want.x, cols - 1)),
                 static_cast<SHORT>(window_.Top + std::min<int>(want.y, rows - 1))});
    }
    cursor_ = want;
  }

  void Take(const INPUT_RECORD& record, console::Input& input) {
    switch (record.EventType) {
      case KEY_EVENT:
        AppendPcKey(record.Event.KeyEvent, input.keys, input.ctrl_break);
        break;
      case MOUSE_EVENT: {
        if (!mouse_on_) break;
        mouse_.clear();
        AppendMouse(record.Event.MouseEvent, buttons_, window_, calls_->NowMs(), mouse_);
        for (const console::MouseEvent& e : mouse_) input.mouse.push_back({input.keys.size(), e});
        break;
      }
      case WINDOW_BUFFER_SIZE_EVENT:
        Forget();
        break;
      default:
        break;  // focus and menu events
    }
  }

  struct Cursor {
    int x, y;
    bool visible;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };

  std::unique_ptr<ConsoleCalls> calls_;
  HANDLE in_;
  HANDLE out_;
  DisplayOptions options_;
  Found found_;
  Look look_;
  HANDLE wake_ = nullptr;
  SMALL_RECT window_{0, 0, console::Page::kColumns - 1, console::Page::kRows - 1};
  std::optional<console::Page> shown_;
  std::optional<NoticeShown> notice_;
  std::optional<Cursor> cursor_;
  bool mouse_on_ = false;
  DWORD buttons_ = 0;
  bool restored_ = false;
  std::vector<CHAR_INFO> cells_;            // reused from frame to frame
  std::vector<console::MouseEvent> mouse_;  // the events of one record
};

}  // namespace

std::unique_ptr<console::Display> MakeConsoleDisplay(std::unique_ptr<ConsoleCalls> calls, HANDLE in,
                                                     HANDLE out, const DisplayOptions& options) {
  return std::make_unique<ConsoleDisplay>(std::move(calls), in, out, options);
}

std::unique_ptr<console::Display> OpenConsole(std::string& error, int& status, bool mouse) {
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE in = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  const HANDLE out = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || !::GetConsoleMode(in, &mode) ||
      !::GetConsoleMode(out, &mode)) {
    if (in != INVALID_HANDLE_VALUE) ::CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
    error = kNoConsole;
    status = kNoConsoleStatus;
    return nullptr;
  }
  DisplayOptions options;
  options.mouse = mouse && !Requested("DAT2TDT_NO_MOUSE");
  options.monochrome = Requested("NO_COLOR");
  options.stdout_is_console = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
  // The handles stay open for the whole run: the process's end closes them.
  return MakeConsoleDisplay(SystemConsoleCalls(), in, out, options);
}

void EmergencyRestore() {
  OnFault(nullptr);
}

}  // namespace wincon
