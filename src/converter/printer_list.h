// The program's printer list: the list selector over the names of the loaded definitions.
#pragma once

#include <string_view>

#include "console/types.h"
#include "toolkit/lister.h"

namespace converter {

// Entries are the table's records 1..Anzahl; everything else is the list selector's own.
class TList : public toolkit::TLister {
 public:
  using toolkit::TLister::TLister;

  // The name of Coll[i] (1 <= i <= Anzahl), at most 25 characters.
  std::string_view getText(Word i) override;
  // Anzahl, the number of loaded definitions.
  Word getMax() override;
};
using PList = TList*;

}  // namespace converter
