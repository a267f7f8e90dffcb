// The start-up question: what it asks, how long answers are waited for, and which answers
// allow synchronized output.
#include "terminal/input/startup_query.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using terminal::DeviceAttributes;
using terminal::InputEvent;
using terminal::KeyPress;
using terminal::ModeReport;
using terminal::StartupQuery;

TEST(StartupQueryTest, AsksForMode2026ThenDa1) {
  StartupQuery query;
  EXPECT_EQ(query.Deadline(), std::nullopt) << "nothing asked, nothing awaited";
  // The order matters: DA1 goes last because terminals answer in turn, so its reply closes the
  // wait even where the mode question gets none.
  EXPECT_EQ(query.Ask(1000), "\x1b[?2026$p\x1b[c");
  // The deadline is the time given to Ask plus the wait, here 1150. The literal 150 pins the
  // length, so changing kWaitMs fails here.
  EXPECT_EQ(query.Deadline(), 1000 + 150);
  EXPECT_EQ(StartupQuery::kWaitMs, 150);
}

TEST(StartupQueryTest, SynchronizedOnlyWhereTheTerminalAnsweredSetOrReset) {
  struct Case {
    const char* name;
    std::vector<InputEvent> answers;
    bool synchronized;
    bool awaited;  // still waiting for DA1
  };
  // Values 3 and 4 mean the terminal knows the mode but cannot switch it, so they count like 0.
  const Case cases[] = {
      {"reset", {ModeReport{2026, 2}, DeviceAttributes{}}, true, false},
      {"set", {ModeReport{2026, 1}, DeviceAttributes{}}, true, false},
      {"not recognized", {ModeReport{2026, 0}, DeviceAttributes{}}, false, false},
      {"permanently set", {ModeReport{2026, 3}, DeviceAttributes{}}, false, false},
      {"permanently reset", {ModeReport{2026, 4}, DeviceAttributes{}}, false, false},
      {"another mode", {ModeReport{2027, 2}, DeviceAttributes{}}, false, false},
      {"only DA1: the query is unknown", {DeviceAttributes{}}, false, false},
      {"nothing yet", {}, false, true},
      // An answer that comes after DA1 (late, from a slow multiplexer) still counts.
      {"late mode report", {DeviceAttributes{}, ModeReport{2026, 2}}, true, false},
      {"keys are no answers", {KeyPress{'x', 0}, KeyPress{0, 80}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartupQuery query;
    // Needed before any Take: without a question there is no deadline, and the cases still
    // awaiting DA1 would fail.
    query.Ask(0);
    for (const InputEvent& answer : c.answers) query.Take(answer);
    EXPECT_EQ(query.Synchronized(), c.synchronized);
    // DA1 alone ends the wait; a mode report after it can still turn Synchronized() on.
    EXPECT_EQ(query.Deadline().has_value(), c.awaited);
  }
}

}  // namespace
