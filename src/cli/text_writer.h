// The text writer: a collection as editable UTF-8 text, one block of named fields per entry.
#pragma once

#include <span>
#include <string>

#include "converter/drucker.h"

namespace cli {

// The text form of `entries` (see the man page, TEXT FORMAT): a comment header, then for
// every entry a blank line and one line per field, "KEY VALUE", in record order after the
// name. Canonical: one text for one collection, names as quoted text, sequences as ESC,
// quoted ASCII text and decimal bytes, fill bytes after a field's length only up to the last
// that is not 0. Holds no control character but LF; ReadText gives back `entries` exactly.
std::string WriteText(std::span<const converter::Druckerdef> entries);

}  // namespace cli
