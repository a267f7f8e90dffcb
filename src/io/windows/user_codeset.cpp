// The user's character set on Windows: UTF-8, which the console is written in as characters
// (WriteConsoleW) and files and pipes get as it is.
#include "io/printable.h"

namespace io {

std::string UserCodeset() {
  return "UTF-8";
}

}  // namespace io
