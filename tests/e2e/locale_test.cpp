// The real program in an 8-bit locale (de_DE.ISO-8859-1): each glyph goes out in ISO-8859-1
// where the set has it, as its ASCII stand-in where it does not, never as a C1 control byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/program_run.h"
#include "support/latin1_locale.h"

namespace e2e {
namespace {

using testsupport::PrintTo;

TEST(EightBitLocale, GlyphsInTheLocalesSetAndStandInsForTheRest) {
  const testsupport::Latin1Locale latin1;
  const TempDir dir;
  auto options = Options(dir.path());
  std::erase_if(options.env, [](const std::string& v) { return v.starts_with("LANG="); });
  for (const std::string& v : latin1.Environment()) options.env.push_back(v);
  // Büro, Größe and a name with a box line, in code page 437.
  WriteFile(dir.path() / "drucker.dat", Collection({Record().Name("B\x81ro"),
                                                    Record().Name("Gr\x94\xe1"
                                                                  "e"),
                                                    Record().Name("A\xb3"
                                                                  "B")}));
  ProgramRun run(options);
  const std::string& out = run.Pty().Output();
  ASSERT_TRUE(run.WaitFor([&] { return out.find("A|B") != std::string::npos; }));
  run.Keys(key::kEscape);
  EXPECT_EQ(run.End(), ExitStatus::Exited(0));
  EXPECT_NE(out.find("B\xfcro"), std::string::npos);
  EXPECT_NE(out.find("Gr\xf6\xdf"
                     "e"),
            std::string::npos);
  // The instructions' "Enter" line and the box's bars are ASCII; nothing is UTF-8.
  EXPECT_NE(out.find('|'), std::string::npos);
  EXPECT_EQ(out.find("\xe2\x94"), std::string::npos) << "a box line in UTF-8";
  EXPECT_EQ(out.find("\xc3\xbc"), std::string::npos) << "a letter in UTF-8";
  const auto c1 = std::find_if(out.begin(), out.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 && b <= 0x9f;
  });
  EXPECT_EQ(c1, out.end()) << "a C1 control at byte " << (c1 - out.begin());
  run.ExpectTerminalBack();
}

}  // namespace
}  // namespace e2e
