// The singly linked chain under both toolkit stacks: Liste owns the bottom entry, every entry
// owns the one above it through next, Letzter points at the top. No count, no back links.
#pragma once

#include <memory>
#include <utility>

namespace toolkit::chain {

// Links entry above the top; on an empty chain it becomes the bottom.
template <class Entry>
void Append(std::unique_ptr<Entry>& Liste, Entry*& Letzter, std::unique_ptr<Entry> entry) {
  Entry* const top = entry.get();
  (Letzter != nullptr ? Letzter->next : Liste) = std::move(entry);
  Letzter = top;
}

// Releases the top entry of a chain of two or more; the entry below it is found by walking
// from the bottom.
template <class Entry>
void DropTop(const std::unique_ptr<Entry>& Liste, Entry*& Letzter) {
  Entry* below = Liste.get();
  while (below->next.get() != Letzter) below = below->next.get();
  below->next.reset();
  Letzter = below;
}

// Releases every entry from the bottom up, each successor taken before its entry goes, so a
// deep chain never recurses through the destructors.
template <class Entry>
void ReleaseAll(std::unique_ptr<Entry>& Liste, Entry*& Letzter) {
  std::unique_ptr<Entry> entry = std::move(Liste);
  while (entry) entry = std::move(entry->next);
  Letzter = nullptr;
}

}  // namespace toolkit::chain
