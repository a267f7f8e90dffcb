// The controlling terminal in a pseudo-terminal: raw mode, every way out, signals, resizes, keys.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "support/drucker_fixture.h"
#include "support/mouse_modes.h"
#include "support/pty_runner.h"
#include "support/signal_lists.h"
#include "support/vterm_screen.h"

namespace {

using namespace std::chrono_literals;
using testsupport::EndingSignals;
using testsupport::ExitStatus;
using testsupport::FaultSignals;
using testsupport::PtyOptions;
using testsupport::SameTermios;
using testsupport::SignalName;

// Generous, for sanitizer builds under a loaded test run; every wait ends once its condition holds.
constexpr auto kDeadline = 20s;

constexpr std::string_view kPage = "probe mode 3 \u2500\u2500";
constexpr std::string_view kNoTerminal = "kein Terminal (/dev/tty lässt sich nicht öffnen)\n";

std::string Setting(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + std::string(value);
}

// The environment with NAME=value set (or replaced).
std::vector<std::string> With(std::vector<std::string> env, std::string_view name,
                              std::string_view value) {
  std::erase_if(env, [&](const std::string& e) { return e.starts_with(std::string(name) + "="); });
  env.push_back(Setting(name, value));
  return env;
}

// The probe in its own directory on a fresh terminal, with a libvterm screen following it.
class Probe {
 public:
  explicit Probe(std::string_view mode, PtyOptions options = {})
      : screen_(options.rows, options.cols), runner_(Complete(std::move(options), mode), Feed()) {}

  testsupport::PtyRunner& Pty() { return runner_; }
  const std::filesystem::path& Dir() const { return dir_.path(); }
  testsupport::VtermScreen& Screen() { return screen_; }

