// Fuzzes the loader: any bytes as drucker.dat give exactly the table of the file's records,
// or, for a file that ends inside a record, the stop with 100 after its whole records.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "converter/drucker.h"
#include "converter/table.h"

namespace {

constexpr std::size_t kRecord = converter::kRecordSize;
constexpr std::size_t kTableBytes = converter::kMaxEntries * kRecord;
// The stop ends the process, so it is checked in a child; every 32nd such input is enough to
// see it work on files of all sorts of sizes without slowing the search.
constexpr unsigned kStopCheckEvery = 32;
constexpr int kStopSeen = 42;  // the child's status when the stop came with the right table
constexpr int kLoaderReturned = 43;

const std::uint8_t* input = nullptr;
std::size_t input_whole = 0;  // bytes of the records the table must hold

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "loader fuzz: %s\n", what);
  std::abort();
}

void Write(const std::uint8_t* data, std::size_t size) {
  const int fd = ::open("drucker.dat", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size) || ::close(fd) != 0) {
    Fail("cannot write drucker.dat");
  }
}

// The table holds records 1..n of the input byte for byte, and nothing above n.
bool TableHolds(const std::uint8_t* data, std::size_t whole) {
  const std::size_t n = std::min(whole, kTableBytes) / kRecord;
  if (converter::Anzahl != n) return false;
  for (std::size_t i = 1; i <= converter::kMaxEntries; ++i) {
    const auto& entry = converter::Coll[i];
    if (i > n) {
      if (entry) return false;
    } else if (!entry || std::memcmp(entry.get(), data + (i - 1) * kRecord, kRecord) != 0) {
      return false;
    }
  }
  return true;
}

// Runs in the child as the stop's exit runs: the line it wrote and the table it left.
void AtStop() {
  std::fflush(stdout);
  _exit(TableHolds(input, input_whole) ? kStopSeen : 1);
}

void CheckStop(const std::uint8_t* data, std::size_t size) {
  Write(data, size);
  int out[2];
  if (::pipe(out) != 0) Fail("pipe");
  const pid_t child = ::fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    input = data;
    input_whole = size - size % kRecord;
    std::atexit(AtStop);
    converter::einlesen();
    _exit(kLoaderReturned);
  }
  ::close(out[1]);
  std::string line;
  char buffer[256];
  // libFuzzer's timeout alarm interrupts system calls now and then: retry them.
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      line.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == kLoaderReturned) {
    Fail("a file ending inside a record was accepted");
  }
  if (WEXITSTATUS(status) != kStopSeen) Fail("the stop left the wrong table");
  if (!line.starts_with("Runtime error 100 at ") || !line.ends_with(".\n")) {
    Fail("the stop did not report error 100");
  }
}

// A scratch directory of its own, as the loader reads ./drucker.dat; the fuzzer's own paths
// stay relative to where it was started, so each input is loaded in there and we come back.
int scratch = -1;
int home = -1;
std::filesystem::path scratch_path;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch_path, ignored);
}

class InScratch {
 public:
  InScratch() {
    if (::fchdir(scratch) != 0) Fail("cannot enter the scratch directory");
  }
  ~InScratch() {
    if (::fchdir(home) != 0) Fail("cannot leave the scratch directory");
  }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/loader-fuzz-XXXXXX";
  if (::mkdtemp(dir) == nullptr) Fail("no scratch directory");
  scratch = ::open(dir, O_RDONLY | O_DIRECTORY);
  home = ::open(".", O_RDONLY | O_DIRECTORY);
  if (scratch < 0 || home < 0) Fail("no scratch directory");
  scratch_path = dir;
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InScratch in_scratch;
  // Past the table's 1000 records nothing is read, so an incomplete record there is no error.
  const bool stops = size % kRecord != 0 && size < kTableBytes;
  const std::size_t whole = size - size % kRecord;
  // The records before an incomplete one load as they would alone.
  Write(data, stops ? whole : size);
  converter::einlesen();
  if (!TableHolds(data, whole)) Fail("the table is not the file's records");
  static unsigned incomplete = 0;
  if (stops && incomplete++ % kStopCheckEvery == 0) CheckStop(data, size);
  return 0;
}
