// The attribute stack: entries and TextAttr after every push and pop, and after the end.
#include "toolkit/farbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/console.h"
#include "headless.h"
#include "support/case_name.h"

namespace toolkit_test {
namespace {

using testsupport::CaseName;
using testsupport::PrintTo;
using toolkit::TFarbe;

// An emptied stack yields an empty vector, and ChainEntries then requires Letzter to be null.
std::vector<Word> Entries(const TFarbe& farbe) {
  return ChainEntries(farbe, [](const toolkit::TFDat& e) { return e.Attr; });
}

// kInit performs no operation, so its step checks what the constructor alone left behind.
enum class Op { kInit, kNew, kClose, kPoke };  // kPoke: some other part sets TextAttr

// One operation with the state expected right after it; steps build on each other, so their order
// matters.
struct Step {
  Op op;
  Byte text = 0, back = 0;  // kNew's arguments; kPoke puts `text` into TextAttr
  // Bottom first, as Word because an entry holds the unreduced sum text + 16 * back: 200 and 16
  // give 456, while TextAttr keeps only the low byte, 456 - 256 = 200.
  std::vector<Word> entries;
  Byte attr;
};

struct Case {
  const char* name;
  Byte start_attr;
  Byte text, back;  // the constructor's arguments
  std::vector<Step> steps;
  // TextAttr once the stack is destroyed: the bottom entry's attribute, or, if the chain was
  // already emptied, whatever was current.
  Byte attr_after_done;
};

// The constructor pushes the current attribute and then its own colours, so start 7 with 14 on 1
// gives {7, 30}. Closing the last entry empties the chain but still writes that entry's attribute;
// a further Close changes nothing. New on an emptied chain pushes only its own sum, without saving
// the current attribute first.
const Case kCases[] = {
    {"ViewThenListColours",
     7,
     14,
     1,
     {{Op::kInit, 0, 0, {7, 30}, 30}, {Op::kClose, 0, 0, {7}, 7}, {Op::kNew, 0, 7, {7, 112}, 112}},
     7},
    {"PopsInOrder",
     78,
     1,
     0,
     {{Op::kInit, 0, 0, {78, 1}, 1},
      {Op::kNew, 2, 0, {78, 1, 2}, 2},
      {Op::kNew, 3, 0, {78, 1, 2, 3}, 3},
      {Op::kClose, 0, 0, {78, 1, 2}, 2},
      {Op::kClose, 0, 0, {78, 1}, 1},
      {Op::kClose, 0, 0, {78}, 78}},
     78},
    {"DoneFromDepthRestoresBottom",
     5,
     1,
     2,
     {{Op::kInit, 0, 0, {5, 33}, 33},
      {Op::kNew, 3, 4, {5, 33, 67}, 67},
      {Op::kNew, 5, 6, {5, 33, 67, 101}, 101}},
     5},
    {"ArgumentsAreNotMasked",
     7,
     16,
     0,
     {{Op::kInit, 0, 0, {7, 16}, 16},
      {Op::kNew, 15, 15, {7, 16, 255}, 255},
      {Op::kNew, 0, 1, {7, 16, 255, 16}, 16}},
     7},
    {"CloseOverwritesForeignChange",
     7,
     14,
     1,
     {{Op::kInit, 0, 0, {7, 30}, 30},
      {Op::kNew, 15, 2, {7, 30, 47}, 47},
      {Op::kPoke, 99, 0, {7, 30, 47}, 99},
      {Op::kClose, 0, 0, {7, 30}, 30}},
     7},
    {"CloseOnBottomOnlyEmpties",
     7,
     14,
     1,
     {{Op::kInit, 0, 0, {7, 30}, 30},
      {Op::kClose, 0, 0, {7}, 7},
      {Op::kPoke, 99, 0, {7}, 99},
      {Op::kClose, 0, 0, {}, 7},
      {Op::kPoke, 42, 0, {}, 42}},
     42},
    {"EmptiedStackStartsNewChain",
     7,
     14,
     1,
     {{Op::kInit, 0, 0, {7, 30}, 30},
      {Op::kClose, 0, 0, {7}, 7},
      {Op::kClose, 0, 0, {}, 7},
      {Op::kNew, 2, 1, {18}, 18},
      {Op::kNew, 3, 1, {18, 19}, 19},
      {Op::kClose, 0, 0, {18}, 18},
      {Op::kPoke, 99, 0, {18}, 99},
      {Op::kClose, 0, 0, {}, 18},
      {Op::kPoke, 5, 0, {}, 5},
      {Op::kClose, 0, 0, {}, 5}},
     5},
    {"SumAbove255KeepsLowByte",
     7,
     200,
     16,
     {{Op::kInit, 0, 0, {7, 456}, 200},
      {Op::kNew, 255, 255, {7, 456, 4335}, 239},
      {Op::kClose, 0, 0, {7, 456}, 200}},
     7},
};

class FarbeTest : public Headless, public testing::WithParamInterface<Case> {};

TEST_P(FarbeTest, EntriesAndAttributeAfterEachStep) {
  const Case& c = GetParam();
  // Must precede the construction, which takes the current attribute as the bottom entry.
  console::TextAttr = c.start_attr;
  auto farbe = std::make_unique<TFarbe>(c.text, c.back);
  ForEachStep(c.steps, [&](const Step& s) {
    switch (s.op) {
      case Op::kInit:
        break;
      case Op::kNew:
        farbe->New(s.text, s.back);
        break;
      case Op::kClose:
        farbe->Close();
        break;
      case Op::kPoke:
        // Bypasses the stack, so the entries must stay as they were and a later Close has a
        // foreign value to overwrite.
        console::TextAttr = s.text;
        break;
    }
    EXPECT_EQ(Entries(*farbe), s.entries);
    EXPECT_EQ(console::TextAttr, s.attr);
  });
  // Destroys the stack here, so that the attribute it restores can still be checked.
  farbe.reset();
  EXPECT_EQ(console::TextAttr, c.attr_after_done);
}

// Every row runs as its own test with a newly started console, so no attribute carries over
// between rows.
INSTANTIATE_TEST_SUITE_P(Stack, FarbeTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace toolkit_test
