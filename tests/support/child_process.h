// Runs part of the program in a forked child, for code that ends the process (the stop).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "support/pty_runner.h"

namespace testsupport {

struct ChildRun {
  std::optional<ExitStatus> status;  // nullopt: killed after the timeout
  std::string out;                   // everything the child wrote to standard output
};

// Runs `body` in a forked child whose standard output goes into a pipe; standard error stays
// the test's. When `body` returns, the child ends with status 0. GoogleTest assertions inside
// `body` reach no one: let the child report through its output and status instead.
ChildRun RunInChild(const std::function<void()>& body,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace testsupport
