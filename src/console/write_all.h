// The one write loop: every byte goes out, short writes and EINTR retried.
#pragma once

#include <string_view>

namespace console {

// Writes all of `bytes` to `fd`; false when the descriptor refused them.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace console
