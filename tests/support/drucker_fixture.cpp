// Record fixtures: every offset computed from the documented layout, not from the program's.
#include "support/drucker_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testsupport {

namespace {

// Field j starts at 4 + 26 * j: the 4-byte Dele comes first.
std::size_t FieldOffset(int j) {
  // Each field takes 26 bytes, a length byte and 25 bytes of content, so field 0 starts at 4 and
  // field 1 at 30.
  return 4 + 26 * static_cast<std::size_t>(j);
}

struct EntryLine {
  const char* prefix;
  Field field;
  const char* comment;
};

// The order here is the order of the lines in the file, and the numbers are part of the prefixes,
// so moving a row means renumbering it by hand.
constexpr EntryLine kEntryLines[] = {
    {" 1) ", kInit, "  ; Initialisierung des Druckers"},
    {" 2) ", kFettan, "  ; FettAn"},
    {" 3) ", kFettaus, "  ; FettAus"},
    {" 4) ", kUnteran, "  ; UnterAn"},
    {" 5) ", kUnteraus, "  ; UnterAus"},
    {" 6) ", kBreitan, "  ; BreitAn"},
    {" 7) ", kBreitaus, "  ; BreitAus"},
    {" 8) ", kKursivan, "  ; KursivAn"},
    {" 9) ", kKursivaus, "  ; KursivAus"},
    {"10) ", kHochan, "  ; HochAn"},
    {"11) ", kHochaus, "  ; HochAus"},
    {"12) ", kTiefan, "  ; TiefAn"},
    {"13) ", kTiefaus, "  ; TiefAus"},
    {"14) ", kSchmalan, "  ; SchmalAn"},
    {"15) ", kSchmalaus, "  ; SchmalAus"},
};

}  // namespace

// All zero, so each field starts with length 0 and no content.
Record::Record() : bytes_(kRecordSize, '\0') {}

Record& Record::Set(Field j, std::string_view bytes) {
  // A 26th byte would overwrite the length byte of the next field.
  if (bytes.size() > 25) throw std::invalid_argument("a field holds at most 25 bytes");
  const std::size_t at = FieldOffset(j);
  bytes_[at] = static_cast<char>(bytes.size());
  // Replaces as many bytes as it inserts, so the record keeps its size. Bytes left from a longer
  // earlier value stay behind the new one, and ExpectedTdt would still list them.
  bytes_.replace(at + 1, bytes.size(), bytes);
  return *this;
}

// Reaches any byte, including the first four and the length bytes, and so can build states that
// Set refuses, such as a length over 25. An offset beyond the record throws std::out_of_range.
Record& Record::Poke(std::size_t offset, Byte value) {
  bytes_.at(offset) = static_cast<char>(value);
  return *this;
}

std::string Collection(const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) out += r.Bytes();
  return out;
}

// Counts from 1, and each record carries its number in both the name and the init field, so
// records that were swapped can be told apart. For 12 the init field holds ESC, '@', '1', '2'.
std::vector<Record> Numbered(int n) {
  std::vector<Record> records;
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    std::string init = "\x1b@";
    init += number;
    records.push_back(Record().Name("Drucker " + number).Set(kInit, init));
  }
  return records;
}

// ESC and 'E' are separate literals because E is a hex digit and would be read as part of the \x
// escape; '@' and '(' end the escape by themselves.
std::vector<Record> ThreePrinters() {
  return {Record()
              .Name("Alpha 9-Nadel")
              .Set(kInit, "\x1b@")
              .Set(kFettan,
                   "\x1b"
                   "E"),
          Record()
              .Name("Beta Laser")
              .Set(kInit,
                   "\x1b"
                   "E")
              .Set(kFettaus, "\x1b(s0B"),
          Record().Name("Gamma").Set(kSchmalan, "\x0f")};
}

std::string NoiseRecord(int i) {
  // The standard fixes the output of mt19937 for a given seed, so record i has the same bytes on
  // each run and platform.
  std::mt19937 generator(static_cast<unsigned>(i));
  std::string record(kRecordSize, '\0');
  for (char& c : record) c = static_cast<char>(generator() & 0xFF);
  return record;
}

