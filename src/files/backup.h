// Backups of a file about to be replaced, named as GNU cp names them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace converter {

// The kinds of backup cp's --backup=CONTROL chooses.
enum class BackupControl {
  kNone,      // none, off: no backup
  kSimple,    // simple, never: NAME + suffix
  kExisting,  // existing, nil: numbered where numbered backups exist, else simple
  kNumbered,  // numbered, t: NAME.~N~, N one more than the highest there
};

struct Backup {
  BackupControl control = BackupControl::kNone;
  std::string suffix = "~";
};

// The control a CONTROL value names: a whole value or an abbreviation of exactly one
// (argmatch's rule); nullopt for anything else.
std::optional<BackupControl> ParseBackupControl(std::string_view value);
// The lines that list the valid values, for a refusal: "  - »none«, »off«" ... as cp has
// them, each value as `quoted` gives it, without a line end after the last.
std::string BackupControlChoices(std::string (*quoted)(std::string_view));

// The suffix of simple backups: `given` (--suffix) where set, else SIMPLE_BACKUP_SUFFIX where
// that is a usable suffix (not empty, no '/'), else "~".
std::string BackupSuffix(const std::optional<std::string>& given);

// The name of the backup of `entry` in the directory `dir` (a descriptor), or "" when
// `backup` asks for none.
std::string BackupEntry(int dir, const std::string& entry, const Backup& backup);

}  // namespace converter
