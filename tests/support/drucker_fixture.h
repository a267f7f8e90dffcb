// Builds drucker.dat records byte by byte, and the drucker.tdt text a record must give.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/types.h"

namespace testsupport {

inline constexpr std::size_t kRecordSize = 578;

// The 21 control-sequence fields in file order: init (1) .. lqaus (21); the name is field 0.
enum Field : int {
  kName = 0,
  kInit,
  kFettan,
  kFettaus,
  kUnteran,
  kUnteraus,
  kBreitan,
  kBreitaus,
  kKursivan,
  kKursivaus,
  kHochan,
  kHochaus,
  kTiefan,
  kTiefaus,
  kSchmalan,
  kSchmalaus,
  kPicaan,
  kPicaaus,
  kElitean,
  kEliteaus,
  kLqan,
  kLqaus,
};

// One 578-byte record, all zero until set.
class Record {
 public:
  Record();
  // Field j (see Field): length byte = bytes.size() (at most 25), then the bytes.
  Record& Set(Field j, std::string_view bytes);
  Record& Name(std::string_view name) { return Set(kName, name); }
  // Any byte of the record, for malformed records (a length byte above 25, say).
  Record& Poke(std::size_t offset, Byte value);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The records one after another, as drucker.dat holds them.
std::string Collection(const std::vector<Record>& records);
// n records named "Drucker 1" .. "Drucker n"; record i initialises with ESC "@" and i in digits.
std::vector<Record> Numbered(int n);
// Three printers with their own names and sequences: Alpha 9-Nadel, Beta Laser, Gamma.
std::vector<Record> ThreePrinters();
// Record i of a noise collection: any byte anywhere (length bytes above 25, bytes after a
// field's length, Dele and Druckerart), as a damaged or foreign collection may hold; and
// records 1..n of it one after another.
std::string NoiseRecord(int i);
std::string NoiseRecords(int n);
// 256 records, byte p of record k being (k + p) mod 256: every position of a record (the
// length bytes, the bytes after them, Dele and Druckerart too) holds every value once.
std::string EveryByteEverywhere();

// The TDT text of a record by the documented format, lines joined with CR LF. Header line 8
// carries the writer's maker's notice, which the format leaves open: `line8` supplies it.
std::string ExpectedTdt(const Record& record, std::string_view line8);

// `file` holds the TDT text of `record`. The maker's notice after "; im Projekt TARVOS" in
// header line 8 is the writer's own wording and is taken as found.
::testing::AssertionResult HoldsTdtOf(const std::filesystem::path& file, const Record& record);

// The names in `dir`, sorted: what a run left there.
std::vector<std::string> Entries(const std::filesystem::path& dir);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

// A fresh directory under the system's temp directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
