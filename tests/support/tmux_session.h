// A tmux server of the test's own, on a private socket, running one window a test types into
// and reads back.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/drucker_fixture.h"

namespace testsupport {

// One session on a server that listens only on a socket in a fresh temporary directory, so that
// it never meets the user's tmux; the server is killed when the session ends.
class TmuxSession {
 public:
  // Starts `command` (a shell command line) in a detached window of cols × rows, in `cwd`.
  // Throws std::runtime_error when tmux does not start.
  TmuxSession(const std::string& command, const std::filesystem::path& cwd, int cols, int rows);
  ~TmuxSession();  // kill-server
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types `text` as it stands (send-keys -l).
  void Type(std::string_view text);
  // Presses keys by tmux's names ("Enter", "Down", "C-z").
  void Press(std::string_view key);
  // Makes the window cols × rows, as a user's resize of the terminal tmux runs in does.
  void Resize(int cols, int rows);
  // The window's rows, each ended by a line feed; with `attributes`, colours and the like as
  // escape sequences from the default state on (capture-pane -e).
  std::string Capture(bool attributes = false);
  // A format evaluated for the window's pane (display-message -p), such as "#{cursor_flag}".
  std::string Format(std::string_view format);
  // Looks at `done()` every 10 ms until it holds or `timeout` has passed; its last value.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  // Runs tmux with `args` against the server; its standard output.
  std::string Tmux(std::vector<std::string> args);

  TempDir dir_;  // holds the socket
  std::string socket_;
};

// The row of `capture` (rows ended by line feeds) that holds `text`; -1 if none.
int RowWith(const std::string& capture, std::string_view text);

}  // namespace testsupport
