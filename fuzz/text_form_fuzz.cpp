// Fuzzes the collection's text form both ways: any input read as text is refused with a line
// or gives records that write back to a text reading the same; any input taken as records
// writes to a text that reads back to exactly those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/text_reader.h"
#include "cli/text_writer.h"
#include "converter/drucker.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "text form fuzz: %s\n--- text ---\n%s\n", what, text.c_str());
  std::abort();
}

std::string Bytes(const std::vector<converter::Druckerdef>& entries) {
  std::string bytes(entries.size() * converter::kRecordSize, '\0');
  if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), bytes.size());
  return bytes;
}

// The records that `text` gives; fails when the reader refuses the writer's own text.
std::string ReadBack(const std::string& text) {
  const auto result = cli::ReadText(text);
  if (const auto* fault = std::get_if<cli::TextFault>(&result)) {
    Fail(("the writer's text is refused: " + fault->reason).c_str(), text);
  }
  return Bytes(std::get<0>(result));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  const auto result = cli::ReadText(input);
  if (const auto* fault = std::get_if<cli::TextFault>(&result)) {
    if (fault->line < 1 || fault->reason.empty()) Fail("a fault without line or reason", input);
  } else {
    const std::string bytes = Bytes(std::get<0>(result));
    const std::string text = cli::WriteText(std::get<0>(result));
    if (ReadBack(text) != bytes) Fail("read, written and read again, the records differ", text);
  }

  // The same bytes as whole records.
  std::vector<converter::Druckerdef> records(size / converter::kRecordSize);
  if (!records.empty()) std::memcpy(records.data(), data, records.size() * converter::kRecordSize);
  const std::string text = cli::WriteText(records);
  if (ReadBack(text) != Bytes(records)) Fail("records written and read back differ", text);
  return 0;
}
