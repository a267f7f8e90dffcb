// The keys a terminfo entry lists: which capability names which PC key, and a table that finds
// the entry's key strings at the front of the input, ahead of the built-in sequences.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/types.h"
#include "terminal/input/key_sequence.h"

namespace terminal {

// A key capability (kcud1, kNXT5, kf13, ...) and the PC key it is: a character, or 0 and a scan
// code.
struct EntryKeyName {
  std::string cap;
  Byte code;
  Byte scan;
};

// Every key capability the program reads, the extended ones (kUP3, kDN5, ...) included.
const std::vector<EntryKeyName>& EntryKeyNames();

class EntryKeys {
 public:
  EntryKeys() = default;
  // From (capability name, bytes) pairs as TermCaps::keys holds them. Ctrl-C and a lone Escape
  // keep their meaning whatever the entry says.
  explicit EntryKeys(const std::vector<std::pair<std::string, std::string>>& keys);

  bool Empty() const { return keys_.empty(); }
  // The entry's key at the front of `s` (not empty), the longest one; kNeedMore where `s` may
  // still grow into a longer one (not once timed out); nothing where no key of the entry
  // begins it.
  std::optional<Step> Match(std::string_view s, bool timed_out) const;

 private:
  struct Key {
    std::string bytes;
    Byte code;
    Byte scan;
  };
  std::vector<Key> keys_;
  std::vector<Key> sorted_;           // the same by their bytes
  std::vector<std::size_t> lengths_;  // the keys' lengths, longest first
  std::bitset<256> first_;  // the first bytes of the keys: anything else is no key of theirs
  // The keys no longer one begins, by their bytes: a read of one key whole is found at once.
  std::unordered_map<std::string, std::size_t> whole_;
};

}  // namespace terminal
