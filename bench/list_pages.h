// The pictures the printer list shows, built cell by cell, and the list's moves as a model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/page.h"
#include "console/types.h"
#include "support/drucker_fixture.h"

namespace bench {

// A printer name as a collection might hold it: 13 to 25 characters, different for each i.
String BenchName(Word i);

// `count` records named BenchName(1..count), each with a few sequences, and the drucker.dat
// that holds them.
std::vector<testsupport::Record> Records(Word count);
std::string Collection(Word count);

// Where the list stands: entries above the first line, and the highlighted line (1-based).
struct ListState {
  Word top = 0;
  Byte cursor = 1;
  friend bool operator==(const ListState&, const ListState&) = default;
};

// Navigation keys by their scan codes.
inline constexpr Byte kUp = console::key::kUp, kDown = console::key::kDown,
                      kPgUp = console::key::kPgUp, kPgDn = console::key::kPgDn;

// The list's response to one navigation key over `count` entries.
ListState Apply(ListState s, Byte key, Word count);

// The whole screen while the list runs: the three instruction lines, the box with its bars,
// BenchName(top + i) on line i, the highlighted line's characters in white on green, the
// cursor hidden at the box's top-left corner.
console::Page ListPage(ListState s, Word count);

// The bytes xterm sends for a navigation key given by its scan code; empty for any other.
std::string_view XtermKey(Byte key);

}  // namespace bench
