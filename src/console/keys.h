// The PC key codes as ReadKey delivers them, each named once: characters, and the scan codes
// that follow a 0 for an extended key.
#pragma once

#include <array>

#include "console/types.h"

namespace console::key {

// ---- ordinary keys: their character ----

inline constexpr Byte kCtrlC = 3;  // Ctrl-C: Ctrl-Break
inline constexpr Byte kBackspace = 8;
inline constexpr Byte kTab = 9;
inline constexpr Byte kEnter = 13;
inline constexpr Byte kEscape = 27;

// ---- extended keys: 0, then the scan code ----

inline constexpr Byte kExtended = 0;

inline constexpr Byte kCtrlAt = 3;  // Ctrl-@ (Ctrl-Space)
inline constexpr Byte kShiftTab = 15;

inline constexpr Byte kHome = 71;
inline constexpr Byte kUp = 72;
inline constexpr Byte kPgUp = 73;
inline constexpr Byte kLeft = 75;
inline constexpr Byte kRight = 77;
inline constexpr Byte kEnd = 79;
inline constexpr Byte kDown = 80;
inline constexpr Byte kPgDn = 81;
inline constexpr Byte kIns = 82;
inline constexpr Byte kDel = 83;

inline constexpr Byte kCtrlLeft = 115;
inline constexpr Byte kCtrlRight = 116;
inline constexpr Byte kCtrlEnd = 117;
inline constexpr Byte kCtrlPgDn = 118;
inline constexpr Byte kCtrlHome = 119;
inline constexpr Byte kCtrlPgUp = 132;
inline constexpr Byte kCtrlUp = 141;
inline constexpr Byte kCtrlDown = 145;
inline constexpr Byte kCtrlIns = 146;
inline constexpr Byte kCtrlDel = 147;

inline constexpr Byte kAltHome = 151;
inline constexpr Byte kAltUp = 152;
inline constexpr Byte kAltPgUp = 153;
inline constexpr Byte kAltLeft = 155;
inline constexpr Byte kAltRight = 157;
inline constexpr Byte kAltEnd = 159;
inline constexpr Byte kAltDown = 160;
inline constexpr Byte kAltPgDn = 161;
inline constexpr Byte kAltIns = 162;
inline constexpr Byte kAltDel = 163;

// F1..F10 and their Shift, Ctrl and Alt forms run in blocks of ten; F11 and F12 came later and
// have codes of their own.
inline constexpr Byte kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                      kF8 = 66, kF9 = 67, kF10 = 68;
inline constexpr Byte kShiftF1 = 84;  // .. Shift-F10 93
inline constexpr Byte kCtrlF1 = 94;   // .. Ctrl-F10 103
inline constexpr Byte kAltF1 = 104;   // .. Alt-F10 113
inline constexpr Byte kF11 = 133, kF12 = 134;
inline constexpr Byte kShiftF11 = 135, kShiftF12 = 136;
inline constexpr Byte kCtrlF11 = 137, kCtrlF12 = 138;
inline constexpr Byte kAltF11 = 139, kAltF12 = 140;

// Function key n (1..10) and its forms.
constexpr Byte F(int n) {
  return static_cast<Byte>(kF1 + n - 1);
}
constexpr Byte ShiftF(int n) {
  return static_cast<Byte>(kShiftF1 + n - 1);
}
constexpr Byte CtrlF(int n) {
  return static_cast<Byte>(kCtrlF1 + n - 1);
}
constexpr Byte AltF(int n) {
  return static_cast<Byte>(kAltF1 + n - 1);
}

// Alt with the letters A..Z: the scan codes of the letter keys, row by row of the keyboard.
inline constexpr std::array<Byte, 26> kAltLetter = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                    36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                    31, 20, 22, 47, 17, 45, 21, 44};
constexpr Byte Alt(char letter) {
  return kAltLetter[static_cast<std::size_t>(letter >= 'a' ? letter - 'a' : letter - 'A')];
}
// Alt with the digits: Alt-1..Alt-9, then Alt-0.
inline constexpr Byte kAltOne = 120;
inline constexpr Byte kAltZero = 129;

}  // namespace console::key
