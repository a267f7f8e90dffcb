// PC keys as ReadKey delivers them, as strings for the keyboard queue and for comparisons.
#pragma once

#include <string>

#include "console/keys.h"

namespace testsupport {

// An extended key: 0, then its scan code.
inline std::string Extended(Byte scan) {
  return {static_cast<char>(console::key::kExtended), static_cast<char>(scan)};
}
// An ordinary key: its character.
inline std::string Plain(Byte code) {
  return {static_cast<char>(code)};
}

}  // namespace testsupport
