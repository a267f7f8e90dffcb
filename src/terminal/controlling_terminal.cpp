// The terminal display: poll on the keys and the wake pipe, recorded signals acted on between
// frames, and a notice in place of the page while the terminal is too small.
#include "terminal/controlling_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/keys.h"
#include "console/write_all.h"
#include "terminal/frame_presenter.h"
#include "terminal/key_decoder.h"
#include "terminal/locale_charset.h"
#include "terminal/sequences.h"
#include "terminal/size_notice.h"
#include "terminal/term_caps.h"
#include "terminal/tty_modes.h"

namespace terminal {

namespace {

using console::Input;
using console::Page;

constexpr const char* kNoTerminal = "kein Terminal (/dev/tty lässt sich nicht öffnen)";
constexpr const char* kNoRawMode = "das Terminal (/dev/tty) kann nicht eingestellt werden";

// The most input taken in one go; the rest waits for the next poll, so a flood cannot starve
// the screen.
constexpr std::size_t kMaxInputPerPoll = 64 * 1024;

std::int64_t NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool NoColorRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// True when `fd` is the controlling terminal that `tty` (opened as /dev/tty) stands for. Their
// device numbers differ (/dev/tty is a device of its own); only the controlling terminal
// reports our session, any other terminal refuses.
bool IsControllingTerminal(int fd, int tty) {
  if (::isatty(fd) != 1) return false;
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::tcgetsid(tty);
}

struct Size {
  int rows = 0;
  int cols = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Ctrl-C arrives as byte 3 (raw mode has no signal keys) and is Ctrl-Break; a 3 that is the
// scan code after a 0 is an extended key.
Input FromCodes(std::string_view codes) {
  Input input;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<Byte>(codes[i]);
    if (code == console::key::kExtended && i + 1 < codes.size()) {
      input.keys += codes[i];
      input.keys += codes[++i];
    } else if (code == console::key::kCtrlC) {
      input.ctrl_break = true;
    } else {
      input.keys += codes[i];
    }
  }
  return input;
}

class Terminal final : public console::Display {
 public:
  Terminal(int fd, int input, std::unique_ptr<TtyMode> mode, TermCaps caps, bool monochrome,
           bool stdout_is_console)
      : fd_(fd),
        input_(input),
        mode_(std::move(mode)),
        presenter_(caps, monochrome),
        decoder_(caps.utf8),
        utf8_(caps.utf8),
        monochrome_(monochrome),
        stdout_is_console_(stdout_is_console) {
    ReadSize();
    UpdateEmergencyRestore();
  }
  ~Terminal() override {
    Restore();
    mode_.reset();
    ::close(input_);
    ::close(fd_);
  }

  void Present(const Page& page) override {
    if (restored_) return;
    cursor_row_ = page.cursor_y;
    cursor_col_ = page.cursor_x;
    frame_.clear();
    if (Fits()) {
      notice_shown_ = false;
      presenter_.Frame(page, frame_);
    } else if (!notice_shown_ || notice_size_ != size_) {
      frame_ = SizeNotice(size_.cols, size_.rows, utf8_);
      notice_shown_ = true;
      notice_size_ = size_;
      // The notice replaced the picture: the page comes back whole.
      presenter_.Invalidate();
    }
    if (!frame_.empty() && !Write(frame_)) HungUp();
    UpdateEmergencyRestore();
  }

  Input ReadInput() override {
    if (restored_) return {};
    char buffer[4096];
    std::size_t taken = 0;
    const std::int64_t now = NowMs();
    while (taken < kMaxInputPerPoll) {
      const ssize_t n = ::read(input_, buffer, sizeof buffer);
      if (n > 0) {
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), now);
        taken += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EIO) HungUp();
      break;  // 0 or EAGAIN: nothing more has arrived
    }
    codes_.clear();
    decoder_.Drain(now, codes_);
    Input input = FromCodes(codes_);
    input.ctrl_break = input.ctrl_break || interrupted_;
    interrupted_ = false;
    return input;
  }

  Input WaitForInput(const Page& page) override {
    while (!restored_) {
      Act(mode_->TakeSignals(), page);
      Input input = ReadInput();
      if (!input.empty()) return input;
      Present(page);
      int timeout = -1;
      if (const auto deadline = decoder_.Deadline()) {
        timeout = static_cast<int>(std::max<std::int64_t>(0, *deadline - NowMs()));
      }
      // A signal after TakeSignals has written to the wake pipe, so this returns at once.
      pollfd fds[2] = {{input_, POLLIN, 0}, {mode_->WakeFd(), POLLIN, 0}};
      if (::poll(fds, 2, timeout) > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        HungUp();
      }
    }
    return {};
  }

  void Delay(const Page& page, Word ms) override {
    Present(page);
    const std::int64_t deadline = NowMs() + ms;
    for (;;) {
      Act(mode_->TakeSignals(), page);
      Present(page);  // repaints after a resize or a continue; nothing otherwise
      const std::int64_t left = deadline - NowMs();
      if (left <= 0) return;
      pollfd wake{mode_->WakeFd(), POLLIN, 0};
      ::poll(&wake, 1, static_cast<int>(left));
    }
  }

