// The mouse as a terminal reports it: libvterm's own reports of a user's gestures, in the X10
// and the SGR form, read in one piece, split over reads or cut off, go through the key decoder
// into the printer list on a headless console, with the clock of the reads injected.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/lifetime.h"
#include "screen/direct_output.h"
#include "support/pc_keys.h"
#include "support/pc_mouse.h"
#include "support/vterm_screen.h"
#include "terminal/input/key_decoder.h"
#include "terminal/output/sequences.h"
#include "toolkit/lister.h"
#include "toolkit/window_stack.h"

namespace {

using terminal::InputEvent;
using terminal::kEscapeTimeoutMs;
using testsupport::Arrival;

namespace key = console::key;

// The list's box as the program has it: bars in columns 20 and 50, lines 1..16 on rows 5..20,
// the text area 22..48 (1-based, as the page counts).
constexpr int kX1 = 20, kY1 = 5, kX2 = 50, kY2 = 20;

class Names final : public toolkit::TLister {
 public:
  Names(int count, toolkit::PWindow stack)
      : TLister(kX1, kY1, kX2, kY2, stack), count_(static_cast<Word>(count)) {}
  std::string_view getText(Word i) override {
    text_ = "Drucker " + std::to_string(i);
    return text_;
  }
  Word getMax() override { return count_; }
  using TLister::Cursor;
  using TLister::Top;

