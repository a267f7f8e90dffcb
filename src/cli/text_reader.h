// The text reader: the text form of a collection back into its records.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "converter/drucker.h"

namespace cli {

// Why a text is refused, and where.
struct TextFault {
  int line;            // from 1
  std::string reason;  // in German
};

// The collection that `text` describes (the man page, TEXT FORMAT, gives the rules; WriteText
// writes it), in the order of its entries, or the first fault. Fields an entry does not give
// are 0 and empty. A text without entries is the empty collection.
std::variant<std::vector<converter::Druckerdef>, TextFault> ReadText(std::string_view text);

}  // namespace cli
