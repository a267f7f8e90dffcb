// The texts of --help and --version, and the hint under a refused command line.
#pragma once

#include <string>

namespace cli {

// The usage, every option long and short, the keys of the list, where the sample collection
// lies, and the exit statuses, for --help.
std::string HelpText();
// "dat2tdt X.Y.Z", the copyright line and the licence, as GNU programs give them.
std::string VersionText();
// The line that ends the message of a bad command line, as GNU programs write it.
std::string HelpHint();

}  // namespace cli
