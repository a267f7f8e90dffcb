// The terminal backend: poll on the keys and the wake pipe, recorded signals acted on between
// frames, and a notice in place of the page while the terminal is too small.
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/key_decoder.h"
#include "console/presenter.h"
#include "console/sequences.h"
#include "console/session.h"
#include "console/term_caps.h"
#include "console/tty_mode.h"
#include "console/write_all.h"

namespace console {

namespace {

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

bool ContainsUtf8(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const std::string_view rest = name.substr(i);
    if (::strncasecmp(rest.data(), "utf-8", 5) == 0 || ::strncasecmp(rest.data(), "utf8", 4) == 0) {
      return true;
    }
  }
  return false;
}

// The locale's character set, as setlocale(LC_CTYPE, "") would find it, without changing the
// program's own locale (its byte handling stays that of the C locale).
bool LocaleIsUtf8() {
  if (locale_t loc = ::newlocale(LC_CTYPE_MASK, "", locale_t{})) {
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, loc), "UTF-8") == 0;
    ::freelocale(loc);
    return utf8;
  }
  // The locale is named but not installed here: its name still tells what the terminal speaks.
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return ContainsUtf8(value);
  }
  return false;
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

// "Please make the window at least 80 x 25", with the size it has now, word-wrapped to fit.
std::string Notice(Size size, bool utf8) {
  const std::string times = utf8 ? "\u00d7" : "x";
  const std::string text = std::string("Bitte das Fenster auf mindestens 80 ") + times +
                           " 25 Zeichen " + (utf8 ? "vergr\u00f6\u00dfern" : "vergroessern") +
                           " (jetzt " + std::to_string(size.cols) + " " + times + " " +
                           std::to_string(size.rows) + ").";
  std::string out;
  out += seq::kSgrReset;
  out += seq::kHome;
  out += seq::kEraseDisplay;
  int column = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view word(text.data() + start, end - start);
    int width = 0;
    for (const char c : word) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (column > 0 && column + 1 + width > size.cols) {
      out += seq::kCr;
      out += seq::kLf;
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += word;
    column += width;
    start = end + 1;
  }
  return out;
}

class Terminal final : public Backend {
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

  void Present() override {
    if (restored_) return;
    frame_.clear();
    if (Fits()) {
      notice_shown_ = false;
      presenter_.Frame(CurrentPage(), frame_);
    } else if (!notice_shown_ || notice_size_ != size_) {
      frame_ = Notice(size_, utf8_);
      notice_shown_ = true;
      notice_size_ = size_;
      // The notice replaced the picture: the page comes back whole.
      presenter_.Invalidate();
    }
    if (!frame_.empty() && !Write(frame_)) HungUp();
    UpdateEmergencyRestore();
  }

  void PollKeys() override {
    if (restored_) return;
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
    Queue(codes_);
  }

  void WaitForKeys() override {
    while (!restored_) {
      Act(mode_->TakeSignals());
      PollKeys();
      if (KeysWaiting() || BreakPending()) return;
      Present();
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
  }

  void Delay(Word ms) override {
    Present();
    const std::int64_t deadline = NowMs() + ms;
    for (;;) {
      Act(mode_->TakeSignals());
      Present();  // repaints after a resize or a continue; nothing otherwise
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
  // Acts on the signals the handlers recorded.
  void Act(unsigned signals) {
    if (signals == 0 || restored_) return;
    if ((signals & kSigHup) != 0) HungUp();
    if ((signals & (kSigTerm | kSigQuit)) != 0) {
      Present();
      Restore();
      EndBySignal((signals & kSigTerm) != 0 ? SIGTERM : SIGQUIT);
    }
    if ((signals & kSigTstp) != 0) {
      Present();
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
    if ((signals & kSigInt) != 0) RequestBreak();
  }

  // Ctrl-C arrives as byte 3 (raw mode has no signal keys) and is Ctrl-Break; a 3 that is the
  // scan code after a 0 is an extended key.
  static void Queue(std::string_view codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const auto code = static_cast<Byte>(codes[i]);
      if (code == 0 && i + 1 < codes.size()) {
        PushKey(0);
        PushKey(static_cast<Byte>(codes[++i]));
      } else if (code == 3) {
        RequestBreak();
      } else {
        PushKey(code);
      }
    }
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
    if (WriteAll(fd_, bytes)) return true;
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
    if (!notice_shown_) {
      const Page page = CurrentPage();
      seq::AppendCursorTo(bytes, page.cursor_y, page.cursor_x);
    }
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
  Presenter presenter_;
  KeyDecoder decoder_;
  bool utf8_;
  bool monochrome_;
  bool stdout_is_console_;
  Size size_;
  bool notice_shown_ = false;
  Size notice_size_;
  bool restored_ = false;
  bool hung_up_ = false;
  std::string frame_;  // reused from frame to frame
  std::string codes_;
  std::string emergency_;
};

}  // namespace

std::unique_ptr<Backend> OpenTerminal(std::string& error) {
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

}  // namespace console