 private:
  Word count_;
  String text_;
};

// A user's gesture on the page's 1-based cell (x, y) at `ms`.
enum class Do { kWheelUp, kWheelDown, kClick, kRightClick, kMiddleClick };
struct Gesture {
  Do what;
  int x, y;
  std::int64_t ms = 0;
};

enum class Form { kSgr, kX10 };
// How the reports reach the program: each in one read, split in two reads in its middle, one
// byte per read.
enum class Reads { kWhole, kHalves, kBytes };

// The bytes libvterm reports for `g`, reporting switched on as the program switches it (SGR)
// or as a terminal without the SGR form keeps it (X10).
std::vector<std::string> Reports(testsupport::VtermScreen& vt, const Gesture& g) {
  const int row = g.y - 1;
  const int col = g.x - 1;
  std::vector<std::string> reports;
  const auto button = [&](int b, bool pressed) {
    vt.Mouse(row, col, b, pressed);
    reports.push_back(vt.TakeReplies());
  };
  switch (g.what) {
    case Do::kWheelUp:
      button(4, true);
      break;
    case Do::kWheelDown:
      button(5, true);
      break;
    case Do::kClick:
    case Do::kRightClick:
    case Do::kMiddleClick: {
      const int b = g.what == Do::kClick ? 1 : g.what == Do::kRightClick ? 3 : 2;
      button(b, true);
      button(b, false);
      break;
    }
  }
  return reports;
}

// The arrivals the decoder makes of the gestures' reports, read as `reads` says, each read at
// its gesture's moment; keys (given as PC codes) come as they are.
std::vector<Arrival> Decoded(const std::vector<std::variant<std::string, Gesture>>& input,
                             Form form, Reads reads) {
  testsupport::VtermScreen vt;
  vt.Feed(form == Form::kSgr ? terminal::seq::kMouseOn : "\x1b[?1000h");
  terminal::KeyDecoder decoder;
  std::vector<Arrival> arrivals;
  std::vector<InputEvent> events;
  const auto read = [&](std::string_view bytes, std::int64_t ms) {
    decoder.Feed(bytes, ms);
    events.clear();
    decoder.Drain(ms, events);
    for (const InputEvent& event : events) {
      const auto* mouse = std::get_if<console::MouseEvent>(&event);
      EXPECT_NE(mouse, nullptr) << "a key from a mouse report";
      if (mouse != nullptr) arrivals.emplace_back(*mouse);
    }
  };
  for (const auto& item : input) {
    if (const auto* keys = std::get_if<std::string>(&item)) {
      arrivals.emplace_back(*keys);
      continue;
    }
    const auto& g = std::get<Gesture>(item);
    for (const std::string& report : Reports(vt, g)) {
      EXPECT_FALSE(report.empty()) << "libvterm reported nothing";
      EXPECT_EQ(report.starts_with("\x1b[<"), form == Form::kSgr);
      if (reads == Reads::kWhole) {
        read(report, g.ms);
      } else if (reads == Reads::kHalves) {
        read(std::string_view(report).substr(0, report.size() / 2), g.ms);
        read(std::string_view(report).substr(report.size() / 2), g.ms);
      } else {
        for (const char c : report) read(std::string_view(&c, 1), g.ms);
      }
    }
  }
  return arrivals;
}

struct Case {
  const char* name;
  int entries;
  std::vector<std::variant<std::string, Gesture>> input;  // an Escape follows
  int top, cursor;
  Byte last;  // the key that ended the list: Escape unless a double click did
};

const std::string kDown = testsupport::Extended(key::kDown);
const std::string kPgDn = testsupport::Extended(key::kPgDn);

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The wheel inside the box, its bars included, steps; outside it does nothing.
      {"wheel down in the text area", 40, {Gesture{Do::kWheelDown, 30, 10}}, 0, 2, key::kEscape},
      {"wheel down on the bar",
       40,
       {Gesture{Do::kWheelDown, 20, 5}, Gesture{Do::kWheelDown, 50, 20}},
       0,
       3,
       key::kEscape},
      {"wheel up in the box",
       40,
       {kDown, kDown, Gesture{Do::kWheelUp, 30, 10}},
       0,
       2,
       key::kEscape},
      {"wheel outside the box",
       40,
       {Gesture{Do::kWheelDown, 19, 10}, Gesture{Do::kWheelDown, 51, 10},
        Gesture{Do::kWheelDown, 30, 4}, Gesture{Do::kWheelUp, 30, 21},
        Gesture{Do::kWheelDown, 10, 2}},
       0,
       1,
       key::kEscape},
      // Clicks: a name's line, its first and last text column; at the same Top.
      {"click on a name", 40, {Gesture{Do::kClick, 25, 7}}, 0, 3, key::kEscape},
      {"click on the text area's edges",
       40,
       {Gesture{Do::kClick, 22, 12}, Gesture{Do::kClick, 48, 20, 1000}},
       0,
       16,
       key::kEscape},
      {"click after paging", 40, {kPgDn, Gesture{Do::kClick, 25, 6}}, 16, 2, key::kEscape},
      // Clicks that do nothing: the frame, beside it, outside, the instructions, a line with
      // no name, the other buttons.
      {"clicks on the frame and outside",
       40,
       {Gesture{Do::kClick, 20, 7}, Gesture{Do::kClick, 21, 8, 1000},
        Gesture{Do::kClick, 49, 9, 2000}, Gesture{Do::kClick, 50, 10, 3000},
        Gesture{Do::kClick, 19, 7, 4000}, Gesture{Do::kClick, 51, 7, 5000},
        Gesture{Do::kClick, 30, 4, 6000}, Gesture{Do::kClick, 30, 21, 7000},
        Gesture{Do::kClick, 10, 2, 8000}, Gesture{Do::kClick, 80, 25, 9000}},
       0,
       1,
       key::kEscape},
      {"click on a line without a name", 3, {Gesture{Do::kClick, 25, 8}}, 0, 1, key::kEscape},
      {"right and middle clicks",
       40,
       {Gesture{Do::kRightClick, 25, 7}, Gesture{Do::kMiddleClick, 25, 8, 100}},
       0,
       1,
       key::kEscape},
      // Double clicks by the moments of the reads: within 400 ms Enter, after it one click.
      {"double click in 399 ms",
       40,
       {Gesture{Do::kClick, 25, 7, 1000}, Gesture{Do::kClick, 25, 7, 1399}},
       0,
       3,
       key::kEnter},
      {"double click in 400 ms",
       40,
       {Gesture{Do::kClick, 25, 9, 1000}, Gesture{Do::kClick, 40, 9, 1400}},
       0,
       5,
       key::kEnter},
      {"second click after 401 ms",
       40,
       {Gesture{Do::kClick, 25, 7, 1000}, Gesture{Do::kClick, 25, 7, 1401}},
       0,
       3,
       key::kEscape},
      {"double click on the bar",
       40,
       {Gesture{Do::kClick, 20, 7, 0}, Gesture{Do::kClick, 20, 7, 100}},
       0,
       1,
       key::kEscape},
  };
  return cases;
}

