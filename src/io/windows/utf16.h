// UTF-8 and the UTF-16 of the Windows wide calls, each way.
#pragma once

#include <string>
#include <string_view>

namespace io {

// `utf8` as UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring Utf16(std::string_view utf8);
// `utf16` as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

}  // namespace io
