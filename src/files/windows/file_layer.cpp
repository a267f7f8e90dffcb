// The converter's file operations on Windows: wide calls, system errors turned into PC numbers,
// replacement through a temporary file in the same folder.
#include "files/file_layer.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "files/windows/file_entry.h"
#include "io/windows/utf16.h"

namespace converter {

namespace {

// How long a file written in place waits for another writer's lock, and how often it looks.
constexpr ULONGLONG kLockWaitMs = 5000;
constexpr DWORD kLockPollMs = 20;
// Not in every SDK's headers.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

[[noreturn]] void Fail(DWORD err, IoKind kind, std::string_view operation, std::string_view name) {
  IoStop(PcErrorNumber(err, kind), operation, name);
}

// 0 when every byte of every piece went out, else the system error of the failure.
DWORD PutAll(HANDLE h, std::span<const std::string_view> pieces, const WriteCalls& calls) {
  for (std::string_view bytes : pieces) {
    while (!bytes.empty()) {
      DWORD written = 0;
      const auto n = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
      if (!calls.write(h, bytes.data(), n, &written, nullptr)) return ::GetLastError();
      if (written == 0) return ERROR_DISK_FULL;
      bytes.remove_prefix(written);
    }
  }
  return 0;
}

struct Failure {
  const char* operation;
  DWORD err;
};

// Writes, flushes and closes `h`; the first step that failed, if any.
std::optional<Failure> WriteAndClose(Handle h, std::span<const std::string_view> pieces,
                                     const WriteCalls& calls, bool disk) {
  if (const DWORD err = PutAll(h.get(), pieces, calls)) return Failure{"write", err};
  if (disk && !calls.flush(h.get())) return Failure{"flush", ::GetLastError()};
  if (!::CloseHandle(h.Release())) return Failure{"close", ::GetLastError()};
  return std::nullopt;
}

// Six letters or digits for a temporary name: unique through CREATE_NEW and retrying.
std::wstring Suffix(unsigned attempt) {
  static constexpr wchar_t kChars[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr std::uint64_t kCount = sizeof kChars / sizeof kChars[0] - 1;
  std::uint64_t bits = ::GetTickCount64() ^ (std::uint64_t{::GetCurrentProcessId()} << 32) ^
                       (std::uint64_t{attempt} * 0x9E3779B97F4A7C15u);
  std::wstring suffix(6, L'X');
  for (wchar_t& c : suffix) {
    c = kChars[bits % kCount];
    bits /= kCount;
  }
  return suffix;
}

// Writes one file `name` with `bytes` through `calls`; every failure stops the program.
class Writer {
 public:
  Writer(const std::string& name, std::span<const std::string_view> pieces, const WriteCalls& calls,
         const Backup& backup)
      : name_(name), pieces_(pieces), calls_(calls), backup_(backup) {}

  [[noreturn]] void Stop(DWORD err, IoKind kind, std::string_view operation) const {
    Fail(err, kind, operation, name_);
  }

  void To(const std::wstring& path, const Entry& entry) const {
    if (!entry.exists) {
      if (!Replace(path, false)) InPlace(path);
      return;
    }
    if (!entry.disk) {
      InPlace(path);
      return;
    }
    // A folder, or a file marked read-only, is refused with the old file left whole.
    if (entry.Directory() || entry.ReadOnly()) Stop(ERROR_ACCESS_DENIED, IoKind::kOpen, "create");
    // A file another program holds without letting others write is refused the same way.
    if (const Handle probe(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        !probe) {
      Stop(::GetLastError(), IoKind::kOpen, "create");
    }
    // Further hard links would lose the new text: the file itself is written.
    if (entry.info.nNumberOfLinks > 1 || !Replace(path, true)) {
      CopyToBackup(path);
      InPlace(path);
    }
  }

  // Writes the file itself under an exclusive lock, truncated once the lock is held; a failure
  // after that leaves the file incomplete.
  void InPlace(const std::wstring& path) const {
    // Shared with other writers: they take turns by the lock.
    Handle h(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) Stop(::GetLastError(), IoKind::kOpen, "create");
    const bool disk = ::GetFileType(h.get()) == FILE_TYPE_DISK;
    if (disk) {
      if (const DWORD err = LockAndTruncate(h.get())) Stop(err, IoKind::kOpen, "create");
    }
    // Closing the handle gives the lock up.
    if (const auto failure = WriteAndClose(std::move(h), pieces_, calls_, disk)) {
      Stop(failure->err, IoKind::kWrite, failure->operation);
    }
  }

 private:
  // Takes the exclusive lock on the whole file, waiting for another writer up to kLockWait, and
  // truncates it; 0, or the error (ERROR_LOCK_VIOLATION: the lock stayed held). The lock goes
  // with the handle's close.
  static DWORD LockAndTruncate(HANDLE h) {
    const ULONGLONG deadline = ::GetTickCount64() + kLockWaitMs;
    for (;;) {
      OVERLAPPED whole{};
      if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole)) {
        break;
      }
      const DWORD err = ::GetLastError();
      if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) return err;
      if (::GetTickCount64() >= deadline) return ERROR_LOCK_VIOLATION;
      ::Sleep(kLockPollMs);
    }
    return ::SetEndOfFile(h) ? 0 : ::GetLastError();
  }

