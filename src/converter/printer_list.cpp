// The printer list reads the table and nothing else, so it shows exactly what was loaded.
#include "converter/printer_list.h"

#include "converter/table.h"

namespace converter {

std::string_view TList::getText(Word i) {
  return NameView(*Coll[i]);
}

Word TList::getMax() {
  return Anzahl;
}

}  // namespace converter
