// A tiny program on the real terminal for the terminal tests: draws a known page that reads the
// mouse, echoes the keys it reads and ends the way its argument asks.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/lifetime.h"
#include "files/halt.h"
#include "terminal/tty/controlling_terminal.h"

namespace {

// Writes text into video memory at 0-based (x, y), cut at the right edge.
void Put(int x, int y, std::string_view text, Byte attr) {
  const Word segment = console::VideoMode() == 7 ? console::kMonoSegment : console::kColourSegment;
  for (const char c : text) {
    if (x >= console::kColumns) break;
    const auto offset = static_cast<Word>((y * console::kColumns + x) * 2);
    console::Mem(segment, offset) = static_cast<Byte>(c);
    console::Mem(segment, static_cast<Word>(offset + 1)) = attr;
    ++x;
  }
}

}  // namespace

// Modes: end (exit 0), error (the I/O failure stop with 5), abort (SIGABRT once shown),
// delay (waits a minute in Delay), busy (shown, then blocked in reading the FIFO "busy" it
// made, which nobody writes: a file operation that only a signal ends), keys (shows every key
// code on row 5 until 'q').
int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "end";
  // SIGQUIT and SIGABRT end the probe on purpose: no core files in the test's directory.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);

  std::string error;
  int status = 0;
  auto display = terminal::OpenTerminal(error, status, true);
  if (!display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return status;
  }
  console::Start(std::move(display));
  // The mouse is read, as the list reads it: every way out has to switch reporting off again.
  console::WantMouse(true);

  console::Registers query;
  query.AH = 0x0F;
  console::VideoService(query);
  Put(0, 0, "probe mode " + std::to_string(query.AL) + " \xC4\xC4", 0x1E);
  // The cursor hidden, so that the way out has to show it again.
  console::Registers hide;
  hide.AH = 0x01;
  hide.CH = 0x32;
  hide.CL = 0x32;
  console::VideoService(hide);
  console::GotoXY(1, 3);
  console::WriteStdout("probe ready\n");

  if (mode == "end") console::Halt(0);
  if (mode == "error") files::RunError(5, "open probe");
  if (mode == "abort") {
    console::Delay(0);
    std::abort();
  }
  if (mode == "busy") {
    console::Delay(0);
    // Opened for writing too, so that the open does not wait for a writer; the read does.
    const int fifo = ::mkfifo("busy", 0600) == 0 ? ::open("busy", O_RDWR) : -1;
    char byte;
    while (fifo >= 0 && ::read(fifo, &byte, 1) != 0) {
    }
    console::Halt(0);
  }
  if (mode == "delay") {
    console::Delay(60000);
    console::Halt(0);
  }
  std::string line = "keys:";
  for (;;) {
    const Byte key = console::ReadKey();
    if (key == 'q') console::Halt(0);
    line += ' ';
    line += std::to_string(key);
    // The last keys only, cut at a key.
    if (line.size() > 60) line = "keys:" + line.substr(line.find(' ', line.size() - 60));
    Put(0, 4, line, 7);
  }
}