  bool StdoutIsConsole() const override { return stdout_is_console_; }
  bool Monochrome() const override { return monochrome_; }

  void Restore() override {
    if (restored_) return;
    restored_ = true;
    if (!hung_up_) Write(PutBackSequence());
    mode_->Leave();
    // An end asked for while the program was busy (writing the file, say) is honoured now
    // that the terminal is back, so the exit status tells the signal, not a normal end.
    const unsigned late = mode_->TakeSignals();
    if ((late & kSigHup) != 0) EndBySignal(SIGHUP);
    if ((late & (kSigTerm | kSigQuit)) != 0)
      EndBySignal((late & kSigTerm) != 0 ? SIGTERM : SIGQUIT);
  }

 private:
  // Acts on the signals the handlers recorded; `page` is what the console shows meanwhile.
  void Act(unsigned signals, const Page& page) {
    if (signals == 0 || restored_) return;
    if ((signals & kSigHup) != 0) HungUp();
    if ((signals & (kSigTerm | kSigQuit)) != 0) {
      Present(page);
      Restore();
      EndBySignal((signals & kSigTerm) != 0 ? SIGTERM : SIGQUIT);
    }
    if ((signals & kSigTstp) != 0) {
      Present(page);
      if (!Write(PutBackSequence())) HungUp();
      mode_->Suspend();
      Repaint();
    }
    if ((signals & kSigCont) != 0) {
      // Whoever had the terminal meanwhile may have changed its settings and picture.
      mode_->Reenter();
      Repaint();
    }
    if ((signals & kSigWinch) != 0) Repaint();
    // Ctrl-Break goes with the next input handed out.
    if ((signals & kSigInt) != 0) interrupted_ = true;
  }

  void Repaint() {
    ReadSize();
    presenter_.Invalidate();
    notice_shown_ = false;
  }

  void ReadSize() {
    winsize ws{};
    size_ = ::ioctl(fd_, TIOCGWINSZ, &ws) == 0 ? Size{ws.ws_row, ws.ws_col} : Size{};
  }

  // Unknown (0) counts as large enough: better a picture than a notice nobody needs.
  bool Fits() const {
    return size_.rows == 0 || size_.cols == 0 ||
           (size_.rows >= Page::kRows && size_.cols >= Page::kColumns);
  }

  bool Write(std::string_view bytes) {
    if (hung_up_) return false;
    if (console::WriteAll(fd_, bytes)) return true;
    hung_up_ = true;
    mode_->MarkHungUp();
    return false;
  }

  // The terminal is gone: settings back as far as it still takes them, then end as SIGHUP does.
  [[noreturn]] void HungUp() {
    hung_up_ = true;
    mode_->MarkHungUp();
    Restore();
    EndBySignal(SIGHUP);
  }

  // Colours and cursor back for the shell, with the cursor where the program has it: the
  // frames need not move a hidden cursor, and the shell goes on where it stands.
  std::string PutBackSequence() const {
    std::string bytes;
    if (!notice_shown_) seq::AppendCursorTo(bytes, cursor_row_, cursor_col_);
    bytes += presenter_.RestoreSequence();
    return bytes;
  }

  // What a fatal signal writes: cancel a sequence cut off mid-frame, end synchronized output,
  // then colours and cursor as for a normal end.
  void UpdateEmergencyRestore() {
    std::string bytes(1, seq::kCancel);
    bytes += seq::kSyncEnd;
    bytes += presenter_.RestoreSequence();
    if (bytes != emergency_) {
      mode_->SetEmergencyRestore(bytes);
      emergency_ = std::move(bytes);
    }
  }

  int fd_;     // frames out, settings, size
  int input_;  // keys in: a non-blocking descriptor of its own, so a read never waits, even
               // when someone else left the terminal in line mode
  std::unique_ptr<TtyMode> mode_;
  FramePresenter presenter_;
  KeyDecoder decoder_;
  bool utf8_;
  bool monochrome_;
  bool stdout_is_console_;
  Size size_;
  bool notice_shown_ = false;
  Size notice_size_;
  bool restored_ = false;
  bool hung_up_ = false;
  bool interrupted_ = false;  // SIGINT came: Ctrl-Break with the next input
  // The cursor of the page last presented: where the shell goes on.
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  std::string frame_;  // reused from frame to frame
  std::string codes_;
  std::string emergency_;
};

}  // namespace

std::unique_ptr<console::Display> OpenTerminal(std::string& error) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = kNoTerminal;
    return nullptr;
  }
  const bool utf8 = LocaleIsUtf8();
  const TermCaps caps = CapsFromTerminfo(std::getenv("TERM"), utf8);
  const bool monochrome = NoColorRequested() || caps.colors < 8;
  const bool stdout_is_console = IsControllingTerminal(STDOUT_FILENO, fd);
  const int input = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  std::unique_ptr<TtyMode> mode = input >= 0 ? TtyMode::Enter(fd) : nullptr;
  if (!mode) {
    error = ::isatty(fd) == 1 ? kNoRawMode : kNoTerminal;
    if (input >= 0) ::close(input);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<Terminal>(fd, input, std::move(mode), caps, monochrome,
                                    stdout_is_console);
}

}  // namespace terminal
