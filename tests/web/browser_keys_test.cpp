// The browser's key events as the PC key codes the list reads.
#include "web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"

namespace {

namespace key = console::key;
using web::kAlt;
using web::kCtrl;
using web::kMeta;
using web::kShift;

// The braces build the string from two characters, so the leading 0 counts: Ext(72) is the two
// bytes 0 and 72, where a C string would end at the 0.
std::string Ext(Byte scan) {
  return std::string{'\0', static_cast<char>(scan)};
}
// A code above 127 keeps its byte through the cast, so Ch(0x81) is the single byte 0x81.
std::string Ch(int code) {
  return {static_cast<char>(code)};  // one character
}

// The two later tests pass "" for codes but never read it; they compare with "" themselves.
struct Case {
  const char* key;
  int modifiers;
  std::string codes;
};

TEST(BrowserKeysTest, KeysGiveTheCodesOfAPcKeyboard) {
  const Case cases[] = {
      {"ArrowUp", 0, Ext(key::kUp)},
      {"ArrowDown", 0, Ext(key::kDown)},
      {"PageUp", 0, Ext(key::kPgUp)},
      {"PageDown", 0, Ext(key::kPgDn)},
      {"Home", kShift, Ext(key::kHome)},
      {"Delete", 0, Ext(key::kDel)},
      {"ArrowUp", kCtrl, Ext(key::kCtrlUp)},
      {"PageDown", kAlt, Ext(key::kAltPgDn)},
      {"F1", 0, Ext(key::kF1)},
      {"F10", kShift, Ext(key::ShiftF(10))},
      {"F5", kCtrl, Ext(key::CtrlF(5))},
      {"F12", kAlt, Ext(key::kAltF12)},
      {"F11", 0, Ext(key::kF11)},
      {"Enter", 0, Ch(key::kEnter)},
      {"Escape", 0, Ch(key::kEscape)},
      {"Backspace", 0, Ch(key::kBackspace)},
      {"Tab", 0, Ch(key::kTab)},
      {"Tab", kShift, Ext(key::kShiftTab)},
      // The capitals are their characters: 'H' is 72 like Up's scan code, without the 0.
      {"H", kShift, Ch('H')},
      {"P", kShift, Ch('P')},
      {"q", 0, Ch('q')},
      {" ", 0, Ch(' ')},
      {"\xc3\xbc", 0, Ch(0x81)},     // ü
      {"\xe2\x82\xac", 0, Ch('?')},  // € is not in code page 437
      {"a", kCtrl, Ch(1)},
      {"Z", kCtrl | kShift, Ch(26)},
      {"q", kAlt, Ext(key::Alt('q'))},
      {"1", kAlt, Ext(key::kAltOne)},
      {"0", kAlt, Ext(key::kAltZero)},
      {"@", kCtrl | kAlt, Ch('@')},  // AltGr
  };
  for (const Case& c : cases) {
    const web::BrowserKey got = web::PcKey(c.key, c.modifiers);
    EXPECT_EQ(got.codes, c.codes) << c.key << " with " << c.modifiers;
    // Checked for every row, so Ctrl with a letter other than C, such as Ctrl+A giving 1, must not
    // count as a break.
    EXPECT_FALSE(got.ctrl_break) << c.key;
  }
}

TEST(BrowserKeysTest, CtrlCAndCtrlPauseAreCtrlBreak) {
  // Shift makes no difference to Ctrl+C. The break is reported by the flag alone: the code 3 that
  // Ctrl+C would have as a control character must not turn up in codes as well.
  for (const Case& c : {Case{"c", kCtrl, ""}, Case{"C", kCtrl | kShift, ""},
                        Case{"Pause", kCtrl, ""}, Case{"Cancel", kCtrl, ""}}) {
    const web::BrowserKey got = web::PcKey(c.key, c.modifiers);
    EXPECT_TRUE(got.ctrl_break) << c.key;
    EXPECT_EQ(got.codes, "") << c.key;
  }
}

TEST(BrowserKeysTest, KeysThePcDidNotHaveGiveNothing) {
  // Meta silences even keys that have a code without it, such as "a" and ArrowUp. The lone "\xc3"
  // is the first byte of a two-byte UTF-8 character whose second byte is absent, so it names no
  // character.
  for (const Case& c : {Case{"Shift", kShift, ""}, Case{"Control", kCtrl, ""}, Case{"Dead", 0, ""},
                        Case{"Unidentified", 0, ""}, Case{"F13", 0, ""}, Case{"a", kMeta, ""},
                        Case{"ArrowUp", kMeta, ""}, Case{",", kCtrl, ""}, Case{"\xc3", 0, ""}}) {
    const web::BrowserKey got = web::PcKey(c.key, c.modifiers);
    EXPECT_EQ(got.codes, "") << c.key;
    EXPECT_FALSE(got.ctrl_break) << c.key;
  }
}

}  // namespace
