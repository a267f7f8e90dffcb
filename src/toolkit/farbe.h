// The attribute stack: make a text attribute current and later return to the one before.
#pragma once

#include <memory>

#include "console/types.h"

namespace toolkit {

// One entry: an attribute (background * 16 + foreground) and the entry above it.
struct TFDat {
  Word Attr = 0;
  std::unique_ptr<TFDat> next;  // null for the top entry
};
using PFDat = TFDat*;

// Bottom entry = the TextAttr current at construction. The stack owns its chain: Liste owns
// the bottom entry and every entry owns the one above it; Letzter points at the top.
//
// Close on a stack with only its bottom entry restores that attribute and empties the stack.
// An emptied stack stays harmless: New starts a new chain (its entry becomes the bottom),
// Close does nothing, and the destructor leaves TextAttr alone.
// A sum back * 16 + text above 255 is stored whole; TextAttr gets its low byte.
class TFarbe {
 public:
  // Records TextAttr as the bottom entry, then pushes back * 16 + text.
  TFarbe(Byte text, Byte back);
  // Makes the bottom attribute current again and releases every entry.
  ~TFarbe();
  TFarbe(const TFarbe&) = delete;
  TFarbe& operator=(const TFarbe&) = delete;

  // Pushes back * 16 + text and makes it current.
  void New(Byte text, Byte back);
  // Pops the top entry and makes the new top current.
  void Close();

  // Open for reading, like the record it is; only the operations change them.
  std::unique_ptr<TFDat> Liste;  // bottom entry; null once Close has emptied the stack
  PFDat Letzter = nullptr;       // top entry

 private:
  std::unique_ptr<TFDat> spare_;  // the entry the last Close unlinked, for the next New
};
using PFarbe = TFarbe*;

}  // namespace toolkit
