// How a name is looked at on Windows: its attributes, where it leads, and whose reparse point
// the program may follow.
#include "files/windows/file_entry.h"

#include <aclapi.h>

#include <cstdint>
#include <memory>

namespace converter {

namespace {

struct LocalDeleter {
  void operator()(void* p) const { ::LocalFree(p); }
};
using SecurityDescriptor = std::unique_ptr<void, LocalDeleter>;

// The owner of what `h` is (opened with READ_CONTROL); null where the system does not say.
PSID OwnerOf(HANDLE h, SecurityDescriptor& holder) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &sd) != ERROR_SUCCESS) {
    return nullptr;
  }
  holder.reset(sd);
  return owner;
}

// True when the process's user is `sid`.
bool IsUser(PSID sid) {
  Handle token;
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  token = Handle(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
  if (!::GetTokenInformation(token.get(), TokenUser, buffer.get(), size, &size)) return false;
  return ::EqualSid(reinterpret_cast<TOKEN_USER*>(buffer.get())->User.Sid, sid) != 0;
}

// The folder that holds `path`'s last component.
std::wstring FolderOf(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return L".";
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);
  }
  const std::size_t slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : full.substr(0, slash + 1);
}

// The rule for a reparse point (a symbolic link or junction) under a name the program chose:
// followed only when it belongs to the user or to the owner of the folder it stands in.
bool MayFollow(HANDLE link, const std::wstring& path) {
  SecurityDescriptor link_sd;
  const PSID owner = OwnerOf(link, link_sd);
  if (owner == nullptr) return false;
  if (IsUser(owner)) return true;
  const Handle folder(::CreateFileW(FolderOf(path).c_str(), READ_CONTROL, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) return false;
  SecurityDescriptor folder_sd;
  const PSID folder_owner = OwnerOf(folder.get(), folder_sd);
  return folder_owner != nullptr && ::EqualSid(owner, folder_owner) != 0;
}

}  // namespace

// Looks at `path`, applying the reparse rule where the program chose the name; a file on a disk
// is looked at where the name leads, and `path` becomes that place, its final path. 0, or the
// system error that stopped it (ERROR_ACCESS_DENIED for a reparse point the rule refuses).
DWORD Look(std::wstring& path, Named named, Entry& out) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  Handle h(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr,
                         OPEN_EXISTING, flags, nullptr));
  if (!h) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) return 0;
    // A device refuses the attribute query; it is written as the stream it is.
    if (err == ERROR_INVALID_PARAMETER || err == ERROR_INVALID_FUNCTION) {
      out = Entry{true, {}, false};
      return 0;
    }
    return err;
  }
  out.exists = true;
  out.disk = ::GetFileType(h.get()) == FILE_TYPE_DISK;
  if (out.disk && !::GetFileInformationByHandle(h.get(), &out.info)) return ::GetLastError();
  if (!out.disk) return 0;
  const bool reparse = (out.info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (reparse && named == Named::kByProgram && !MayFollow(h.get(), path)) {
    return ERROR_ACCESS_DENIED;
  }
  // Where the name leads, every link followed: also a link that the system shows as the file
  // itself (Wine shows a Unix symbolic link so), which writing its target keeps.
  const Handle target(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target) {
    const DWORD err = ::GetLastError();
    if (!reparse) return err;
    out = Entry{};
    // A link to nothing yet: the file is made where it points.
    return err == ERROR_FILE_NOT_FOUND ? 0 : err;
  }
  std::wstring final(MAX_PATH, L'\0');
  DWORD n =
      ::GetFinalPathNameByHandleW(target.get(), final.data(), static_cast<DWORD>(final.size()), 0);
  if (n >= final.size()) {
    final.resize(n);
    n = ::GetFinalPathNameByHandleW(target.get(), final.data(), n, 0);
  }
  if (n == 0 || !::GetFileInformationByHandle(target.get(), &out.info)) return ::GetLastError();
  final.resize(n);
  path = std::move(final);
  return 0;
}

}  // namespace converter
