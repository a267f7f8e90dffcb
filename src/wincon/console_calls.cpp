// The system's console calls, each passed straight through.
#include "wincon/console_calls.h"

namespace wincon {

namespace {

// Turns each Win32 result into the interface's plain form: a nonzero BOOL becomes true, and a
// failed count becomes 0. The object has no state of its own, and the handles stay the caller's to
// close.
class SystemCalls final : public ConsoleCalls {
 public:
  bool GetMode(HANDLE h, DWORD& mode) override { return ::GetConsoleMode(h, &mode) != 0; }
  bool SetMode(HANDLE h, DWORD mode) override { return ::SetConsoleMode(h, mode) != 0; }
  bool GetBufferInfo(HANDLE out, CONSOLE_SCREEN_BUFFER_INFO& info) override {
    return ::GetConsoleScreenBufferInfo(out, &info) != 0;
  }
  bool GetCursorInfo(HANDLE out, CONSOLE_CURSOR_INFO& info) override {
    return ::GetConsoleCursorInfo(out, &info) != 0;
  }
  bool SetCursorInfo(HANDLE out, const CONSOLE_CURSOR_INFO& info) override {
    return ::SetConsoleCursorInfo(out, &info) != 0;
  }
  bool SetCursorPosition(HANDLE out, COORD at) override {
    return ::SetConsoleCursorPosition(out, at) != 0;
  }
  bool SetTextAttribute(HANDLE out, WORD attributes) override {
    return ::SetConsoleTextAttribute(out, attributes) != 0;
  }
  // The system overwrites `rect` with the cells it really wrote, so a caller passes a copy it can
  // lose.
  bool WriteOutput(HANDLE out, const CHAR_INFO* cells, COORD size, COORD from,
                   SMALL_RECT& rect) override {
    return ::WriteConsoleOutputW(out, cells, size, from, &rect) != 0;
  }
  UINT GetInputCodePage() override { return ::GetConsoleCP(); }
  UINT GetOutputCodePage() override { return ::GetConsoleOutputCP(); }
  bool SetInputCodePage(UINT cp) override { return ::SetConsoleCP(cp) != 0; }
  bool SetOutputCodePage(UINT cp) override { return ::SetConsoleOutputCP(cp) != 0; }
  DWORD PendingInput(HANDLE in) override {
    DWORD n = 0;
    return ::GetNumberOfConsoleInputEvents(in, &n) ? n : 0;
  }
  // The system call blocks while the queue is empty, so a caller that must not wait asks
  // PendingInput first.
  DWORD ReadInput(HANDLE in, INPUT_RECORD* records, DWORD count) override {
    DWORD n = 0;
    return ::ReadConsoleInputW(in, records, count, &n) ? n : 0;
  }
  void Wait(HANDLE in, HANDLE wake, DWORD ms) override {
    // Unread records keep a console input handle signalled, so a pure delay leaves it out;
    // otherwise one waiting key would end every wait at once.
    if (in == nullptr) {
      ::WaitForSingleObject(wake, ms);
      return;
    }
    // Either handle ends the wait. Nothing reports which one, or a timeout, so the caller checks
    // again.
    const HANDLE both[2] = {in, wake};
    ::WaitForMultipleObjects(2, both, FALSE, ms);
  }
  // The 64-bit count does not wrap after 49.7 days as the 32-bit one does.
  std::int64_t NowMs() override { return static_cast<std::int64_t>(::GetTickCount64()); }
};

}  // namespace

std::unique_ptr<ConsoleCalls> SystemConsoleCalls() {
  return std::make_unique<SystemCalls>();
}

}  // namespace wincon
