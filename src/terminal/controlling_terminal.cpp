// The terminal display: poll on the keys and the wake pipe, recorded signals acted on between
// frames, the start-up question's answers taken from the input, and the picture (the page, or
// the notice while it does not fit) sent as one write per frame.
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
#include <vector>

#include "console/keys.h"
#include "console/write_all.h"
#include "terminal/glyphs_cp437.h"
#include "terminal/key_decoder.h"
#include "terminal/locale_charset.h"
#include "terminal/startup_query.h"
#include "terminal/term_caps.h"
#include "terminal/terminal_picture.h"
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

class Terminal final : public console::Display {
 public:
  Terminal(int fd, int input, std::unique_ptr<TtyMode> mode, TermCaps caps, LocaleCharset charset,
           bool monochrome, bool stdout_is_console)
      : fd_(fd),
        input_(input),
        mode_(std::move(mode)),
        caps_(std::move(caps)),
        charset_(std::move(charset)),
        picture_(caps_, monochrome, charset_),
        decoder_(charset_.Utf8()),
        monochrome_(monochrome),
        stdout_is_console_(stdout_is_console) {
    events_.reserve(256);
    ReadSize();
    UpdateEmergencyRestore();
    // Asked before anything is drawn; the answers come with the keys.
    Write(query_.Ask(NowMs()));
  }
  ~Terminal() override {
    Restore();
    mode_.reset();
    ::close(input_);
    ::close(fd_);
  }

  void Present(const Page& page) override {
    if (restored_) return;
    frame_.clear();
    picture_.Present(page, frame_);
    if (frame_.empty()) return;
    if (!Write(frame_)) HungUp();
    UpdateEmergencyRestore();
  }

  Input ReadInput() override {
    if (restored_) return {};
    const std::int64_t now = NowMs();
    if (!ReadAvailable(now)) HungUp();
    events_.clear();
    decoder_.Drain(now, events_);
    Input input = Take(events_);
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
    if (!hung_up_) AwaitAnswers();
    restored_ = true;
    if (!hung_up_) Write(picture_.PutBack());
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
      if (!Write(picture_.PutBack())) HungUp();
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
    picture_.Invalidate();
  }

  // An unknown size (0) counts as large enough: better a picture than a notice nobody needs.
  void ReadSize() {
    winsize ws{};
    const bool known = ::ioctl(fd_, TIOCGWINSZ, &ws) == 0;
    picture_.Resize(known ? TermSize{ws.ws_row, ws.ws_col} : TermSize{0, 0});
  }

  // Reads what has arrived into the decoder (at most kMaxInputPerPoll); false when the
  // terminal is gone.
  bool ReadAvailable(std::int64_t now) {
    char buffer[4096];
    std::size_t taken = 0;
    while (taken < kMaxInputPerPoll) {
      const ssize_t n = ::read(input_, buffer, sizeof buffer);
      if (n > 0) {
        decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), now);
        taken += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EIO) return false;
      break;  // 0 or EAGAIN: nothing more has arrived
    }
    return true;
  }

  // The keys among `events`, Ctrl-C (byte 3: raw mode has no signal keys) as Ctrl-Break; the
  // answers go to the start-up question.
  Input Take(const std::vector<InputEvent>& events) {
    Input input;
    for (const InputEvent& event : events) {
      const auto* key = std::get_if<KeyPress>(&event);
      if (key == nullptr) {
        query_.Take(event);
        picture_.SetSynchronized(query_.Synchronized());
      } else if (key->code == console::key::kExtended) {
        input.keys += static_cast<char>(key->code);
        input.keys += static_cast<char>(key->scan);
      } else if (key->code == console::key::kCtrlC) {
        input.ctrl_break = true;
      } else {
        input.keys += static_cast<char>(key->code);
      }
    }
    return input;
  }

  // Answers still on their way would reach the shell as typed text: they are waited for, at
  // most until the question's deadline, and read away with whatever came along.
  void AwaitAnswers() {
    for (auto deadline = query_.Deadline(); deadline; deadline = query_.Deadline()) {
      const std::int64_t now = NowMs();
      if (*deadline <= now) return;
      pollfd fd{input_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(*deadline - now)) <= 0) return;
      if (!ReadAvailable(NowMs())) return;
      events_.clear();
      decoder_.Drain(NowMs(), events_);
      Take(events_);
    }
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

  // What a fatal signal writes changes with the frames (the cursor shape, synchronized output).
  void UpdateEmergencyRestore() {
    std::string bytes = picture_.EmergencyRestore();
    if (bytes != emergency_) {
      mode_->SetEmergencyRestore(bytes);
      emergency_ = std::move(bytes);
    }
  }

  int fd_;     // frames out, settings, size
  int input_;  // keys in: a non-blocking descriptor of its own, so a read never waits, even
               // when someone else left the terminal in line mode
  std::unique_ptr<TtyMode> mode_;
  const TermCaps caps_;
  const LocaleCharset charset_;
  TerminalPicture picture_;
  KeyDecoder decoder_;
  StartupQuery query_;
  bool monochrome_;
  bool stdout_is_console_;
  bool restored_ = false;
  bool hung_up_ = false;
  bool interrupted_ = false;  // SIGINT came: Ctrl-Break with the next input
  std::string frame_;         // reused from frame to frame
  std::vector<InputEvent> events_;
  std::string emergency_;
};

}  // namespace

std::unique_ptr<console::Display> OpenTerminal(std::string& error) {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = kNoTerminal;
    return nullptr;
  }
  // A terminal that cannot place the cursor cannot show a page: refused before anything is
  // written to it.
  const char* term = std::getenv("TERM");
  TermCaps caps = CapsFromTerminfo(term);
  if (!caps.cup) {
    error = std::string("das Terminal (TERM=") + term + ") kann den Cursor nicht setzen";
    ::close(fd);
    return nullptr;
  }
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
  return std::make_unique<Terminal>(fd, input, std::move(mode), std::move(caps),
                                    LocaleCharset(LocaleCharset::UserCodeset(), Cp437Ascii),
                                    monochrome, stdout_is_console);
}

}  // namespace terminal
