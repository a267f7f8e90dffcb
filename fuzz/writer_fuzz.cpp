// Fuzzes the TDT writer: any record gives 27 CR LF lines that carry every non-zero byte of
// its 15 sequence fields, in order, and exactly the documented text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "converter/drucker.h"
#include "converter/tdt_writer.h"
#include "support/drucker_fixture.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "writer fuzz: %s\n--- text ---\n%s\n", what, text.c_str());
  std::abort();
}

// Splits at CR LF; false when a lone CR or LF occurs or the text does not end with CR LF.
bool Lines(const std::string& text, std::vector<std::string>& lines) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) return false;
    lines.push_back(text.substr(at, end - at));
    if (lines.back().find_first_of("\r\n") != std::string::npos) return false;
    at = end + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any input is a record: cut to one record, or padded with zeros.
  testsupport::Record record;
  for (std::size_t i = 0; i < size && i < converter::kRecordSize; ++i) record.Poke(i, data[i]);
  converter::Druckerdef def;
  std::memcpy(&def, record.Bytes().data(), converter::kRecordSize);

  const std::string text = converter::TdtText(def);
  // Whatever the name holds, exactly 27 lines, and no CR or LF but their ends.
  std::vector<std::string> lines;
  if (!Lines(text, lines) || lines.size() != 27) Fail("not 27 lines ended by CR LF", text);

  // Lines 13..27 carry the sequence fields init..schmalaus (fields 1..15) as "#n " items.
  for (int k = 1; k <= 15; ++k) {
    std::string items;
    const std::size_t field = 4 + 26 * static_cast<std::size_t>(k);
    for (std::size_t x = 1; x <= converter::kFieldCapacity; ++x) {
      const auto value = static_cast<unsigned char>(record.Bytes()[field + x]);
      if (value != 0) items += "#" + std::to_string(value) + " ";
    }
    const std::string& line = lines[11 + static_cast<std::size_t>(k)];
    if (line.size() < 4 + items.size() || line.compare(4, items.size(), items) != 0) {
      Fail("an entry line lost or changed a byte of its field", text);
    }
  }

  // The whole text by the documented format; a length byte above 25 names 25 characters.
  if (def.name.Length > converter::kFieldCapacity) {
    record.Poke(4, static_cast<Byte>(converter::kFieldCapacity));
  }
  const std::string_view line8 = lines[7];
  if (text != testsupport::ExpectedTdt(record, line8)) Fail("not the documented text", text);
  if (!line8.starts_with("; im Projekt TARVOS")) Fail("header line 8", text);
  return 0;
}
