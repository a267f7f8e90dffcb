// The loader: reads drucker.dat in large chunks, with the outcome of reading record by record.
#include "converter/table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "converter/file_layer.h"

namespace converter {

std::array<std::unique_ptr<Druckerdef>, kMaxEntries + 1> Coll;
Word Anzahl = 0;

namespace {

constexpr const char* kDatName = "drucker.dat";
// Records per read: the whole table takes at most 16 reads.
constexpr std::size_t kChunkRecords = 64;

}  // namespace

void einlesen() {
  for (auto& entry : Coll) entry.reset();
  Anzahl = 0;
  InputFile f(kDatName);
  std::vector<Byte> chunk(kChunkRecords * kRecordSize);
  while (Anzahl < kMaxEntries) {
    const std::size_t wanted = std::min<std::size_t>(kChunkRecords, kMaxEntries - Anzahl);
    const std::size_t got = f.Read(std::span(chunk.data(), wanted * kRecordSize));
    for (std::size_t at = 0; at + kRecordSize <= got; at += kRecordSize) {
      ++Anzahl;
      Coll[Anzahl] = std::make_unique<Druckerdef>();
      std::memcpy(Coll[Anzahl].get(), chunk.data() + at, kRecordSize);
    }
    // The file ended inside a record: its whole records are in, the remainder is a short read.
    if (got % kRecordSize != 0) IoStop(100, "read", f.Name());
    if (got < wanted * kRecordSize) break;
  }
  f.Close();
}

}  // namespace converter
