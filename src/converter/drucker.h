// The printer definition record of drucker.dat, laid out byte for byte as the file holds it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/types.h"

namespace converter {

// Bytes of one record in drucker.dat.
inline constexpr std::size_t kRecordSize = 578;
// Character positions of every string field.
inline constexpr std::size_t kFieldCapacity = 25;

// A short string of capacity 25: the length byte, then the characters at positions 1..25
// (Chars[0] is position 1). Bytes after Length are carried as they are.
struct ShortString25 {
  Byte Length;
  std::array<Byte, kFieldCapacity> Chars;
};

// One printer definition. Dele and Druckerart are kept as little-endian bytes, so the layout
// depends neither on the compiler's packing nor on the machine's byte order.
struct Druckerdef {
  std::array<Byte, 4> Dele;
  ShortString25 name;
  ShortString25 init;
  ShortString25 fettan;
  ShortString25 fettaus;
  ShortString25 unteran;
  ShortString25 unteraus;
  ShortString25 breitan;
  ShortString25 breitaus;
  ShortString25 kursivan;
  ShortString25 kursivaus;
  ShortString25 hochan;
  ShortString25 hochaus;
  ShortString25 tiefan;
  ShortString25 tiefaus;
  ShortString25 schmalan;
  ShortString25 schmalaus;
  ShortString25 picaan;
  ShortString25 picaaus;
  ShortString25 elitean;
  ShortString25 eliteaus;
  ShortString25 lqan;
  ShortString25 lqaus;
  std::array<Byte, 2> Druckerart;

  Longint GetDele() const {
    const std::uint32_t v = std::uint32_t{Dele[0]} | std::uint32_t{Dele[1]} << 8 |
                            std::uint32_t{Dele[2]} << 16 | std::uint32_t{Dele[3]} << 24;
    return static_cast<Longint>(v);
  }
  void SetDele(Longint value) {
    const auto v = static_cast<std::uint32_t>(value);
    Dele = {static_cast<Byte>(v), static_cast<Byte>(v >> 8), static_cast<Byte>(v >> 16),
            static_cast<Byte>(v >> 24)};
  }
  Word GetDruckerart() const { return static_cast<Word>(Druckerart[0] | Druckerart[1] << 8); }
  void SetDruckerart(Word value) {
    Druckerart = {static_cast<Byte>(value), static_cast<Byte>(value >> 8)};
  }
};

static_assert(sizeof(ShortString25) == 26 && alignof(ShortString25) == 1);
static_assert(sizeof(Druckerdef) == kRecordSize && alignof(Druckerdef) == 1);
static_assert(offsetof(Druckerdef, Dele) == 0);
static_assert(offsetof(Druckerdef, name) == 4);
static_assert(offsetof(Druckerdef, init) == 30);
static_assert(offsetof(Druckerdef, fettan) == 56);
static_assert(offsetof(Druckerdef, fettaus) == 82);
static_assert(offsetof(Druckerdef, unteran) == 108);
static_assert(offsetof(Druckerdef, unteraus) == 134);
static_assert(offsetof(Druckerdef, breitan) == 160);
static_assert(offsetof(Druckerdef, breitaus) == 186);
static_assert(offsetof(Druckerdef, kursivan) == 212);
static_assert(offsetof(Druckerdef, kursivaus) == 238);
static_assert(offsetof(Druckerdef, hochan) == 264);
static_assert(offsetof(Druckerdef, hochaus) == 290);
static_assert(offsetof(Druckerdef, tiefan) == 316);
static_assert(offsetof(Druckerdef, tiefaus) == 342);
static_assert(offsetof(Druckerdef, schmalan) == 368);
static_assert(offsetof(Druckerdef, schmalaus) == 394);
static_assert(offsetof(Druckerdef, picaan) == 420);
static_assert(offsetof(Druckerdef, picaaus) == 446);
static_assert(offsetof(Druckerdef, elitean) == 472);
static_assert(offsetof(Druckerdef, eliteaus) == 498);
static_assert(offsetof(Druckerdef, lqan) == 524);
static_assert(offsetof(Druckerdef, lqaus) == 550);
static_assert(offsetof(Druckerdef, Druckerart) == 576);

// The printer's name as text: characters 1..L of `name`, where a length byte above 25 (a
// malformed record) counts as 25. The one rule for the list and for drucker.tdt alike; the
// view lasts as long as the record.
inline std::string_view NameView(const Druckerdef& d) {
  const std::size_t length = std::min<std::size_t>(d.name.Length, kFieldCapacity);
  // Bytes read as the characters they are.
  return {reinterpret_cast<const char*>(d.name.Chars.data()), length};
}
inline String NameText(const Druckerdef& d) {
  return String(NameView(d));
}

}  // namespace converter
