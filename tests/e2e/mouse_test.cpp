// The mouse in the real program: reporting switched on only in the list and only where it may
// be, gestures made through libvterm's own reports, and reporting off after every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "support/mouse_modes.h"

namespace e2e {
namespace {

using testsupport::kFirstRow;
using testsupport::MouseModesIn;

// The environment with NAME=value set (or replaced).
std::vector<std::string> With(std::vector<std::string> env, const std::string& name,
                              const std::string& value) {
  std::erase_if(env, [&](const std::string& e) { return e.starts_with(name + "="); });
  env.push_back(name + "=" + value);
  return env;
}

// Sends what the terminal reports for a gesture to the program.
void Report(ProgramRun& run) {
  run.Keys(run.Screen().TakeReplies());
}

// Reporting comes on where the terminal's entry has a mouse (kmous, or XM), unless the user
// turned it off; elsewhere no mouse mode is ever sent.
TEST(Mouse, OnInTheListOnlyWhereItMayBe) {
  struct Case {
    const char* name;
    const char* term;
    std::vector<std::string> args;
    const char* no_mouse;  // DAT2TDT_NO_MOUSE, or null for unset
    bool on;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color", {}, nullptr, true},
      {"xterm, XM", "xterm", {}, nullptr, true},
      {"tmux", "tmux-256color", {}, nullptr, true},
      {"the Linux console", "linux", {}, nullptr, true},
      {"vt100", "vt100", {}, nullptr, false},
      {"vt220", "vt220", {}, nullptr, false},
      {"ansi", "ansi", {}, nullptr, false},
      {"an unknown type", "no-such-terminal", {}, nullptr, false},
      {"--no-mouse", "xterm-256color", {"--no-mouse"}, nullptr, false},
      {"DAT2TDT_NO_MOUSE=1", "xterm-256color", {}, "1", false},
      {"DAT2TDT_NO_MOUSE empty", "xterm-256color", {}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    WriteFile(dir.path() / "drucker.dat", Collection(Numbered(3)));
    testsupport::PtyOptions options = Options(dir.path());
    for (const std::string& arg : c.args) options.argv.push_back(arg);
    options.env = With(options.env, "TERM", c.term);
    if (c.no_mouse != nullptr) options.env = With(options.env, "DAT2TDT_NO_MOUSE", c.no_mouse);
    ProgramRun run(options);
    ASSERT_TRUE(run.WaitFor([&] { return run.Mentions("Drucker 3"); })) << run.Joined();
    // The list waits for a key: what it sent is all it sends.
    ASSERT_TRUE(run.Pty().WaitInputRead(kDeadline));
    const testsupport::MouseModes modes = MouseModesIn(run.Pty().Output());
    EXPECT_EQ(modes.switched_on, c.on);
    EXPECT_EQ(modes.tracking && modes.sgr, c.on);
    EXPECT_EQ(run.Screen().MouseReporting(), c.on);
    if (!c.on) {
      EXPECT_EQ(run.Pty().Output().find("\x1b[?100"), std::string::npos) << "a mouse mode sent";
    }
    run.Keys(key::kEscape);
    EXPECT_EQ(run.End(), ExitStatus::Exited(0));
    run.ExpectTerminalPutBack();
  }
}

// The wheel steps inside the box and does nothing outside it; a click highlights a name; a
// double click writes it. The cells are where the reports point.
TEST(Mouse, WheelClickAndDoubleClickInTheList) {
  const TempDir dir;
  const auto records = Numbered(40);
  ProgramRun run(dir.path(), records);
  ASSERT_TRUE(run.WaitForList());
  testsupport::VtermScreen& vt = run.Screen();
  const int line3 = kFirstRow + 2;
  vt.Mouse(line3, 30, 5, true);  // wheel down in the text area
  Report(run);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 2); }));
  vt.Mouse(line3, 60, 5, true);  // outside the box: nothing
  vt.Mouse(line3, 19, 5, true);  // on the bar: a step
  Report(run);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 3); }));
  vt.Mouse(line3, 30, 4, true);  // wheel up
  Report(run);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 2); }));
  vt.Click(kFirstRow + 9, 40);  // line 10
  Report(run);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 10); }));
  vt.Click(kFirstRow + 4, 19);  // the bar: nothing
  vt.Click(1, 10);              // the instructions: nothing
  vt.Click(kFirstRow + 4, 25);  // line 5
  Report(run);
  ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 5); }));
  // Both clicks in one write: far within 400 ms.
  vt.Click(kFirstRow + 6, 25);
  vt.Click(kFirstRow + 6, 25);
  Report(run);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  EXPECT_TRUE(testsupport::HoldsTdtOf(dir.path() / "drucker.tdt", records[6]));
  run.ExpectTerminalPutBack();
}

