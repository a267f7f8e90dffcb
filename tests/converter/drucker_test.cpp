// The record's accessors: little-endian numbers whatever the machine, and the name rule.
#include "converter/drucker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using converter::Druckerdef;

TEST(Druckerdef, DeleIsALittleEndianLongint) {
  struct Case {
    Longint value;
    std::array<Byte, 4> bytes;
  };
  for (const Case c :
       {Case{0, {0, 0, 0, 0}}, Case{1, {1, 0, 0, 0}}, Case{-2, {0xFE, 0xFF, 0xFF, 0xFF}},
        Case{0x12345678, {0x78, 0x56, 0x34, 0x12}}, Case{INT32_MIN, {0, 0, 0, 0x80}}}) {
    Druckerdef d{};
    d.SetDele(c.value);
    EXPECT_EQ(d.Dele, c.bytes) << c.value;
    d = Druckerdef{};
    d.Dele = c.bytes;
    EXPECT_EQ(d.GetDele(), c.value);
  }
}

TEST(Druckerdef, DruckerartIsALittleEndianWord) {
  struct Case {
    Word value;
    std::array<Byte, 2> bytes;
  };
  for (const Case c : {Case{0, {0, 0}}, Case{258, {2, 1}}, Case{65535, {0xFF, 0xFF}}}) {
    Druckerdef d{};
    d.SetDruckerart(c.value);
    EXPECT_EQ(d.Druckerart, c.bytes) << c.value;
    d = Druckerdef{};
    d.Druckerart = c.bytes;
    EXPECT_EQ(d.GetDruckerart(), c.value);
  }
}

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
    std::memcpy(d.name.Chars.data(), all.data(), all.size());
    EXPECT_EQ(converter::NameText(d), c.text) << "length " << int{c.length};
  }
}

}  // namespace
