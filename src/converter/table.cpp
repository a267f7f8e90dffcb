// The loader: reads drucker.dat in large chunks, with the outcome of reading record by record.
#include "converter/table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "files/file_layer.h"

namespace converter {

std::array<std::unique_ptr<Druckerdef>, kMaxEntries + 1> Coll;
Word Anzahl = 0;

namespace {

// Records per read: the whole table takes at most 16 reads.
constexpr std::size_t kChunkRecords = 64;

// Hands the first `limit` records of `dat_name` to `take` in file order, then closes the
// file. A file that ends inside a record stops with 100 once its whole records were taken.
void ReadRecords(const std::string& dat_name, Named named, std::size_t limit,
                 const std::function<void(const Byte* record)>& take) {
  InputFile f(dat_name, named);
  std::vector<Byte> chunk(kChunkRecords * kRecordSize);
  std::size_t count = 0;
  while (count < limit) {
    const std::size_t wanted = std::min(kChunkRecords, limit - count);
    const std::size_t got = f.Read(std::span(chunk.data(), wanted * kRecordSize));
    for (std::size_t at = 0; at + kRecordSize <= got; at += kRecordSize) {
      take(chunk.data() + at);
      ++count;
    }
    // The file ended inside a record: its whole records are in, the remainder is a short read.
    if (got % kRecordSize != 0) IoStop(100, "read", f.Name());
    if (got < wanted * kRecordSize) break;
  }
  f.Close();
}

// Fills Coll from the first `limit` records of the file, the first 1000 of them kept; returns
// how many were read.
std::size_t Load(const std::string& dat_name, Named named, std::size_t limit) {
  for (auto& entry : Coll) entry.reset();
  Anzahl = 0;
  std::size_t count = 0;
  ReadRecords(dat_name, named, limit, [&count](const Byte* record) {
    if (++count > kMaxEntries) return;
    ++Anzahl;
    Coll[Anzahl] = std::make_unique<Druckerdef>();
    std::memcpy(Coll[Anzahl].get(), record, kRecordSize);
  });
  return count;
}

}  // namespace

void einlesen(const std::string& dat_name, Named named) {
  Load(dat_name, named, kMaxEntries);
}

std::size_t LoadAndCount(const std::string& dat_name, Named named) {
  return Load(dat_name, named, std::numeric_limits<std::size_t>::max());
}

std::vector<Druckerdef> ReadAll(const std::string& dat_name, Named named) {
  std::vector<Druckerdef> records;
  ReadRecords(dat_name, named, std::numeric_limits<std::size_t>::max(),
              [&records](const Byte* record) {
                std::memcpy(&records.emplace_back(), record, kRecordSize);
              });
  return records;
}

}  // namespace converter
