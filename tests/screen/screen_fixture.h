// Headless console with the screen utilities started, and readers of raw video memory.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "console/console.h"
#include "console/lifetime.h"
#include "screen/direct_output.h"
#include "support/video_memory.h"

namespace screen_test {

using testsupport::At;
using testsupport::FillPattern;

// One whole 64 KiB segment, to show stray writes anywhere in it.
using Segment = std::array<Byte, 0x10000>;

inline Segment Snapshot(Word segment) {
  Segment copy{};
  for (std::size_t offset = 0; offset < copy.size(); ++offset) {
    copy[offset] = console::Mem(segment, static_cast<Word>(offset));
  }
  return copy;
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
