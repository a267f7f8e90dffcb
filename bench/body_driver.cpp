// Runs the program body on the headless console with n navigation keys, for callgrind:
//   body_driver down|up|pgdn|pgup N
// The collection of 1000 records is made in a scratch directory; the list is left with "q".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/lifetime.h"
#include "converter/program.h"
#include "list_pages.h"
#include "screen/direct_output.h"
#include "support/drucker_fixture.h"
#include "toolkit/startup.h"

int main(int argc, char** argv) {
  const std::string name = argc == 3 ? argv[1] : "";
  const Byte key = name == "down"   ? bench::kDown
                   : name == "up"   ? bench::kUp
                   : name == "pgdn" ? bench::kPgDn
                   : name == "pgup" ? bench::kPgUp
                                    : 0;
  if (key == 0) {
    std::fprintf(stderr, "usage: body_driver down|up|pgdn|pgup N\n");
    return 2;
  }
  const int n = std::atoi(argv[2]);
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.path() / "drucker.dat", bench::Collection(1000));
  if (::chdir(dir.path().c_str()) != 0) return 1;

  console::StartHeadless();
  screen::Start();
  toolkit::Start();
  for (int i = 0; i < n; ++i) {
    console::PushKey(console::key::kExtended);
    console::PushKey(key);
  }
  console::PushKey('q');
  const int status = converter::Programm();
  console::Shutdown();
  return status;
}
