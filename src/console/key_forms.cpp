// The forms of the named keys as the PC keyboard gave them.
#include "console/key_forms.h"

#include <array>
#include <cstddef>

#include "console/keys.h"

namespace console::key_forms {

namespace key = console::key;

namespace {

constexpr std::size_t kNamedCount = static_cast<std::size_t>(Named::kBackTab) + 1;

struct Codes {
  Byte plain, shift, ctrl, alt;
};

// The PC scan codes of each named key, plain and with one modifier. Shift with a cursor or
// page key is the plain key, as on the PC.
constexpr std::array<Codes, kNamedCount> kCodes = {{
    {key::kUp, key::kUp, key::kCtrlUp, key::kAltUp},
    {key::kDown, key::kDown, key::kCtrlDown, key::kAltDown},
    {key::kRight, key::kRight, key::kCtrlRight, key::kAltRight},
    {key::kLeft, key::kLeft, key::kCtrlLeft, key::kAltLeft},
    {key::kHome, key::kHome, key::kCtrlHome, key::kAltHome},
    {key::kEnd, key::kEnd, key::kCtrlEnd, key::kAltEnd},
    {key::kIns, key::kIns, key::kCtrlIns, key::kAltIns},
    {key::kDel, key::kDel, key::kCtrlDel, key::kAltDel},
    {key::kPgUp, key::kPgUp, key::kCtrlPgUp, key::kAltPgUp},
    {key::kPgDn, key::kPgDn, key::kCtrlPgDn, key::kAltPgDn},
    {key::F(1), key::ShiftF(1), key::CtrlF(1), key::AltF(1)},
    {key::F(2), key::ShiftF(2), key::CtrlF(2), key::AltF(2)},
    {key::F(3), key::ShiftF(3), key::CtrlF(3), key::AltF(3)},
    {key::F(4), key::ShiftF(4), key::CtrlF(4), key::AltF(4)},
    {key::F(5), key::ShiftF(5), key::CtrlF(5), key::AltF(5)},
    {key::F(6), key::ShiftF(6), key::CtrlF(6), key::AltF(6)},
    {key::F(7), key::ShiftF(7), key::CtrlF(7), key::AltF(7)},
    {key::F(8), key::ShiftF(8), key::CtrlF(8), key::AltF(8)},
    {key::F(9), key::ShiftF(9), key::CtrlF(9), key::AltF(9)},
    {key::F(10), key::ShiftF(10), key::CtrlF(10), key::AltF(10)},
    {key::kF11, key::kShiftF11, key::kCtrlF11, key::kAltF11},
    {key::kF12, key::kShiftF12, key::kCtrlF12, key::kAltF12},
    // Shift-Tab: the PC has no other variant worth a code.
    {key::kShiftTab, key::kShiftTab, key::kShiftTab, key::kShiftTab},
}};

}  // namespace

Byte ScanCode(Named named, Byte mods) {
  const Codes& codes = kCodes[static_cast<std::size_t>(named)];
  if (mods & kCtrlBit) return codes.ctrl;
  if (mods & kAltBit) return codes.alt;
  if (mods & kShiftBit) return codes.shift;
  return codes.plain;
}

std::optional<Byte> AltScan(Byte c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return key::Alt(static_cast<char>(c));
  if (c == '0') return key::kAltZero;
  if (c >= '1' && c <= '9') return static_cast<Byte>(key::kAltOne + (c - '1'));
  return std::nullopt;
}

}  // namespace console::key_forms
