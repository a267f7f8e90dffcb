// Backups of a file about to be replaced, named as GNU cp names them.
#pragma once

#include <functional>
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

// The name of the backup of `entry`, or "" when `backup` asks for none; `highest` gives the
// highest N of the numbered backups "<entry>.~N~" beside it (0: none), asked only where the
// control needs it. Each platform's file layer reads its directory for that.
std::string BackupName(const std::string& entry, const Backup& backup,
                       const std::function<unsigned long()>& highest);

// The N of `name` where it is the numbered backup "<entry>.~N~" of `entry`, else 0.
unsigned long BackupNumber(std::string_view name, std::string_view entry);

}  // namespace converter