  // Writes a temporary file beside `path` and puts it in its place. False, with nothing
  // changed, where the folder refuses a new file: then only writing in place can still work.
  bool Replace(const std::wstring& path, bool exists) const {
    std::wstring temp;
    Handle h;
    for (unsigned attempt = 0; attempt < 100 && !h; ++attempt) {
      temp = path + L"." + Suffix(attempt);
      h = Handle(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!h && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (!h) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_ACCESS_DENIED) return false;
      Stop(err, IoKind::kOpen, "create");
    }
    std::optional<Failure> failure = WriteAndClose(std::move(h), pieces_, calls_, true);
    if (!failure && exists) {
      DWORD err = 0;
      std::wstring backup;
      if (!LinkToBackup(path, err, backup)) {
        ::DeleteFileW(temp.c_str());
        Fail(err, IoKind::kWrite, "rename", BackupShown(path, backup));
      }
    }
    if (!failure) {
      constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
      // ReplaceFileW keeps the old file's attributes and security; where it cannot (another
      // file system, say), the plain move still replaces it in one step.
      const bool placed =
          (exists && calls_.replace(path.c_str(), temp.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) ||
          calls_.move(temp.c_str(), path.c_str(), kMove);
      if (!placed) failure = Failure{"rename", ::GetLastError()};
    }
    if (failure) {
      ::DeleteFileW(temp.c_str());
      Stop(failure->err, IoKind::kWrite, failure->operation);
    }
    return true;
  }

  // The backup's path for the old file at `path`, "" for none: its name by the control, with
  // the numbered backups beside it looked up in the folder.
  std::wstring BackupPath(const std::wstring& path) const {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    const std::string entry = io::Utf8(path.substr(folder.size()));
    const auto highest = [&] {
      unsigned long n = 0;
      WIN32_FIND_DATAW found{};
      const HANDLE find = ::FindFirstFileW((path + L".~*~").c_str(), &found);
      if (find == INVALID_HANDLE_VALUE) return n;
      do {
        n = std::max(n, BackupNumber(io::Utf8(found.cFileName), entry));
      } while (::FindNextFileW(find, &found));
      ::FindClose(find);
      return n;
    };
    const std::string name = BackupName(entry, backup_, highest);
    return name.empty() ? L"" : folder + io::Utf16(name);
  }

  // What messages call the backup: the name as given, with the backup's ending.
  std::string BackupShown(const std::wstring& path, const std::wstring& backup) const {
    return name_ + io::Utf8(backup.substr(path.size()));
  }

  // Before a write in place: the old bytes copied to the backup.
  void CopyToBackup(const std::wstring& path) const {
    const std::wstring backup = BackupPath(path);
    if (backup.empty()) return;
    if (!::CopyFileW(path.c_str(), backup.c_str(), FALSE)) {
      Fail(::GetLastError(), IoKind::kWrite, "create", BackupShown(path, backup));
    }
  }

  // Before the replacement: the old file itself under the backup's name, linked by way of a
  // temporary name that replaces an older backup whole; where links are refused, a copy.
  // False, with the error in `err`, where neither could be made.
  bool LinkToBackup(const std::wstring& path, DWORD& err, std::wstring& backup) const {
    backup = BackupPath(path);
    if (backup.empty()) return true;
    const std::wstring link = backup + L"." + Suffix(0);
    if (::CreateHardLinkW(link.c_str(), path.c_str(), nullptr)) {
      if (::MoveFileExW(link.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
      err = ::GetLastError();
      ::DeleteFileW(link.c_str());
      return false;
    }
    if (::CopyFileW(path.c_str(), backup.c_str(), FALSE)) return true;
    err = ::GetLastError();
    return false;
  }

  const std::string& name_;
  std::span<const std::string_view> pieces_;
  const WriteCalls& calls_;
  const Backup& backup_;
};

}  // namespace

int PcErrorNumber(DWORD err, IoKind kind) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
      return 2;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:
      return 3;
    case ERROR_TOO_MANY_OPEN_FILES:
      return 4;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return 5;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded:
      return 101;
    default:
      return PcNumberOfKind(kind);
  }
}

InputFile::InputFile(std::string name, Named named) : name_(std::move(name)) {
  std::wstring path = io::Utf16(name_);
  if (named == Named::kByProgram) {
    Entry entry;
    if (const DWORD err = Look(path, named, entry)) Fail(err, IoKind::kOpen, "open", name_);
  }
  // A folder cannot be opened this way: access denied, as on the PC.
  file_ = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == kNoFile) Fail(::GetLastError(), IoKind::kOpen, "open", name_);
}

InputFile::~InputFile() {
  if (file_ != kNoFile) ::CloseHandle(file_);
}

std::size_t InputFile::Read(std::span<Byte> into) {
  std::size_t got = 0;
  while (got < into.size()) {
    DWORD n = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(into.size() - got, 1u << 30));
    if (!::ReadFile(file_, into.data() + got, want, &n, nullptr)) {
      const DWORD err = ::GetLastError();
      if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) break;  // a pipe's end
      Fail(err, IoKind::kRead, "read", name_);
    }
    if (n == 0) break;
    got += n;
  }
  return got;
}

void InputFile::Close() {
  if (!::CloseHandle(std::exchange(file_, kNoFile))) {
    Fail(::GetLastError(), IoKind::kRead, "close", name_);
  }
}

void WriteFile(const std::string& name, std::span<const std::string_view> pieces, Named named,
               const WriteCalls& calls, const Backup& backup) {
  const Writer writer(name, pieces, calls, backup);
  std::wstring path = io::Utf16(name);
  Entry entry;
  if (const DWORD err = Look(path, named, entry)) writer.Stop(err, IoKind::kOpen, "create");
  writer.To(path, entry);
}

}  // namespace converter
