// Code page 437 in the locale's character set: each set's glyphs, the stand-in for what a set
// lacks or would take as a control, and the set of the user's locale.
#include "terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/glyphs_cp437.h"
#include "io/printable.h"
#include "support/case_name.h"
#include "support/latin1_locale.h"

namespace {

using testsupport::CaseName;
using testsupport::PrintTo;

char Question(Byte) {
  return '?';
}

struct Conversion {
  const char* name;
  const char* codeset;
  terminal::LocaleCharset::StandIn stand_in;
  std::string cp437;
  std::string expected;
};

class LocaleCharsetTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(LocaleCharsetTest, ConvertsEveryByte) {
  const Conversion& c = GetParam();
  EXPECT_EQ(terminal::LocaleCharset(c.codeset, c.stand_in).Convert(c.cp437), c.expected);
}

// "B\x81ro" is Büro; 0x01 the smiley, 0x0A the inverse circle, 0xC4 a box line, 0xFF the
// no-break space, 0x9F the florin sign, 0xE1 the sharp s.
INSTANTIATE_TEST_SUITE_P(
    Sets, LocaleCharsetTest,
    ::testing::Values(
        Conversion{"Utf8", "UTF-8", Question, std::string("B\x81ro\x01\x0a\xc4\xff\x00", 9),
                   "B\xc3\xbcro\xe2\x98\xba\xe2\x97\x99\xe2\x94\x80\xc2\xa0 "},
        Conversion{"Latin1", "ISO-8859-1", Question, std::string("B\x81ro\x01\x0a\xc4\xff\xe1", 9),
                   "B\xfcro??\?\xa0\xdf"},
        // Windows-1252 has the florin at 0x83, where an ISO 2022 terminal sees a C1 control.
        Conversion{"NoC1InAnEightBitSet", "CP1252", Question, "\x9f\x81", "?\xfc"},
        Conversion{"KoiBoxLinesAreC1", "KOI8-R", Question, "\xc4\xb3", "??"},
        Conversion{"Ascii", "ANSI_X3.4-1968", Question, "B\x81ro \x01", "B?ro ?"},
        // The screen's choice of stand-in: the ASCII approximation of the glyph.
        Conversion{"AsciiStandIn", "ISO-8859-1", console::Cp437Ascii, "\xc4\x81\x01", "-\xfco"},
        Conversion{"UnknownSetIsAscii", "NO-SUCH-SET", Question, "ab\x81", "ab?"}),
    CaseName());

// The locale variables of the test process, put back after each test.
class UserCodesetTest : public ::testing::Test {
 protected:
  UserCodesetTest() {
    for (const char* var : kVars) {
      const char* value = std::getenv(var);
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(var);
    }
  }
  ~UserCodesetTest() override {
    for (std::size_t i = 0; i < std::size(kVars); ++i) {
      if (saved_[i]) {
        ::setenv(kVars[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kVars[i]);
      }
    }
  }
  static constexpr const char* kVars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(UserCodesetTest, FollowsTheLocaleVariablesInTheirOrder) {
  ::setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(io::UserCodeset(), "UTF-8");
  ::setenv("LC_CTYPE", "C", 1);
  EXPECT_EQ(io::UserCodeset(), "ANSI_X3.4-1968");
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(io::UserCodeset(), "UTF-8");
}

TEST_F(UserCodesetTest, ALocaleThatIsNotInstalledIsTakenByItsName) {
  ::setenv("LC_ALL", "xx_YY.UTF-8", 1);
  EXPECT_EQ(io::UserCodeset(), "UTF-8");
  ::setenv("LC_ALL", "xx_YY.utf8", 1);
  EXPECT_EQ(io::UserCodeset(), "UTF-8");
  ::setenv("LC_ALL", "xx_YY.ISO-8859-1", 1);
  EXPECT_EQ(io::UserCodeset(), "ANSI_X3.4-1968");
}

// An installed 8-bit locale is taken by its character set (compiled by localedef where the
// system lacks it).
TEST_F(UserCodesetTest, AnEightBitLocaleIsItsCharacterSet) {
  const testsupport::Latin1Locale latin1;
  const char* locpath = std::getenv("LOCPATH");
  const std::optional<std::string> saved_locpath =
      locpath != nullptr ? std::optional<std::string>(locpath) : std::nullopt;
  if (!latin1.LocPath().empty()) ::setenv("LOCPATH", latin1.LocPath().c_str(), 1);
  ::setenv("LC_ALL", testsupport::Latin1Locale::kName, 1);
  const std::string codeset = io::UserCodeset();
  if (saved_locpath) {
    ::setenv("LOCPATH", saved_locpath->c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
  EXPECT_EQ(codeset, "ISO-8859-1");
  // The screen's glyphs in it: the letters it has, ASCII for box lines, never C1.
  const terminal::LocaleCharset charset(codeset, console::Cp437Ascii);
  EXPECT_EQ(charset.Convert("B\x81ro \x84\x94\xe1 \xb3\xc4\xda"), "B\xfcro \xe4\xf6\xdf |-+");
  for (int b = 0; b < 256; ++b) {
    for (const char c : charset.Glyph(static_cast<Byte>(b))) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE(byte >= 0x80 && byte <= 0x9f) << "glyph of " << b;
    }
  }
}

TEST_F(UserCodesetTest, NoLocaleIsAscii) {
  EXPECT_EQ(io::UserCodeset(), "ANSI_X3.4-1968");
}

}  // namespace
