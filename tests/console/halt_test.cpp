// The I/O failure stop: its one line on standard output and its exit status.
#include "console/halt.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/child_process.h"

namespace {

using testsupport::ExitStatus;
using testsupport::RunInChild;

struct StopCase {
  int code;
  const char* location;
  const char* line;
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.code << " at " << c.location;
}

class RunErrorTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(RunErrorTest, WritesOneLineAndExitsWithTheNumber) {
  const StopCase& c = GetParam();
  const auto run = RunInChild([&c] { console::RunError(c.code, c.location); });
  EXPECT_EQ(run.out, c.line);
  EXPECT_EQ(run.status, ExitStatus::Exited(c.code));
}

// Three digits always, whatever the number; the location as given.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RunErrorTest,
    ::testing::Values(StopCase{2, "open drucker.dat", "Runtime error 002 at open drucker.dat.\n"},
                      StopCase{5, "create drucker.tdt",
                               "Runtime error 005 at create drucker.tdt.\n"},
                      StopCase{100, "read drucker.dat", "Runtime error 100 at read drucker.dat.\n"},
                      StopCase{255, "x", "Runtime error 255 at x.\n"}));

}  // namespace
