// The record's accessors: little-endian numbers whatever the machine, and the name rule.
#include "converter/drucker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

using converter::Druckerdef;

// Each value stored through the setter gives those bytes in the field, and the bytes read
// through the getter give the value.
template <class Value, std::size_t N>
void ExpectLittleEndian(void (Druckerdef::*set)(Value), std::array<Byte, N> Druckerdef::*field,
                        Value (Druckerdef::*get)() const,
                        std::initializer_list<std::pair<Value, std::array<Byte, N>>> cases) {
  for (const auto& [value, bytes] : cases) {
    // A new record for each case, so no bytes from the case before can hide a byte the setter
    // missed.
    Druckerdef d{};
    (d.*set)(value);
    // The raw bytes are compared because a setter and getter that shared the same wrong order
    // would cancel out in a round trip.
    EXPECT_EQ(d.*field, bytes) << value;
    // Clears what the setter stored, so the getter sees only the bytes placed by hand.
    d = Druckerdef{};
    d.*field = bytes;
    EXPECT_EQ((d.*get)(), value);
  }
}

TEST(Druckerdef, DeleIsALittleEndianLongint) {
  ExpectLittleEndian<Longint, 4>(&Druckerdef::SetDele, &Druckerdef::Dele, &Druckerdef::GetDele,
                                 {{0, {0, 0, 0, 0}},
                                  {1, {1, 0, 0, 0}},
                                  {-2, {0xFE, 0xFF, 0xFF, 0xFF}},
                                  {0x12345678, {0x78, 0x56, 0x34, 0x12}},
                                  {INT32_MIN, {0, 0, 0, 0x80}}});
}

// 258 is 1 * 256 + 2, so the low byte 2 comes first. 65535 must come back positive, not as -1.
TEST(Druckerdef, DruckerartIsALittleEndianWord) {
  ExpectLittleEndian<Word, 2>(&Druckerdef::SetDruckerart, &Druckerdef::Druckerart,
                              &Druckerdef::GetDruckerart,
                              {{0, {0, 0}}, {258, {2, 1}}, {65535, {0xFF, 0xFF}}});
}

// Lengths 25 and 26 stand on both sides of the limit, and 255 is the far end of a one-byte length.
TEST(NameText, IsTheCharactersUpToTheLengthAndAtMost25) {
  struct Case {
    Byte length;
    const char* text;
  };
  const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  for (const Case c : {Case{0, ""}, Case{1, "A"}, Case{25, all.c_str()}, Case{26, all.c_str()},
                       Case{255, all.c_str()}}) {
    Druckerdef d{};
    d.name.Length = c.length;
    // The characters are filled whatever the length, so text beyond a length of 0 or 1 would show
    // up if the length were ignored.
    std::memcpy(d.name.Chars.data(), all.data(), all.size());
    EXPECT_EQ(converter::NameText(d), c.text) << "length " << int{c.length};
  }
}

}  // namespace
