// The window toolkit's start-up step: the banner through the console's standard output.
#include "toolkit/startup.h"

#include <string>

#include "console/console.h"

namespace toolkit {

void Start() {
  // The banner is the program's first output; a failing write to a redirected standard
  // output is not worth stopping for, so WriteStdout's own handling is all there is.
  console::WriteStdout(std::string(kBanner) + "\n");
  console::Delay(500);
}

}  // namespace toolkit