// While the too-small notice stands in for the page there is nothing to click: reporting is off,
// and on again with the page.
TEST(Mouse, OffWhileTheNoticeIsShown) {
  const TempDir dir;
  ProgramRun run(dir.path(), Numbered(20));
  ASSERT_TRUE(run.WaitForList());
  ASSERT_TRUE(run.WaitFor([&] { return run.Screen().MouseReporting(); }));
  for (int i = 0; i < 2; ++i) {
    run.Resize(10, 30);
    ASSERT_TRUE(run.WaitFor([&] { return run.Mentions("Bitte"); })) << run.Joined();
    EXPECT_TRUE(run.WaitFor([&] { return !run.Screen().MouseReporting(); }));
    EXPECT_FALSE(MouseModesIn(run.Pty().Output()).LeftOn());
    run.Resize(25, 80);
    ASSERT_TRUE(run.WaitFor([&] { return run.ShowsNumbered(1, 1); })) << run.Joined();
    EXPECT_TRUE(run.WaitFor([&] { return run.Screen().MouseReporting(); }));
  }
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  run.ExpectTerminalPutBack();
}

// Every way out of the list switches reporting off again (1006, then 1000), read from what the
// program wrote; the terminal is put back as ever.
TEST(Mouse, OffAfterEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(ProgramRun&)> act;
    ExitStatus status;
    bool tdt_is_directory = false;
  };
  const auto keys = [](std::string_view k) { return [k](ProgramRun& run) { run.Keys(k); }; };
  const auto signal = [](int sig) { return [sig](ProgramRun& run) { run.Pty().Signal(sig); }; };
  const Case cases[] = {
      {"Escape", keys(key::kEscape), ExitStatus::Exited(0)},
      {"Enter", keys(key::kEnter), ExitStatus::Exited(0)},
      {"a double click",
       [](ProgramRun& run) {
         run.Screen().Click(kFirstRow, 25);
         run.Screen().Click(kFirstRow, 25);
         Report(run);
       },
       ExitStatus::Exited(0)},
      {"Ctrl-C", keys(key::kCtrlC), ExitStatus::Exited(255)},
      {"an I/O stop", keys(key::kEnter), ExitStatus::Exited(5), true},
      {"SIGTERM", signal(SIGTERM), ExitStatus::Signalled(SIGTERM)},
      {"SIGHUP", signal(SIGHUP), ExitStatus::Signalled(SIGHUP)},
      {"SIGQUIT", signal(SIGQUIT), ExitStatus::Signalled(SIGQUIT)},
      // A fault the sanitizers leave to the program as well.
      {"a fault", signal(SIGILL), ExitStatus::Signalled(SIGILL)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    if (c.tdt_is_directory) std::filesystem::create_directory(dir.path() / "drucker.tdt");
    WriteFile(dir.path() / "drucker.dat", Collection(Numbered(3)));
    testsupport::PtyOptions options = Options(dir.path());
    // SIGQUIT and the fault end it on purpose: no core files.
    options.limits = {{RLIMIT_CORE, 0}};
    ProgramRun run(options);
    ASSERT_TRUE(run.WaitForList());
    ASSERT_TRUE(run.WaitFor([&] { return run.Screen().MouseReporting(); }));
    c.act(run);
    EXPECT_EQ(run.End(), c.status);
    const std::string& out = run.Pty().Output();
    const std::size_t off = out.rfind("\x1b[?1006l\x1b[?1000l");
    ASSERT_NE(off, std::string::npos) << "reporting never switched off";
    EXPECT_GT(off, out.rfind("\x1b[?1000h"));
    EXPECT_FALSE(MouseModesIn(out).LeftOn());
    run.ExpectTerminalPutBack();
  }
}

}  // namespace
}  // namespace e2e
