// Headless console with the screen utilities started, and readers of raw video memory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "console/console.h"
#include "console/lifetime.h"
#include "screen/direct_output.h"

namespace screen_test {

// One whole 64 KiB segment, to show stray writes anywhere in it.
using Segment = std::array<Byte, 0x10000>;

inline Segment Snapshot(Word segment) {
  Segment copy{};
  for (std::size_t offset = 0; offset < copy.size(); ++offset) {
    copy[offset] = console::Mem(segment, static_cast<Word>(offset));
  }
  return copy;
}

// Offset of absolute cell (x, y), 1-based, as the screen utilities address it.
inline Word At(int x, int y) {
  return static_cast<Word>((y - 1) * 160 + (x - 1) * 2);
}

// Gives every visible cell of `segment` its own non-zero character and attribute, so a cell
// put back in the wrong place, or touched at all, shows.
inline void FillPattern(Word segment) {
  for (int y = 1; y <= console::kRows; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      console::Mem(segment, At(x, y)) = static_cast<Byte>((x * 3 + y * 7) % 255 + 1);
      console::Mem(segment, static_cast<Word>(At(x, y) + 1)) =
          static_cast<Byte>((x + y * 11) % 255 + 1);
    }
  }
}

// The first offset where two segments differ, or success.
inline testing::AssertionResult SameSegment(const Segment& expected, const Segment& actual) {
  for (std::size_t offset = 0; offset < expected.size(); ++offset) {
    if (expected[offset] != actual[offset]) {
      return testing::AssertionFailure() << "offset " << offset << " is " << int{actual[offset]}
                                         << ", expected " << int{expected[offset]};
    }
  }
  return testing::AssertionSuccess();
}

// Console in the start-up state of a colour screen, ScrMode recorded.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override { StartIn(3); }
  static void StartIn(Byte mode) {
    console::StartHeadless(mode);
    screen::Start();
  }
};

}  // namespace screen_test
