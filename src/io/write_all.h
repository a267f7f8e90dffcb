// The one write loop: every byte goes out, short writes and EINTR retried; and its variant for
// a terminal that may be gone, which gives up rather than wait.
#pragma once

#include <string_view>

namespace io {

// Writes all of `bytes` to `fd`; false when the descriptor refused them.
bool WriteAll(int fd, std::string_view bytes);

// Writes as much of `bytes` to `fd` as it takes without waiting, and stops at the first refusal
// (a hung-up terminal, a full buffer nobody reads). The descriptor stays non-blocking: this is
// for the end. Async-signal-safe.
void WriteWithoutWaiting(int fd, std::string_view bytes);

}  // namespace io
