// The byte-exact integer types of the PC program, shared by every subsystem.
#pragma once

#include <cstdint>
#include <string>

using Byte = std::uint8_t;
using Word = std::uint16_t;
using Longint = std::int32_t;
// A short string: bytes of code page 437, at most 255 of them.
using String = std::string;
