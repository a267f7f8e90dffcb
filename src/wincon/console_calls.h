// The Windows console calls the console display makes, behind one interface, so that tests can
// put a fake console in the real one's place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace wincon {

class ConsoleCalls {
 public:
  virtual ~ConsoleCalls() = default;
  virtual bool GetMode(HANDLE h, DWORD& mode) = 0;
  virtual bool SetMode(HANDLE h, DWORD mode) = 0;
  virtual bool GetBufferInfo(HANDLE out, CONSOLE_SCREEN_BUFFER_INFO& info) = 0;
  virtual bool GetCursorInfo(HANDLE out, CONSOLE_CURSOR_INFO& info) = 0;
  virtual bool SetCursorInfo(HANDLE out, const CONSOLE_CURSOR_INFO& info) = 0;
  virtual bool SetCursorPosition(HANDLE out, COORD at) = 0;
  virtual bool SetTextAttribute(HANDLE out, WORD attributes) = 0;
  // WriteConsoleOutputW: the cells of `size`, from their cell `from`, into `rect`.
  virtual bool WriteOutput(HANDLE out, const CHAR_INFO* cells, COORD size, COORD from,
                           SMALL_RECT& rect) = 0;
  virtual UINT GetInputCodePage() = 0;
  virtual UINT GetOutputCodePage() = 0;
  virtual bool SetInputCodePage(UINT cp) = 0;
  virtual bool SetOutputCodePage(UINT cp) = 0;
  // The input records waiting, without waiting for one.
  virtual DWORD PendingInput(HANDLE in) = 0;
  // ReadConsoleInputW of at most `count` records; how many came.
  virtual DWORD ReadInput(HANDLE in, INPUT_RECORD* records, DWORD count) = 0;
  // Waits until input waits in `in` (null: only `wake` counts) or `wake` is set, at most `ms`
  // (INFINITE: no limit).
  virtual void Wait(HANDLE in, HANDLE wake, DWORD ms) = 0;
  // Milliseconds of a monotonic clock.
  virtual std::int64_t NowMs() = 0;
};

// The calls of the system itself.
std::unique_ptr<ConsoleCalls> SystemConsoleCalls();

}  // namespace wincon
