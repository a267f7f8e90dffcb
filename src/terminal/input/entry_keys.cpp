// The entry's keys: the capability names with their PC keys (modifiers as xterm's extended
// names count them: 2 Shift, 3 Alt, 4 Shift-Alt, 5 Ctrl, 6 Ctrl-Shift, 7 Ctrl-Alt; the
// strongest wins, Ctrl over Alt over Shift, as the built-in tables have it), and a table of
// the entry's strings searched before them.
#include "terminal/input/entry_keys.h"

#include <algorithm>
#include <array>

#include "console/keys.h"

namespace terminal {

namespace {

namespace key = console::key;

struct Moving {
  const char* plain;  // the standard capability of the key alone
  const char* named;  // the stem of the extended names with a modifier (kUP, kUP3, ...)
  Byte codes[3];      // the scan codes alone (and with Shift), with Ctrl, with Alt
};

constexpr std::array<Moving, 10> kMoving = {{
    {"kcuu1", "kUP", {key::kUp, key::kCtrlUp, key::kAltUp}},
    {"kcud1", "kDN", {key::kDown, key::kCtrlDown, key::kAltDown}},
    {"kcub1", "kLFT", {key::kLeft, key::kCtrlLeft, key::kAltLeft}},
    {"kcuf1", "kRIT", {key::kRight, key::kCtrlRight, key::kAltRight}},
    {"khome", "kHOM", {key::kHome, key::kCtrlHome, key::kAltHome}},
    {"kend", "kEND", {key::kEnd, key::kCtrlEnd, key::kAltEnd}},
    {"kich1", "kIC", {key::kIns, key::kCtrlIns, key::kAltIns}},
    {"kdch1", "kDC", {key::kDel, key::kCtrlDel, key::kAltDel}},
    {"kpp", "kPRV", {key::kPgUp, key::kCtrlPgUp, key::kAltPgUp}},
    {"knp", "kNXT", {key::kPgDn, key::kCtrlPgDn, key::kAltPgDn}},
}};

// The modifier number of an extended name to the column of Moving::codes.
int Column(int modifier) {
  return modifier >= 5 ? 1 : modifier >= 3 ? 2 : 0;
}

// Function key n (1..12) alone, with Shift, Ctrl, Alt.
Byte FunctionKey(int n, int column) {
  if (n <= 10) {
    const Byte firsts[] = {key::F(1), key::kShiftF1, key::kCtrlF1, key::kAltF1};
    return static_cast<Byte>(firsts[column] + n - 1);
  }
  const Byte elevens[] = {key::kF11, key::kShiftF11, key::kCtrlF11, key::kAltF11};
  return static_cast<Byte>(elevens[column] + n - 11);
}

std::vector<EntryKeyName> AllNames() {
  std::vector<EntryKeyName> names;
  for (const Moving& m : kMoving) {
    names.push_back({m.plain, key::kExtended, m.codes[0]});
    names.push_back({m.named, key::kExtended, m.codes[0]});  // Shift: the key alone, as on the PC
    for (int modifier = 2; modifier <= 7; ++modifier) {
      names.push_back({std::string(m.named) + std::to_string(modifier), key::kExtended,
                       m.codes[Column(modifier)]});
    }
  }
  // Shift with Up and Down where the entry calls them scrolling keys.
  names.push_back({"kri", key::kExtended, key::kUp});
  names.push_back({"kind", key::kExtended, key::kDown});
  names.push_back({"kent", key::kEnter, 0});
  names.push_back({"kcbt", key::kExtended, key::kShiftTab});
  // kf1-kf12 alone, kf13-kf24 with Shift, kf25-kf36 with Ctrl, kf37-kf48 with Ctrl-Shift,
  // kf49-kf60 with Alt, kf61-kf63 with Alt-Shift.
  constexpr int kColumnOfDozen[] = {0, 1, 2, 2, 3, 3};
  for (int f = 1; f <= 63; ++f) {
    const int dozen = (f - 1) / 12;
    names.push_back({"kf" + std::to_string(f), key::kExtended,
                     FunctionKey((f - 1) % 12 + 1, kColumnOfDozen[dozen])});
  }
  return names;
}

}  // namespace

const std::vector<EntryKeyName>& EntryKeyNames() {
  static const std::vector<EntryKeyName> names = AllNames();
  return names;
}

EntryKeys::EntryKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
  const std::vector<EntryKeyName>& names = EntryKeyNames();
  for (const auto& key : keys) {
    const std::string& spelled = key.second;
    const auto name = std::find_if(names.begin(), names.end(),
                                   [&](const EntryKeyName& n) { return n.cap == key.first; });
    if (name == names.end() || spelled.empty()) continue;
    // terminfo keeps a NUL in a string as 0x80.
    std::string bytes = spelled;
    std::replace(bytes.begin(), bytes.end(), '\x80', '\0');
    if (bytes == "\x03" || bytes == "\x1b") continue;
    // Where two names give one string, the first (the key alone) counts.
    if (std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return k.bytes == bytes; })) {
      continue;
    }
    first_.set(static_cast<unsigned char>(bytes[0]));
    keys_.push_back({std::move(bytes), name->code, name->scan});
  }
  for (const Key& k : keys_) {
    if (std::find(lengths_.begin(), lengths_.end(), k.bytes.size()) == lengths_.end()) {
      lengths_.push_back(k.bytes.size());
    }
  }
  std::sort(lengths_.rbegin(), lengths_.rend());
  sorted_ = keys_;
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Key& a, const Key& b) { return a.bytes < b.bytes; });
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const std::string& bytes = keys_[i].bytes;
    const bool begins_another = std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) {
      return k.bytes.size() > bytes.size() && k.bytes.starts_with(bytes);
    });
    if (!begins_another) whole_.emplace(bytes, i);
  }
}

std::optional<Step> EntryKeys::Match(std::string_view s, bool timed_out) const {
  if (!first_.test(static_cast<unsigned char>(s[0]))) return std::nullopt;
  // The usual read: one key whole. A short string is made without allocating.
  constexpr std::size_t kShort = 15;
  if (s.size() <= kShort) {
    if (const auto it = whole_.find(std::string(s)); it != whole_.end()) {
      const Key& k = keys_[it->second];
      return Step{Kind::kEmit, k.bytes.size(), k.code, k.scan};
    }
  }
  // A longer key that `s` begins is the first one that sorts after `s`, if any is.
  const auto after = std::upper_bound(sorted_.begin(), sorted_.end(), s,
                                      [](std::string_view v, const Key& k) { return v < k.bytes; });
  if (!timed_out && after != sorted_.end() && after->bytes.size() > s.size() &&
      std::string_view(after->bytes).starts_with(s)) {
    return Step{Kind::kNeedMore};
  }
  // The longest key that begins `s`, looked for length by length.
  const Key* best = nullptr;
  for (const std::size_t n : lengths_) {
    if (n > s.size()) continue;
    const std::string_view front = s.substr(0, n);
    const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), front,
                                     [](const Key& k, std::string_view v) { return k.bytes < v; });
    if (it != sorted_.end() && it->bytes == front) {
      best = &*it;
      break;
    }
  }
  if (best == nullptr) return std::nullopt;
  return Step{Kind::kEmit, best->bytes.size(), best->code, best->scan};
}

}  // namespace terminal
