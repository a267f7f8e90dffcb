// Which entry of the table a user means by a number or a name, and the names that come close.
#pragma once

#include <string>
#include <vector>

#include "console/types.h"
#include "terminal/locale_charset.h"

namespace cli {

struct Found {
  // The entry meant; 0 when none or several fit.
  Word entry = 0;
  // Several fit: every one of them, in table order. None fits: the names closest to what was
  // asked for (a small edit distance), in table order; empty when none comes close.
  std::vector<Word> candidates;
  bool ambiguous = false;
};

// Finds `wanted` among Coll[1..Anzahl], whose names the user reads in `charset`. Digits only:
// the entry of that number. Otherwise, in this order: the first entry of exactly that name;
// the one name that equals it ignoring case; the one name that starts with it ignoring case
// (entries that share a name count as that name once, and its first entry is meant). Case is folded
// on the names' code page 437 letters (umlauts too), so an 8-bit locale finds what a UTF-8 one
// does.
Found FindEntry(const std::string& wanted, const terminal::LocaleCharset& charset);

}  // namespace cli
