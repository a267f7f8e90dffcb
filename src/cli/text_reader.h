// The text reader: the text form of a collection back into its records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "converter/drucker.h"

namespace cli {

// Why a text is refused, and where.
struct TextFault {
  std::uint64_t line;  // from 1
  std::string reason;  // in German
};

// The longest line a text may have, its line end not counted.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;

// Where a text comes from: fills `into` with its next bytes and returns how many; 0 at its end.
using TextSource = std::function<std::size_t(std::span<char> into)>;
// Where its entries go: each once it is complete, in the order of the text.
using EntrySink = std::function<void(const converter::Druckerdef&)>;

// Reads the text that `source` gives (the man page, TEXT FORMAT, gives the rules; WriteText
// writes it) a piece at a time and hands each entry to `take`; the first fault, or nullopt.
// Fields an entry does not give are 0 and empty. What it holds at any time is one line and one
// piece, so a line longer than kMaxLineBytes is a fault found before the rest of it is read.
// The first line is numbered `first_line`.
std::optional<TextFault> ReadText(const TextSource& source, const EntrySink& take,
                                  std::uint64_t first_line = 1);

// The collection that `text` describes, in the order of its entries, or the first fault. A
// text without entries is the empty collection.
std::variant<std::vector<converter::Druckerdef>, TextFault> ReadText(std::string_view text);

}  // namespace cli
