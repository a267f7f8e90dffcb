// Backup names: cp's values and abbreviations, its suffix rule, and the numbers of numbered
// backups.
#include "files/backup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace converter {

namespace {

// Turns a backup request into the name under which the old file is kept. The control word and the
// suffix are settled first and travel together in a Backup; BackupName then builds the name from
// them. For numbered names it relies on a callback for the highest number in use, and BackupNumber
// reads that number out of a single file name. Nothing here touches the file system.
struct ControlName {
  std::string_view name;
  BackupControl control;
};

// In cp's order: each control's name, then its other name.
constexpr std::array<ControlName, 8> kControlNames{{
    {"none", BackupControl::kNone},
    {"off", BackupControl::kNone},
    {"simple", BackupControl::kSimple},
    {"never", BackupControl::kSimple},
    {"existing", BackupControl::kExisting},
    {"nil", BackupControl::kExisting},
    {"numbered", BackupControl::kNumbered},
    {"t", BackupControl::kNumbered},
}};

bool UsableSuffix(std::string_view suffix) {
  return !suffix.empty() && suffix.find('/') == std::string_view::npos;
}

}  // namespace

std::optional<BackupControl> ParseBackupControl(std::string_view value) {
  std::optional<BackupControl> found;
  for (const ControlName& c : kControlNames) {
    if (c.name == value) return c.control;
    // An abbreviation counts where every name it begins means the same control.
    if (!value.empty() && c.name.starts_with(value)) {
      // "n" fits "none" and then "never", whose controls differ, so it is refused; "ne" fits only
      // "never" and gives kSimple.
      if (found && *found != c.control) return std::nullopt;
      found = c.control;
    }
  }
  return found;
}

std::string BackupControlChoices(std::string (*quoted)(std::string_view)) {
  std::string out;
  // Steps by pairs, so kControlNames must keep both names of a control adjacent and its size even.
  for (std::size_t i = 0; i < kControlNames.size(); i += 2) {
    out += "  - ";
    out += quoted(kControlNames[i].name);
    out += ", ";
    out += quoted(kControlNames[i + 1].name);
    if (i + 2 < kControlNames.size()) out += '\n';
  }
  return out;
}

std::string BackupSuffix(const std::optional<std::string>& given) {
  if (given) return *given;
  const char* env = std::getenv("SIMPLE_BACKUP_SUFFIX");
  return env != nullptr && UsableSuffix(env) ? env : "~";
}

std::string BackupName(const std::string& entry, const Backup& backup,
                       const std::function<unsigned long()>& highest) {
  switch (backup.control) {
    case BackupControl::kNone:
      return "";
    case BackupControl::kSimple:
      return entry + backup.suffix;
    case BackupControl::kExisting:
    case BackupControl::kNumbered:
      break;
  }
  const unsigned long n = highest();
  // With entry "a" and highest 0, kExisting gives "a~" and kNumbered "a.~1~"; with highest 3 both
  // give "a.~4~".
  if (n == 0 && backup.control == BackupControl::kExisting) return entry + backup.suffix;
  return entry + ".~" + std::to_string(n + 1) + "~";
}

unsigned long BackupNumber(std::string_view name, std::string_view entry) {
  const std::size_t prefix = entry.size() + 2;  // "<entry>.~"
  // The size check keeps `digits` from being empty: in "a.~" one tilde would serve as both opening
  // and closing mark.
  if (!name.starts_with(entry) || name.substr(entry.size(), 2) != ".~" || !name.ends_with("~") ||
      name.size() < prefix + 2) {
    return 0;
  }
  const std::string_view digits = name.substr(prefix, name.size() - prefix - 1);
  unsigned long n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Trailing non-digits, overflow and leading zeros all count as no backup number, so "a.~12~"
  // gives 12 but "a.~012~" gives 0.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '0') {
    return 0;
  }
  return n;
}

}  // namespace converter
