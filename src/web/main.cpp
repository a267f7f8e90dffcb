// dat2tdt in the browser: the same entry, its status handed to exit. After the program has
// waited (Asyncify), a value returned from main would reach nobody; exit tells the page.
#include <sys/stat.h>

#include <cstdlib>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  // No shell hands the page a umask, and emscripten starts with 0777, which would make every
  // file written unreadable; 022 is what a user's shell gives.
  ::umask(022);
  std::exit(cli::Main(argc, argv));
}
