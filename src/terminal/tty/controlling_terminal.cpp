// The terminal display: poll on the keys and the wake pipe, recorded signals and the typed
// suspend character acted on between frames, the start-up question's answers taken from the
// input, and the picture (the page, or the notice while it does not fit) sent as one write per
// frame.
#include "terminal/tty/controlling_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/glyphs_cp437.h"
#include "console/keys.h"
#include "io/printable.h"
#include "io/translation.h"
#include "io/write_all.h"
#include "terminal/input/key_decoder.h"
#include "terminal/input/startup_query.h"
#include "terminal/locale_charset.h"
#include "terminal/output/terminal_picture.h"
#include "terminal/term_caps.h"
#include "terminal/tty/mouse_reporting.h"
#include "terminal/tty/tty_modes.h"

namespace terminal {

namespace {

using console::Input;
using console::Page;

constexpr const char* kNoTerminal = N_("kein Terminal (/dev/tty lässt sich nicht öffnen)");
constexpr const char* kNoRawMode = N_("das Terminal (/dev/tty) kann nicht eingestellt werden");
constexpr const char* kNoDescriptor =
    N_("keine freien Dateideskriptoren (/dev/tty lässt sich nicht öffnen)");
constexpr int kNoTerminalStatus = 1;
// The number of the I/O stop for too many open files.
constexpr int kNoDescriptorStatus = 4;

// The most input taken in one go; the rest waits for the next poll, so a flood cannot starve
// the screen.
constexpr std::size_t kMaxInputPerPoll = std::size_t{64} * 1024;

std::int64_t NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// An environment variable set to something, as NO_COLOR counts.
bool Requested(const char* name) {
  const char* value = std::getenv(name);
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
           bool monochrome, bool stdout_is_console, bool mouse)
      : fd_(fd),
        input_(input),
        mode_(std::move(mode)),
        caps_(std::move(caps)),
        charset_(std::move(charset)),
        picture_(caps_, monochrome, charset_),
        decoder_(charset_.Utf8(), EntryKeys(caps_.keys)),
        mouse_(mouse),
        monochrome_(monochrome),
        stdout_is_console_(stdout_is_console),
        suspend_character_(mode_->SuspendCharacter()) {
    ReadSize();
    UpdateEmergencyRestore();
    // Asked before anything is drawn, and only in the language the terminal speaks; the
    // answers come with the keys.
    if (caps_.Ecma()) Write(query_.Ask(NowMs()));
    // The keypad sends the entry's key strings from here on.
    Write(caps_.keypad_on);
  }
  ~Terminal() override {
    Restore(console::CursorAfter::kPageCursor);
    mode_.reset();
    ::close(input_);
    ::close(fd_);
  }

  void Present(const Page& page) override {
    if (restored_) return;
    // The first frame waits for the answers (the files were read meanwhile), so that it can
    // already be synchronized where the terminal has that.
    if (!presented_) {
      presented_ = true;
      AwaitAnswers();
    }
    frame_.clear();
    picture_.Present(page, frame_);
    // Clicks are for the page, and only while it is shown.
    mouse_.Want(page.mouse && !picture_.NoticeShown(), frame_);
    if (frame_.empty()) return;
    // Before the write: a signal that ends the program during it or right after must leave the
    // cursor where this frame puts it and the mouse modes as it sets them, not as an older one
    // did.
    UpdateEmergencyRestore();
    if (!Write(frame_)) HungUp();
  }

  Input ReadInput() override {
    Input input;
    ReadInto(input);
    return input;
  }

  Input WaitForInput(const Page& page) override {
    // One Input, filled where it lies and returned as it is: no copy on the way out.
    Input input;
    while (!restored_) {
      Act(TakeSignals(), page);
      ReadInto(input);
      if (!input.empty()) break;
      if (suspend_typed_) continue;  // stopped at the top of the loop, as for SIGTSTP
      Present(page);
      int timeout = -1;
      if (const auto deadline = decoder_.Deadline()) {
        timeout = static_cast<int>(std::max<std::int64_t>(0, *deadline - NowMs()));
      }
      pollfd fds[2] = {{input_, POLLIN, 0}, {mode_->WakeFd(), POLLIN, 0}};
      if (Poll(fds, 2, timeout) > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        HungUp();
      }
    }
    return input;
  }

  void Delay(const Page& page, Word ms) override {
    Present(page);
    const std::int64_t deadline = NowMs() + ms;
    for (;;) {
      Act(TakeSignals(), page);
      Present(page);  // repaints after a resize or a continue; nothing otherwise
      const std::int64_t left = deadline - NowMs();
      if (left <= 0) return;
      pollfd wake{mode_->WakeFd(), POLLIN, 0};
      Poll(&wake, 1, static_cast<int>(left));
    }
  }

  bool StdoutIsConsole() const override { return stdout_is_console_; }
  bool Monochrome() const override { return monochrome_; }