class TerminalMouse : public testing::Test {
 protected:
  void SetUp() override {
    console::StartHeadless();
    screen::Start();
    stack_ = std::make_unique<toolkit::TWindow>(1, 1, 80, 25);
  }

  // Runs the list on `arrivals` and an Escape; what it ended with.
  struct Outcome {
    int top, cursor;
    Byte last;
  };
  Outcome Run(int entries, std::vector<Arrival> arrivals) {
    Names list(entries, stack_.get());
    arrivals.emplace_back(testsupport::Plain(key::kEscape));
    testsupport::Queue(arrivals);
    list.Run();
    const Outcome out{list.Top, list.Cursor, list.GetKey()};
    // A double click ends the list before the Escape, which is left for whoever reads next.
    if (out.last != key::kEscape) {
      EXPECT_EQ(console::ReadKey(), key::kEscape);
    }
    EXPECT_FALSE(console::KeysWaiting());
    EXPECT_FALSE(console::MouseWaiting());
    return out;
  }

  std::unique_ptr<toolkit::TWindow> stack_;
};

TEST_F(TerminalMouse, GesturesInBothFormsHowEverTheyAreRead) {
  for (const Case& c : Cases()) {
    for (const Form form : {Form::kSgr, Form::kX10}) {
      for (const Reads reads : {Reads::kWhole, Reads::kHalves, Reads::kBytes}) {
        SCOPED_TRACE(testing::Message() << c.name << (form == Form::kSgr ? ", SGR" : ", X10")
                                        << ", reads " << static_cast<int>(reads));
        const Outcome out = Run(c.entries, Decoded(c.input, form, reads));
        EXPECT_EQ(out.top, c.top);
        EXPECT_EQ(out.cursor, c.cursor);
        EXPECT_EQ(out.last, c.last);
      }
    }
  }
}

// A report cut off by a pause is dropped whole: no key that would end the list, and the click
// after it acts; so does one whose rest comes late.
TEST_F(TerminalMouse, ACutReportIsNoKey) {
  for (const Form form : {Form::kSgr, Form::kX10}) {
    for (const bool rest_comes : {false, true}) {
      SCOPED_TRACE(testing::Message() << (form == Form::kSgr ? "SGR" : "X10")
                                      << (rest_comes ? ", the rest late" : ""));
      testsupport::VtermScreen vt;
      vt.Feed(form == Form::kSgr ? terminal::seq::kMouseOn : "\x1b[?1000h");
      vt.Mouse(8, 30, 1, true);
      const std::string press = vt.TakeReplies();
      vt.Mouse(8, 30, 1, false);
      ASSERT_GE(press.size(), 5u);
      terminal::KeyDecoder decoder;
      std::vector<InputEvent> events;
      decoder.Feed(std::string_view(press).substr(0, press.size() - 2), 0);
      decoder.Drain(kEscapeTimeoutMs, events);
      EXPECT_TRUE(events.empty());
      if (rest_comes) decoder.Feed(std::string_view(press).substr(press.size() - 2), 500);
      vt.TakeReplies();  // the release of the cut press: the list sees no press for it
      vt.Click(6, 24);
      decoder.Feed(vt.TakeReplies(), 1000);
      decoder.Drain(1000, events);
      std::vector<Arrival> arrivals;
      for (const InputEvent& event : events) {
        ASSERT_TRUE(std::holds_alternative<console::MouseEvent>(event));
        arrivals.emplace_back(std::get<console::MouseEvent>(event));
      }
      const Outcome out = Run(40, arrivals);
      EXPECT_EQ(out.cursor, 3);  // row 6 is line 3
      EXPECT_EQ(out.last, key::kEscape);
    }
  }
}

}  // namespace
