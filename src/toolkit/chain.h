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

// Makes the bottom entry current through `apply`, then releases every entry from the bottom
// up, each successor taken before its entry goes, so a deep chain never recurses through the
// destructors. An empty chain is left alone.
template <class Entry, class Apply>
void Release(std::unique_ptr<Entry>& Liste, Entry*& Letzter, Apply apply) {
  if (!Liste) return;
  apply(*Liste);
  std::unique_ptr<Entry> entry = std::move(Liste);
  while (entry) entry = std::move(entry->next);
  Letzter = nullptr;
}

// Unlinks the top entry and makes the one below it current through `apply`; that entry is
// found by walking from the bottom. The unlinked entry is handed back, for the caller to reuse
// or let go. A chain of one entry is released as Release does; an empty chain is left alone;
// both hand back nothing.
template <class Entry, class Apply>
std::unique_ptr<Entry> Pop(std::unique_ptr<Entry>& Liste, Entry*& Letzter, Apply apply) {
  if (!Liste) return nullptr;
  if (!Liste->next) {
    Release(Liste, Letzter, apply);
    return nullptr;
  }
  Entry* below = Liste.get();
  while (below->next.get() != Letzter) below = below->next.get();
  std::unique_ptr<Entry> top = std::move(below->next);
  Letzter = below;
  apply(*Letzter);
  return top;
}

}  // namespace toolkit::chain