  void Restore(console::CursorAfter after) override {
    if (restored_) return;
    // Answers still on their way would reach the shell as typed text.
    if (!hung_up_) AwaitAnswers();
    restored_ = true;
    const std::string bytes = PutBack(after);
    // Where the terminal may be gone the bytes are tried once: a hung-up terminal takes none,
    // and one that no longer reads must not keep the program from ending.
    if (hung_up_) {
      io::WriteWithoutWaiting(fd_, bytes);
    } else {
      Write(bytes);
    }
    mode_->Leave();
  }

 private:
  // Blocks in poll; only meanwhile does an ending signal wait for the loop, which ends the
  // program in order. A signal recorded just before it has written to the wake pipe, so poll
  // returns at once.
  int Poll(pollfd* fds, nfds_t count, int timeout_ms) {
    mode_->SetWaiting(true);
    const int ready = ::poll(fds, count, timeout_ms);
    mode_->SetWaiting(false);
    return ready;
  }

  // The recorded signals, and a suspend character typed.
  unsigned TakeSignals() {
    return mode_->TakeSignals() | (std::exchange(suspend_typed_, false) ? kSigTstp : 0u);
  }

  // Acts on the signals the handlers recorded; `page` is what the console shows meanwhile.
  void Act(unsigned signals, const Page& page) {
    if (signals == 0 || restored_) return;
    if ((signals & kSigEnd) != 0) EndInOrder(mode_->EndingSignal(), page);
    bool repaint = false;
    // Where the kernel would discard the stop, the request is ignored: nothing is put back.
    if ((signals & kSigTstp) != 0 && mode_->CanStop()) {
      Present(page);
      if (!Write(PutBack(console::CursorAfter::kPageCursor))) HungUp();
      mode_->Suspend();
      Write(caps_.keypad_on);
      repaint = true;
    }
    if ((signals & kSigCont) != 0) {
      // Whoever had the terminal meanwhile may have changed its settings, modes and picture.
      mode_->Reenter();
      mouse_.Forget();
      Write(caps_.keypad_on);
      repaint = true;
    }
    if ((signals & kSigWinch) != 0) repaint = true;
    // Painted at once, before any key that came meanwhile is read: whether Enter is dropped
    // behind the notice must follow the picture for the terminal's new size.
    if (repaint) {
      Repaint();
      Present(page);
    }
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

  // The input that has arrived, added to `input` (empty); nothing once restored.
  void ReadInto(Input& input) {
    if (restored_) return;
    if (!Collect()) HungUp();
    if (events_.empty() && !interrupted_) return;
    MoveEventsInto(input);
    input.ctrl_break = input.ctrl_break || interrupted_;
    interrupted_ = false;
  }

  // Reads what has arrived (at most kMaxInputPerPoll) and decodes it; the answers among it go
  // to the start-up question at once, the keys and mouse events wait in events_ to be handed
  // out. False when the terminal is gone.
  bool Collect() {
    read_.clear();
    bool alive = true;
    char buffer[4096];
    while (read_.size() < kMaxInputPerPoll) {
      const ssize_t n = ::read(input_, buffer, sizeof buffer);
      if (n > 0) {
        read_.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      alive = !(n < 0 && errno == EIO);
      break;  // 0 or EAGAIN: nothing more is waiting
    }
    // Nothing came and nothing waits for the Escape timeout: there is nothing to decode.
    if (read_.empty() && !decoder_.Deadline()) return alive;
    // The Escape timeout runs from now, when nothing more was waiting, never from before a read
    // that a busy machine made slow.
    const std::int64_t now = NowMs();
    decoder_.Feed(read_, now);
    const std::size_t old = events_.size();
    decoder_.Drain(now, events_);
    if (events_.size() != old) {
      std::erase_if(events_, [this](const InputEvent& event) {
        if (std::holds_alternative<KeyPress>(event) ||
            std::holds_alternative<console::MouseEvent>(event)) {
          return false;
        }
        query_.Take(event);
        return true;
      });
      picture_.SetSynchronized(query_.Synchronized());
    }
    return alive;
  }

  // Takes into `input` what is at the front of the keys and mouse events waiting, in the order they
  // came. Ctrl-C arrives as byte 3 (raw mode has no signal keys) and is Ctrl-Break; the suspend
  // character is no key either: taking stops behind it and suspend_typed_ is set, so that the
  // keys typed after it come once the stop is over.
  void MoveEventsInto(Input& input) {
    std::size_t i = 0;
    while (i < events_.size() && !suspend_typed_) {
      const InputEvent& event = events_[i++];
      if (const auto* mouse = std::get_if<console::MouseEvent>(&event)) {
        input.mouse.push_back({input.keys.size(), *mouse});
        continue;
      }
      const KeyPress key = std::get<KeyPress>(event);
      if (key.code == console::key::kExtended) {
        input.keys += static_cast<char>(key.code);
        input.keys += static_cast<char>(key.scan);
      } else if (key.code == console::key::kCtrlC) {
        input.ctrl_break = true;
      } else if (key.code == console::key::kEnter && picture_.NoticeShown()) {
        // Enter would write a printer the user cannot see; the keys that only move or end act.
      } else if (key.code == suspend_character_) {
        suspend_typed_ = true;
      } else {
        input.keys += static_cast<char>(key.code);
      }
    }
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Waits for the answers to the start-up question, at most until its deadline; the keys that
  // come meanwhile stay keys.
  void AwaitAnswers() {
    for (auto deadline = query_.Deadline(); deadline; deadline = query_.Deadline()) {
      const std::int64_t now = NowMs();
      if (*deadline <= now) return;
      pollfd fd{input_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(*deadline - now)) <= 0 || !Collect()) return;
    }
  }

  bool Write(std::string_view bytes) {
    if (hung_up_) return false;
    if (io::WriteAll(fd_, bytes)) return true;
    hung_up_ = true;
    mode_->MarkHungUp();
    return false;
  }

  // Ends by `sig` with the last page shown and the terminal put back; after a hang-up without
  // writing anything that could wait.
  [[noreturn]] void EndInOrder(int sig, const Page& page) {
    if (sig == SIGHUP) HungUp();
    Present(page);
    Restore(console::CursorAfter::kPageCursor);
    EndBySignal(sig);
  }

  // The terminal is gone or hung up: the put-back tried once, the settings back as far as it
  // still takes them, then the end as SIGHUP's.
  [[noreturn]] void HungUp() {
    hung_up_ = true;
    mode_->MarkHungUp();
    Restore(console::CursorAfter::kPageCursor);
    EndBySignal(SIGHUP);
  }

  // The put-back for the shell: the picture's, mouse reporting off, the keypad as the shell
  // expects it. Reporting counts as off from here on, so the next frame switches it on again
  // where the page still wants it.
  std::string PutBack(console::CursorAfter after) {
    std::string bytes = picture_.PutBack(after);
    mouse_.TurnOff(bytes);
    bytes += caps_.keypad_off;
    return bytes;
  }

  // What a fatal signal writes changes with the frames (the cursor shape, synchronized output,
  // the mouse).
  void UpdateEmergencyRestore() {
    std::string bytes = picture_.EmergencyRestore();
    mouse_.AppendOff(bytes);
    bytes += caps_.keypad_off;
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
  MouseReporting mouse_;
  StartupQuery query_;
  bool monochrome_;
  bool stdout_is_console_;
  bool restored_ = false;
  bool hung_up_ = false;
  bool interrupted_ = false;  // SIGINT came: Ctrl-Break with the next input
  bool presented_ = false;    // a frame was asked for
  std::optional<unsigned char> suspend_character_;
  bool suspend_typed_ = false;      // the suspend character came: a stop at the next wait
  std::string frame_;               // reused from frame to frame
  std::string read_;                // the bytes of one read
  std::vector<InputEvent> events_;  // decoded, not yet handed out
  std::string emergency_;
};

}  // namespace

std::unique_ptr<console::Display> OpenTerminal(std::string& error, int& status, bool mouse) {
  // Too few descriptors is no lack of a terminal, and says so.
  const auto refuse = [&](int err, const char* otherwise) {
    const bool descriptors = err == EMFILE || err == ENFILE;
    error = io::Tr(descriptors ? kNoDescriptor : otherwise);
    status = descriptors ? kNoDescriptorStatus : kNoTerminalStatus;
    return nullptr;
  };
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(errno, kNoTerminal);
  // A terminal that cannot place the cursor cannot show a page: refused before anything is
  // written to it.
  const char* term = std::getenv("TERM");
  EntryKind kind = EntryKind::kUnknown;
  TermCaps caps = CapsFromTerminfo(term, &kind);
  if (kind == EntryKind::kPrinter || !caps.Addressing()) {
    const std::string format =
        kind == EntryKind::kPrinter
            ? io::Tr("das Terminal (TERM=%1) ist ein Drucker, kein Bildschirm")
            : io::Tr("das Terminal (TERM=%1) kann den Cursor nicht setzen");
    error = io::Fill(format, {io::Printable(term != nullptr ? term : "")});
    status = kNoTerminalStatus;
    ::close(fd);
    return nullptr;
  }
  const bool monochrome = Requested("NO_COLOR") || caps.colors < 8;
  const bool with_mouse = mouse && caps.mouse && !Requested("DAT2TDT_NO_MOUSE");
  const bool stdout_is_console = IsControllingTerminal(STDOUT_FILENO, fd);
  const int input = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  std::unique_ptr<TtyMode> mode = input >= 0 ? TtyMode::Enter(fd) : nullptr;
  if (!mode) {
    const int err = errno;
    const char* otherwise = ::isatty(fd) == 1 ? kNoRawMode : kNoTerminal;
    if (input >= 0) ::close(input);
    ::close(fd);
    return refuse(err, otherwise);
  }
  return std::make_unique<Terminal>(fd, input, std::move(mode), std::move(caps),
                                    LocaleCharset(io::UserCodeset(), console::Cp437Ascii),
                                    monochrome, stdout_is_console, with_mouse);
}

}  // namespace terminal
