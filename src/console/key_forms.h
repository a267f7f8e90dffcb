// The PC codes of the keys that have forms with Shift, Ctrl and Alt: one table for every
// display's key decoder, so that a key means the same wherever it was typed.
#pragma once

#include <cstdint>
#include <optional>

#include "console/types.h"

namespace console::key_forms {

// Modifier bits (as xterm's modifier parameter counts them, parameter = 1 + bits).
inline constexpr Byte kShiftBit = 1;
inline constexpr Byte kAltBit = 2;
inline constexpr Byte kCtrlBit = 4;

// The keys that have their own PC scan codes.
enum class Named : std::uint8_t {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kIns,
  kDel,
  kPgUp,
  kPgDn,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kBackTab
};

// The scan code of `named` with the modifier bits `mods`. Several modifiers at once: the
// strongest wins, Ctrl over Alt over Shift; Shift with a cursor or page key is the plain key,
// as on the PC.
Byte ScanCode(Named named, Byte mods);

// The scan code of Alt with the character `c`: letters and digits have one; nullopt for
// every other character.
std::optional<Byte> AltScan(Byte c);

}  // namespace console::key_forms