std::string NoiseRecords(int n) {
  std::string bytes;
  // Seeds run from 1 to n, so a test can recompute the i-th record alone with NoiseRecord(i).
  for (int i = 1; i <= n; ++i) bytes += NoiseRecord(i);
  return bytes;
}

// Byte p of record k is (k + p) mod 256, so over the 256 records each position takes each byte
// value exactly once.
std::string EveryByteEverywhere() {
  std::string bytes;
  for (std::size_t k = 0; k < 256; ++k) {
    for (std::size_t p = 0; p < kRecordSize; ++p) bytes += static_cast<char>((k + p) & 0xFF);
  }
  return bytes;
}

std::string ExpectedTdt(const Record& record, std::string_view line8) {
  const std::string& b = record.Bytes();
  // Goes through Byte first, since a plain char may be signed and a length of 200 would otherwise
  // become a huge size.
  const auto name_length = static_cast<std::size_t>(static_cast<Byte>(b[FieldOffset(kName)]));
  // The length byte is taken as it stands: above 25 the name runs on into the bytes that follow,
  // and substr stops at the end of the record.
  std::string name = b.substr(FieldOffset(kName) + 1, name_length);
  // A CR or LF of the name is written as a blank, so the name cannot break its line.
  std::replace_if(
      name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += "\r\n";
  };
  line("TDT");
  line("V) 1.00");
  line("; Dies ist eine TDT Datei f\x81r den");
  line(";");
  line("N) " + name);
  line(";");
  line("; Das KOLMAR Programmpaket ist eine Druckertreiber-Sammlung f\x81r");
  line(line8);
  line(";");
  line("; Dezimal-Zeichen mit f\x81hrendem #");
  line("; Variablen als n");
  line(";");
  for (const EntryLine& e : kEntryLines) {
    std::string text = e.prefix;
    // Lists all 25 content bytes whatever the length byte says, leaving out zeros. ESC '@' in the
    // init field gives " 1) #27 #64 " followed by the comment.
    for (std::size_t x = 1; x <= 25; ++x) {
      const auto value = static_cast<Byte>(b[FieldOffset(e.field) + x]);
      if (value == 0) continue;
      text += '#';
      text += std::to_string(value);
      text += ' ';
    }
    line(text + e.comment);
  }
  return out;
}

::testing::AssertionResult HoldsTdtOf(const std::filesystem::path& file, const Record& record) {
  if (!std::filesystem::is_regular_file(file)) {
    return ::testing::AssertionFailure() << file << " was not written";
  }
  const std::string text = ReadFile(file);
  // Header line 8 follows the seventh CR LF.
  std::size_t start = 0;
  for (int line = 1; line < 8 && start != std::string::npos; ++line) {
    start = text.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  const std::size_t end = start == std::string::npos ? start : text.find("\r\n", start);
  if (end == std::string::npos) return ::testing::AssertionFailure() << "no line 8 in " << text;
  const std::string line8 = text.substr(start, end - start);
  if (!line8.starts_with("; im Projekt TARVOS")) {
    return ::testing::AssertionFailure() << "line 8 is " << line8;
  }
  const std::string expected = ExpectedTdt(record, line8);
  if (text != expected) {
    return ::testing::AssertionFailure() << "drucker.tdt holds\n"
                                         << text << "\ninstead of\n"
                                         << expected;
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no particular order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  // Binary mode keeps CR LF and other bytes as given on platforms that translate line ends.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings a failed write to light; the stream's destructor would drop the error.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
#if defined(_WIN32)
  // No mkdtemp: a name that nobody has taken yet, found by trying.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("dat2tdt-" + std::to_string(random()));
    // Returns false if the directory already exists, so only one created here is adopted and later
    // deleted.
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("no temporary directory");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "dat2tdt-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
  // holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may leave a directory without write permission behind; give it back first.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
