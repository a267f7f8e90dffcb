// tmux run as a client per command, each without a terminal of its own, on the private socket.
#include "support/tmux_session.h"

#include <stdexcept>
#include <thread>

#include "support/pty_runner.h"

namespace testsupport {

namespace {

// Applies to each tmux client run, not to the session as a whole.
constexpr std::chrono::seconds kCommandLimit{10};

}  // namespace

TmuxSession::TmuxSession(const std::string& command, const std::filesystem::path& cwd, int cols,
                         int rows)
    : socket_((dir_.path() / "socket").string()) {
  // No configuration file: the server's defaults, whatever the user has.
  Tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(cols), "-y",
        std::to_string(rows), "-c", cwd.string(), command});
  // Tmux() reports no failure of new-session, so the server is asked for its session name; an
  // empty answer means none is running.
  if (Format("#{session_name}").empty()) throw std::runtime_error("tmux did not start");
}

TmuxSession::~TmuxSession() {
  // Runs before the members are destroyed, while the directory holding the socket still exists.
  Tmux({"kill-server"});
}

void TmuxSession::Type(std::string_view text) {
  Tmux({"send-keys", "-l", std::string(text)});
}

void TmuxSession::Press(std::string_view key) {
  // The string is passed as one argument, so each call takes a single key name.
  Tmux({"send-keys", std::string(key)});
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux({"resize-window", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxSession::Capture(bool attributes) {
  if (attributes) return Tmux({"capture-pane", "-p", "-e"});
  return Tmux({"capture-pane", "-p"});
}

std::string TmuxSession::Format(std::string_view format) {
  std::string out = Tmux({"display-message", "-p", std::string(format)});
  // Drops only the line feed that display-message adds.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool TmuxSession::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // One last look, since the condition may have come true during the sleep. A slow done() can
    // overrun the timeout, which is checked only between calls.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::string TmuxSession::Tmux(std::vector<std::string> args) {
  PtyOptions options;
  // -u: the window's text is UTF-8 whatever the locale of the client says.
  options.argv = {"/usr/bin/tmux", "-u", "-S", socket_};
  // The server options must come before the tmux command and its own arguments.
  options.argv.insert(options.argv.end(), args.begin(), args.end());
  // Only the output is passed on, so callers can't tell a failed command from one that prints
  // nothing.
  return RunWithoutTerminal(options, kCommandLimit).out;
}

int RowWith(const std::string& capture, std::string_view text) {
  int row = 0;
  // For "a\nb\n" and "b", row 0 spans offset 0, the next search starts at 2, and 1 is returned.
  for (std::size_t at = 0; at < capture.size(); ++row) {
    const std::size_t end = capture.find('\n', at);
    if (capture.substr(at, end - at).find(text) != std::string::npos) return row;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return -1;
}

}  // namespace testsupport