  bool RowStartsWith(int row, std::string_view text) const {
    return row < screen_.Rows() && screen_.RowUtf8(row).starts_with(text);
  }
  // The row without its trailing blanks.
  std::string RowText(int row) const {
    std::string text = screen_.RowUtf8(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Every row without its trailing blanks, joined by blanks: the text as a wrapped notice
  // has it.
  std::string Text() const {
    std::string text;
    for (int row = 0; row < screen_.Rows(); ++row) {
      const std::string line = RowText(row);
      if (line.empty()) continue;
      if (!text.empty()) text += ' ';
      text += line;
    }
    return text;
  }
  bool Mentions(std::string_view text) const {
    for (int row = 0; row < screen_.Rows(); ++row) {
      if (screen_.RowUtf8(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool ShowsPage() const { return RowStartsWith(0, kPage); }
  bool WaitFor(const std::function<bool()>& done) { return runner_.WaitFor(done, kDeadline); }
  bool WaitForPage() {
    return WaitFor([this] { return ShowsPage(); });
  }
  bool Settled() const { return SameTermios(runner_.TermiosNow(), runner_.TermiosBefore()); }
  // The terminal as the user had it, for failure messages.
  std::string Settings() const {
    return "before: " + testsupport::Describe(runner_.TermiosBefore()) +
           "\nnow:    " + testsupport::Describe(runner_.TermiosNow());
  }
  void Resize(unsigned short rows, unsigned short cols) {
    screen_.Resize(rows, cols);
    runner_.Resize(rows, cols);
  }

 private:
  PtyOptions Complete(PtyOptions options, std::string_view mode) const {
    options.argv = {TERMINAL_PROBE, std::string(mode)};
    options.cwd = dir_.path();
    return options;
  }
  testsupport::PtyRunner::Sink Feed() {
    return [this](std::string_view bytes) { screen_.Feed(bytes); };
  }

  testsupport::TempDir dir_;
  testsupport::VtermScreen screen_;
  testsupport::PtyRunner runner_;
};

TEST(Terminal, RunsInRawModeWithoutEchoSignalKeysOrOutputProcessing) {
  Probe probe("keys");
  ASSERT_TRUE(probe.WaitForPage()) << probe.Pty().Output();
  const termios raw = probe.Pty().TermiosNow();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP), 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cc[VMIN], 0);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

// Each way out leaves the settings as they were, the conventional status, and the terminal as
// a shell wants it: cursor visible in its default shape, colours reset, no scrolling region.
// It also leaves the cursor where the program last showed it (the probe's is hidden, at row 4
// after "probe ready"), so that the shell goes on there, and mouse reporting off.
TEST(Terminal, PutsTheTerminalBackOnEveryWayOut) {
  struct Case {
    std::string name;
    const char* mode;
    std::function<void(Probe&)> act;
    ExitStatus status;
    const char* row4;  // what row 4 shows at the end
  };
  const auto send = [](std::string_view bytes) {
    return [bytes](Probe& probe) { ASSERT_TRUE(probe.Pty().Send(bytes)); };
  };
  const auto signal = [](int sig) { return [sig](Probe& probe) { probe.Pty().Signal(sig); }; };
  const auto nothing = [](Probe&) {};
  // The end is asked for while the program is blocked in a file operation, not waiting on the
  // console: it ends at once all the same.
  const auto signal_while_busy = [](int sig) {
    return [sig](Probe& probe) {
      const auto marker = probe.Dir() / "busy";
      ASSERT_TRUE(probe.WaitFor([&] { return std::filesystem::exists(marker); }));
      probe.Pty().Signal(sig);
    };
  };
  std::vector<Case> cases = {
      {"normal end", "end", nothing, ExitStatus::Exited(0), ""},
      // The stop's line is written after the terminal is back, at the program's cursor.
      {"I/O failure stop", "error", nothing, ExitStatus::Exited(5),
       "Runtime error 005 at open probe."},
      {"Ctrl-C typed", "keys", send("\x03"), ExitStatus::Exited(255), "^C"},
      {"SIGINT", "keys", signal(SIGINT), ExitStatus::Exited(255), "^C"},
      {"SIGTERM in a delay", "delay", signal(SIGTERM), ExitStatus::Signalled(SIGTERM), ""},
      {"abort", "abort", nothing, ExitStatus::Signalled(SIGABRT), ""},
  };
  std::vector<int> signals = EndingSignals();
  for (const int fault : FaultSignals()) signals.push_back(fault);
  for (const int sig : signals) {
    cases.push_back({SignalName(sig) + " waiting for a key", "keys", signal(sig),
                     ExitStatus::Signalled(sig), ""});
    cases.push_back({SignalName(sig) + " while busy", "busy", signal_while_busy(sig),
                     ExitStatus::Signalled(sig), ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe(c.mode);
    ASSERT_TRUE(probe.WaitForPage()) << probe.Pty().Output();
    c.act(probe);
    EXPECT_EQ(probe.Pty().Wait(kDeadline), c.status);
    EXPECT_TRUE(probe.Settled()) << probe.Settings();
    EXPECT_TRUE(probe.RowStartsWith(0, kPage));
    EXPECT_TRUE(probe.RowStartsWith(2, "probe ready"));
    EXPECT_EQ(probe.RowText(3), c.row4);
    const bool wrote_a_line = *c.row4 != '\0';
    EXPECT_EQ(probe.Screen().CursorRow(), wrote_a_line ? 4 : 3);
    EXPECT_EQ(probe.Screen().CursorCol(), 0);
    EXPECT_EQ(probe.Screen().PutBackFaults(), "");
    // Mouse reporting was on for the page, and both modes are off again.
    const testsupport::MouseModes mouse = testsupport::MouseModesIn(probe.Pty().Output());
    EXPECT_TRUE(mouse.switched_on);
    EXPECT_FALSE(mouse.LeftOn());
  }
}

// However the program learns of it: SIGHUP as the session's leader, only the hung-up terminal
// as a shell's job, the refused write after the SIGCONT where SIGHUP is ignored (nohup).
TEST(Terminal, HangUpEndsTheProgramAsSighupWould) {
  struct Case {
    const char* name;
    bool job_control;
    std::vector<int> ignored;
  };
  const Case cases[] = {
      {"session leader", false, {}},
      {"job of a shell", true, {}},
      {"SIGHUP ignored", false, {SIGHUP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions options;
    options.job_control = c.job_control;
    options.ignored_signals = c.ignored;
    Probe probe("keys", options);
    ASSERT_TRUE(probe.WaitForPage());
    probe.Pty().HangUp();
    EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Signalled(SIGHUP));
  }
}

// The settings of a fresh pseudo-terminal, for a test to change before the program starts.
termios FreshSettings() {
  int master = -1;
  int slave = -1;
  termios settings{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &settings);
    ::close(slave);
    ::close(master);
  }
  return settings;
}

// Suspended with SIGTSTP or the typed suspend character, the program puts the terminal back
// itself; stopped with SIGSTOP, the shell does. Either way, once continued it is in raw mode
// again and draws its page again.
TEST(Terminal, StopPutsTheTerminalBackAndContinueRepaints) {
  struct Way {
    const char* name;
    std::function<void(Probe&)> stop;
    bool puts_back;
  };
  const Way ways[] = {
      {"SIGTSTP", [](Probe& probe) { probe.Pty().Signal(SIGTSTP); }, true},
      {"SIGSTOP", [](Probe& probe) { probe.Pty().Signal(SIGSTOP); }, false},
      {"Ctrl-Z typed", [](Probe& probe) { ASSERT_TRUE(probe.Pty().Send("\x1a")); }, true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    PtyOptions options;
    options.job_control = true;
    Probe probe("keys", options);
    ASSERT_TRUE(probe.WaitForPage());
    // Twice: the second suspend must find the program's own handling again.
    std::string keys = "keys:";
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      way.stop(probe);
      EXPECT_TRUE(probe.WaitFor([&] {
        return probe.Pty().Stopped() &&
               (!way.puts_back || (probe.Settled() && probe.Screen().CursorVisible()));
      })) << probe.Settings();
      if (way.puts_back) {
        EXPECT_EQ(probe.Screen().PutBackFaults(), "");
      }
      // Meanwhile the shell had the terminal: its settings, its writing over the picture.
      probe.Pty().SetTermios(probe.Pty().TermiosBefore());
      probe.Screen().Feed("\x1b[H\x1b[2J$ fg");
      probe.Pty().Signal(SIGCONT);
      EXPECT_TRUE(probe.WaitFor([&] { return probe.ShowsPage() && !probe.Settled(); }));
      EXPECT_TRUE(probe.RowStartsWith(2, "probe ready"));
      ASSERT_TRUE(probe.Pty().Send("\x1b[A"));
      keys += " 0 " + std::to_string(console::key::kUp);
      EXPECT_TRUE(probe.WaitFor([&] { return probe.RowStartsWith(4, keys + " "); }));
    }
    ASSERT_TRUE(probe.Pty().Send("q"));
    EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
    EXPECT_TRUE(probe.Settled()) << probe.Settings();
  }
}

// Keys typed with the suspend character in one go: those before it before the stop, those after
// it once the program is continued, none of them lost, and the suspend character no key.
TEST(Terminal, KeysAroundTheSuspendCharacterKeepTheirOrder) {
  PtyOptions options;
  options.job_control = true;
  Probe probe("keys", options);
  ASSERT_TRUE(probe.WaitForPage());
  ASSERT_TRUE(
      probe.Pty().Send("a\x1a"
                       "b"));
  // Stopped, the program writes nothing more; what it wrote before may still be on its way.
  EXPECT_TRUE(probe.WaitFor([&] {
    return probe.Pty().Stopped() && probe.RowText(4) == "keys: 97";
  })) << probe.RowText(4);
  probe.Pty().Signal(SIGCONT);
  EXPECT_TRUE(probe.WaitFor([&] { return probe.RowStartsWith(4, "keys: 97 98 "); }))
      << probe.RowText(4);
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

// The suspend character is the one the terminal's settings name, and none where they disable
// it; where no shell could continue the program (its process group is orphaned, as the
// session's leader's is), it is ignored: no stop, no end, no key, nothing written.
TEST(Terminal, SuspendCharacterFollowsTheSettingsAndJobControl) {
  struct Case {
    const char* name;
    cc_t suspend;  // VSUSP in the settings the program starts with
    bool job_control;
    std::string_view typed;
    bool stops;
    const char* keys;  // row 5 afterwards, once "x" is typed after it
  };
  const Case cases[] = {
      {"Ctrl-Y as suspend character", 0x19, true, "\x19", true, "keys: 120"},
      {"Ctrl-Z then an ordinary key", 0x19, true, "\x1a", false, "keys: 26 120"},
      {"suspend character disabled", _POSIX_VDISABLE, true, "\x1a", false, "keys: 26 120"},
      {"orphaned process group", 0x1a, false, "\x1a", false, "keys: 120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyOptions options;
    options.job_control = c.job_control;
    options.settings = FreshSettings();
    options.settings->c_cc[VSUSP] = c.suspend;
    Probe probe("keys", options);
    ASSERT_TRUE(probe.WaitForPage());
    const std::size_t shown = probe.Pty().Output().size();
    ASSERT_TRUE(probe.Pty().Send(c.typed));
    if (c.stops) {
      EXPECT_TRUE(probe.WaitFor([&] { return probe.Pty().Stopped(); }));
      probe.Pty().Signal(SIGCONT);
    }
    ASSERT_TRUE(probe.Pty().Send("x"));
    EXPECT_TRUE(probe.WaitFor([&] { return probe.RowText(4) == c.keys; })) << probe.RowText(4);
    if (!c.stops) {
      // Neither put back (the cursor shown) nor repainted (the screen cleared) on the way.
      const std::string since = probe.Pty().Output().substr(shown);
      EXPECT_EQ(since.find("\x1b[?25h"), std::string::npos) << testing::PrintToString(since);
      EXPECT_EQ(since.find("\x1b[2J"), std::string::npos) << testing::PrintToString(since);
      EXPECT_FALSE(probe.Pty().Stopped());
    }
    ASSERT_TRUE(probe.Pty().Send("q"));
    EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
    EXPECT_TRUE(probe.Settled()) << probe.Settings();
  }
}

// Terminals that clear or reflow on a resize lose the picture: every resize repaints, also
// one that keeps the window large enough.
TEST(Terminal, ResizeRepaintsThePage) {
  Probe probe("keys");
  ASSERT_TRUE(probe.WaitForPage());
  for (const auto& [rows, cols] : {std::pair<unsigned short, unsigned short>{30, 100}, {25, 80}}) {
    SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
    // The terminal cleared itself as it resized.
    probe.Screen().Feed("\x1b[H\x1b[2J");
    probe.Resize(rows, cols);
    EXPECT_TRUE(
        probe.WaitFor([&] { return probe.ShowsPage() && probe.RowStartsWith(2, "probe ready"); }));
  }
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

// A signal ignored by whoever started the program (nohup, a background job) stays ignored:
// sent on purpose, it neither breaks nor ends the program. So do SIGPIPE and SIGXFSZ, which
// the program ignores so that writes report them.
TEST(Terminal, SignalsIgnoredAtStartStayIgnored) {
  std::vector<int> signals = EndingSignals();
  signals.push_back(SIGINT);
  for (const int sig : signals) {
    SCOPED_TRACE(SignalName(sig));
    PtyOptions options;
    options.ignored_signals = {sig};
    Probe probe("keys", options);
    ASSERT_TRUE(probe.WaitForPage());
    probe.Pty().Signal(sig);
    // A key after the signal still arrives: the program went on.
    ASSERT_TRUE(probe.Pty().Send("\x1b[B"));
    EXPECT_TRUE(probe.WaitFor([&] {
      return probe.RowStartsWith(4, "keys: 0 " + std::to_string(console::key::kDown) + " ");
    })) << probe.RowText(4);
    ASSERT_TRUE(probe.Pty().Send("q"));
    EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
    EXPECT_TRUE(probe.Settled()) << probe.Settings();
  }
}

// The probe's page draws into 15 columns ("probe mode 3 ──") and 3 rows ("probe ready" on
// the third, the cursor hidden): wherever that fits, the page shows; elsewhere the notice, and
// nothing of the page, until it fits again.
TEST(Terminal, ThePageShowsWhereWhatItDrawsFitsElseANotice) {
  struct Size {
    unsigned short rows, cols;
    const char* notice;  // null: the page
  };
  const Size sizes[] = {
      {2, 40,
       "Bitte das Fenster auf mindestens 15 \u00d7 3 Zeichen vergr\u00f6\u00dfern (jetzt "
       "40 \u00d7 2)."},
      {3, 15, nullptr},
      {10, 14,
       "Bitte das Fenster auf mindestens 15 \u00d7 3 Zeichen vergr\u00f6\u00dfern (jetzt "
       "14 \u00d7 10)."},
      {25, 80, nullptr},
      {3, 14, "Bitte das"},
      {30, 100, nullptr},
  };
  PtyOptions options;
  options.rows = sizes[0].rows;
  options.cols = sizes[0].cols;
  Probe probe("keys", options);
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
    probe.Resize(size.rows, size.cols);
    // Each size waits for the one before it: the first that fails ends the test.
    if (size.notice == nullptr) {
      ASSERT_TRUE(probe.WaitFor(
          [&] { return probe.ShowsPage() && probe.RowStartsWith(2, "probe ready"); }));
    } else {
      ASSERT_TRUE(probe.WaitFor([&] {
        return !probe.Mentions("probe") && probe.Text().find(size.notice) != std::string::npos;
      })) << probe.Text();
    }
  }
  // The keys act as ever meanwhile.
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

TEST(Terminal, NoticeIsAsciiOutsideUtf8AndWrapsToTheWindow) {
  PtyOptions options;
  options.rows = 2;
  options.cols = 30;
  options.env = With(options.env, "LANG", "C");
  Probe probe("keys", options);
  // Nothing goes into the last column, and what does not fit the rows is left out.
  EXPECT_TRUE(probe.WaitFor([&] {
    return probe.RowText(0) == "Bitte das Fenster auf" &&
           probe.RowText(1) == "mindestens 15 x 3 Zeichen";
  })) << probe.Pty().Output();
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

// A key whose bytes arrive in two reads is still one key.
TEST(Terminal, KeySplitAcrossReadsIsOneKey) {
  struct Case {
    std::string_view first, rest, codes;
  };
  const Case cases[] = {
      {"\x1b[", "A", "0 72"},      // Up, CSI form
      {"\x1b", "OB", "0 80"},      // Down, SS3 form, split after the Escape
      {"\x1b[1;5", "C", "0 116"},  // Ctrl-Right, split inside the parameters
      {"\xc3", "\xa4", "132"},     // a UTF-8 character: code page 437 0x84
  };
  Probe probe("keys");
  ASSERT_TRUE(probe.WaitForPage());
  std::string expected = "keys:";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.first));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(probe.Pty().Send(c.first));
    ASSERT_TRUE(probe.Pty().WaitInputRead(kDeadline));
    ASSERT_TRUE(probe.Pty().Send(c.rest));
    // The rest must come within the Escape timeout of 50 ms, or it is a new key by design;
    // leave the program half of it for its own wake-up.
    if (std::chrono::steady_clock::now() - sent > 25ms) GTEST_SKIP() << "the test ran too slowly";
    // A marker key behind each case: once it shows, all of the case has been decoded.
    ASSERT_TRUE(probe.Pty().Send("z"));
    expected += " " + std::string(c.codes) + " 122";
    EXPECT_TRUE(probe.WaitFor([&] { return probe.RowStartsWith(4, expected + " "); }))
        << probe.Screen().RowUtf8(4);
  }
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

// On a slow or loaded machine the rest of a key is read long after its first bytes: here the
// program is stopped after it read them, the rest arrives, and it is continued well past the
// Escape timeout. The rest was waiting to be read, so the key is still one key.
TEST(Terminal, SlowReadsKeepTheirKeys) {
  struct Case {
    std::vector<std::string_view> reads;
    std::string_view codes;
  };
  const Case cases[] = {
      {{"\x1b", "[B"}, "0 80"},          // Down, split after the Escape
      {{"\x1b", "[", "B"}, "0 80"},      // Down in three slow reads
      {{"\x1b[1;", "5", "C"}, "0 116"},  // Ctrl-Right, split inside the parameters
      {{"\x1b", "x"}, "0 45"},           // Alt-X
  };
  Probe probe("keys");
  ASSERT_TRUE(probe.WaitForPage());
  std::string expected = "keys:";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reads[0]) + " " + std::string(c.codes));
    ASSERT_TRUE(probe.Pty().Send(c.reads[0]));
    ASSERT_TRUE(probe.Pty().WaitInputRead(kDeadline));
    for (std::size_t i = 1; i < c.reads.size(); ++i) {
      // Stopped within the Escape timeout of its last read, or the test proves nothing.
      const auto read = std::chrono::steady_clock::now();
      probe.Pty().Signal(SIGSTOP);
      ASSERT_TRUE(probe.WaitFor([&] { return probe.Pty().Stopped(); }));
      if (std::chrono::steady_clock::now() - read > 25ms) GTEST_SKIP() << "the test ran too slowly";
      ASSERT_TRUE(probe.Pty().Send(c.reads[i]));
      std::this_thread::sleep_for(100ms);  // twice the Escape timeout
      probe.Pty().Signal(SIGCONT);
      ASSERT_TRUE(probe.Pty().WaitInputRead(kDeadline));
    }
    // A marker key behind each case: once it shows, all of the case has been decoded.
    ASSERT_TRUE(probe.Pty().Send("z"));
    expected += " " + std::string(c.codes) + " 122";
    EXPECT_TRUE(probe.WaitFor([&] { return probe.RowStartsWith(4, expected + " "); }))
        << probe.Screen().RowUtf8(4);
  }
  ASSERT_TRUE(probe.Pty().Send("q"));
  EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
}

// Standard input and output may be redirected: the program still runs on the terminal, and
// its standard output lands where it was sent.
TEST(Terminal, RunsOnTheControllingTerminalWhateverStandardInputAndOutputAre) {
  for (const bool redirected : {false, true}) {
    SCOPED_TRACE(redirected ? "redirected" : "on the terminal");
    PtyOptions options;
    testsupport::TempDir files;
    if (redirected) {
      options.stdin_path = "/dev/null";
      options.stdout_path = (files.path() / "out.txt").string();
    }
    Probe probe("keys", options);
    ASSERT_TRUE(probe.WaitForPage()) << probe.Pty().Output();
    EXPECT_EQ(probe.RowStartsWith(2, "probe ready"), !redirected);
    ASSERT_TRUE(probe.Pty().Send("\x1b[B"));
    EXPECT_TRUE(probe.WaitFor([&] { return probe.RowStartsWith(4, "keys: 0 80 "); }));
    ASSERT_TRUE(probe.Pty().Send("q"));
    EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
    EXPECT_TRUE(probe.Settled()) << probe.Settings();
    if (redirected) {
      EXPECT_EQ(testsupport::ReadFile(options.stdout_path), "probe ready\n");
    }
  }
}

TEST(Terminal, WithoutAControllingTerminalSaysSoAndFails) {
  PtyOptions options;
  options.argv = {TERMINAL_PROBE, "end"};
  testsupport::TempDir dir;
  options.cwd = dir.path();
  const testsupport::DetachedRun run = testsupport::RunWithoutTerminal(options, kDeadline);
  ASSERT_TRUE(run.status.has_value());
  EXPECT_TRUE(run.status->exited);
  EXPECT_NE(run.status->code, 0);
  EXPECT_EQ(run.err, kNoTerminal);
  EXPECT_EQ(run.out, "");
}

// Video mode 7 where colour is unwanted or impossible; UTF-8 glyphs only for a UTF-8 locale.
TEST(Terminal, VideoModeAndGlyphsFollowTheTerminalAndTheLocale) {
  struct Case {
    std::string_view name, value, row;
  };
  const Case cases[] = {
      {"TERM", "xterm-256color", kPage},
      {"NO_COLOR", "1", "probe mode 7 \u2500\u2500"},
      {"NO_COLOR", "", kPage},
      {"TERM", "vt100", "probe mode 7 \u2500\u2500"},
      {"TERM", "xterm", kPage},
      {"LANG", "C", "probe mode 3 --"},
      {"LC_ALL", "POSIX", "probe mode 3 --"},
      // Named but not installed: the name still says UTF-8.
      {"LANG", "de_DE.UTF-8", kPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Setting(c.name, c.value));
    PtyOptions options;
    options.env = With(options.env, c.name, c.value);
    Probe probe("keys", options);
    // A case that fails ends the test rather than wait out the others.
    ASSERT_TRUE(probe.WaitFor([&] { return probe.RowStartsWith(0, c.row); }))
        << probe.Screen().RowUtf8(0);
    ASSERT_TRUE(probe.Pty().Send("q"));
    EXPECT_EQ(probe.Pty().Wait(kDeadline), ExitStatus::Exited(0));
  }
}

}  // namespace
