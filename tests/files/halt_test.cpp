// The I/O failure stop: its one line, on standard output or in the command line's form on
// standard error, and its exit status.
#include "files/halt.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
  const auto run = RunInChild([&c] { files::RunError(c.code, c.location); });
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

struct FileStopCase {
  files::StopForm form;
  int code;
  const char* operation;
  const char* name;
  const char* line;
};
void PrintTo(const FileStopCase& c, std::ostream* os) {
  *os << c.code << " at " << c.operation << ' ' << c.name;
}

class IoFailureStopTest : public ::testing::TestWithParam<FileStopCase> {};

// In the message form the child's standard error goes into the captured pipe and its standard
// output is closed: the line is seen only when it went to standard error.
TEST_P(IoFailureStopTest, WritesOneLineInTheChosenFormAndExitsWithTheNumber) {
  const FileStopCase& c = GetParam();
  const auto run = RunInChild([&c] {
    if (c.form == files::StopForm::kMessage) {
      ::dup2(STDOUT_FILENO, STDERR_FILENO);
      ::close(STDOUT_FILENO);
      files::SetStopForm(c.form);
    }
    files::IoFailureStop(c.code, c.operation, c.name);
  });
  EXPECT_EQ(run.out, c.line);
  EXPECT_EQ(run.status, ExitStatus::Exited(c.code));
}

constexpr auto kPc = files::StopForm::kRuntimeLine;
constexpr auto kMessage = files::StopForm::kMessage;

INSTANTIATE_TEST_SUITE_P(
    Forms, IoFailureStopTest,
    ::testing::Values(
        FileStopCase{kPc, 2, "open", "drucker.dat", "Runtime error 002 at open drucker.dat.\n"},
        FileStopCase{kPc, 101, "rename", "a b.tdt", "Runtime error 101 at rename a b.tdt.\n"},
        FileStopCase{kMessage, 2, "open", "drucker.dat",
                     "dat2tdt: drucker.dat: Datei nicht gefunden (Fehler 2 beim Öffnen)\n"},
        FileStopCase{kMessage, 3, "create", "x/y.tdt",
                     "dat2tdt: x/y.tdt: Pfad nicht gefunden (Fehler 3 beim Anlegen)\n"},
        FileStopCase{kMessage, 4, "open", "a.dat",
                     "dat2tdt: a.dat: zu viele offene Dateien (Fehler 4 beim Öffnen)\n"},
        FileStopCase{kMessage, 5, "close", "a.dat",
                     "dat2tdt: a.dat: Zugriff verweigert (Fehler 5 beim Schließen)\n"},
        FileStopCase{kMessage, 100, "read", "a.dat",
                     "dat2tdt: a.dat: Datei unvollständig oder nicht lesbar (Fehler 100 beim "
                     "Lesen)\n"},
        FileStopCase{kMessage, 101, "write", "Standardausgabe",
                     "dat2tdt: Standardausgabe: Datenträger voll oder nicht beschreibbar "
                     "(Fehler 101 beim Schreiben)\n"},
        FileStopCase{kMessage, 101, "flush", "t.tdt",
                     "dat2tdt: t.tdt: Datenträger voll oder nicht beschreibbar (Fehler 101 beim "
                     "Sichern)\n"},
        FileStopCase{kMessage, 5, "rename", "t.tdt",
                     "dat2tdt: t.tdt: Zugriff verweigert (Fehler 5 beim Umbenennen)\n"},
        // A number or an operation the table does not know is still told.
        FileStopCase{kMessage, 7, "seek", "t.tdt",
                     "dat2tdt: t.tdt: Ein-/Ausgabefehler (Fehler 7 beim seek)\n"}));

}  // namespace
