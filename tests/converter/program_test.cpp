// The program body and its printer list on the headless console: which record a run writes,
// what it leaves on the screen, and what the list shows of the table.
#include "converter/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/lifetime.h"
#include "converter/printer_list.h"
#include "converter/table.h"
#include "screen/direct_output.h"
#include "support/case_name.h"
#include "support/drucker_fixture.h"
#include "support/list_screen.h"
#include "support/pc_keys.h"
#include "support/pc_mouse.h"
#include "toolkit/startup.h"
#include "toolkit/window_stack.h"

namespace {

using testsupport::Arrival;
using testsupport::CaseName;
using testsupport::Click;
using testsupport::Collection;
using testsupport::kInstructions;
using testsupport::PrintTo;
using testsupport::Record;

// PC key codes as ReadKey delivers them.
const std::string kUp = testsupport::Extended(console::key::kUp);
// PC keys without a character arrive from ReadKey as two characters, a 0 and then the key's code,
// so these are strings that can be joined with + into a sequence.
const std::string kDown = testsupport::Extended(console::key::kDown);
const std::string kPgDn = testsupport::Extended(console::key::kPgDn);
const std::string kLeft = testsupport::Extended(console::key::kLeft);
const std::string kHome = testsupport::Extended(console::key::kHome);
const std::string kF1 = testsupport::Extended(console::key::kF1);
// Enter is an ordinary character and has no leading 0.
const std::string kEnter = testsupport::Plain(console::key::kEnter);

// Each case in a directory of its own that is the current directory, on a freshly started
// headless console, as main starts the real one.
class Program : public ::testing::Test {
 protected:
  // The old directory is noted before the change, so that TearDown can go back. The console comes
  // first because the screen and the toolkit start on top of it.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    console::StartHeadless();
    screen::Start();
    toolkit::Start();
  }
  // Runs before dir_ is destroyed, so the temporary directory is no longer the current one when it
  // goes away.
  void TearDown() override { std::filesystem::current_path(previous_); }

  // The whole input is queued beforehand, because Programm returns only when the run is over and
  // nothing could supply keys in between. It must therefore contain something that ends the list.
  int Run(const std::vector<Record>& records, const std::vector<Arrival>& input) {
    testsupport::WriteFile("drucker.dat", Collection(records));
    testsupport::Queue(input);
    return converter::Programm();
  }
  int Run(const std::vector<Record>& records, const std::string& keys) {
    return Run(records, std::vector<Arrival>{keys});
  }

  testsupport::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(Program, EndsWithTheInstructionsAndTheCursorBelowThem) {
  ASSERT_EQ(Run(testsupport::ThreePrinters(), kEnter), 0);
  const console::Page page = console::CurrentPage();
  for (int y = 0; y < console::kRows; ++y) {
    // Rows 0 to 2 hold the instructions and all others must be blank. Padding to the full width
    // makes the check cover the cells to the right of the text as well.
    std::string text = y < 3 ? std::string(kInstructions[y]) : std::string();
    text.resize(console::kColumns, ' ');
    for (int x = 0; x < console::kColumns; ++x) {
      // char may be signed, so it is turned into a Byte before it is compared with the cell.
      const auto want = static_cast<Byte>(text[static_cast<std::size_t>(x)]);
      ASSERT_EQ(page.at(x, y), (console::Cell{want, 7})) << "column " << x + 1 << " row " << y + 1;
    }
  }
  // The page counts from 0: this is column 1 of row 5, with one blank row below the three
  // instructions.
  EXPECT_EQ(page.cursor_x, 0);
  EXPECT_EQ(page.cursor_y, 4);
  EXPECT_TRUE(page.cursor_visible);
  // The list and the window stack closed in order: start-up colour and whole-screen window.
  EXPECT_EQ(console::TextAttr, 7);
  EXPECT_EQ(console::WindMin, 0);
  // The row is in the high byte and the column in the low byte, both from 0: 24 and 79 are the
  // lower right corner of 80 by 25.
  EXPECT_EQ(console::WindMax, 24 << 8 | 79);
  EXPECT_FALSE(console::KeysWaiting());
}

struct Ending {
  const char* name;
  std::vector<Arrival> input;
  std::optional<int> written;  // 1-based record; none: no file
};

// Program is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Endings : public Program, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, WriteTheHighlightedRecordOnlyOnEnter) {
  const auto records = testsupport::ThreePrinters();
  ASSERT_EQ(Run(records, GetParam().input), 0);
  // Input left over would mean that an earlier key had closed the list, and the right file could
  // then come about by accident.
  EXPECT_FALSE(console::KeysWaiting()) << "the list ended before its last key";
  EXPECT_FALSE(console::MouseWaiting()) << "the list ended before its last mouse event";
  if (GetParam().written) {
    // Records count from 1 and the vector from 0, so an expected 3 is records[2].
    const auto& record = records[static_cast<std::size_t>(*GetParam().written - 1)];
    EXPECT_TRUE(testsupport::HoldsTdtOf(dir_.path() / "drucker.tdt", record));
  } else {
    EXPECT_EQ(testsupport::Entries(dir_.path()), std::vector<std::string>{"drucker.dat"});
  }
}

// The highlight starts on record 1. The letters work because the second character of an extended
// key is a plain code: 72 for Up is 'H' and 81 for PgDn is 'Q'. So Down then "H" is back on 1, and
// "Q" goes to the last of the three.
INSTANTIATE_TEST_SUITE_P(
    Keys, Endings,
    ::testing::Values(Ending{"Enter", {kEnter}, 1},
                      Ending{"DownDownEnter", {kDown + kDown + kEnter}, 3},
                      Ending{"CapitalQPagesDown", {"Q" + kEnter}, 3},
                      Ending{"CapitalHIsUp", {kDown + "H" + kEnter}, 1},
                      Ending{"PgDnUpEnter", {kPgDn + kUp + kEnter}, 2},
                      Ending{"Escape", {"\x1b"}, std::nullopt}, Ending{"q", {"q"}, std::nullopt},
                      Ending{"F1", {kF1}, std::nullopt}, Ending{"Left", {kLeft}, std::nullopt},
                      Ending{"Home", {kHome}, std::nullopt},
                      Ending{"DownThenEscape", {kDown + "\x1b"}, std::nullopt}),
    CaseName());

// The list's lines 1..3 are rows 5..7, its text area columns 22..48.
const auto kWheelDown = testsupport::Mouse(testsupport::MouseAction::kWheelDown, 30, 12);

INSTANTIATE_TEST_SUITE_P(
    Mouse, Endings,
    ::testing::Values(Ending{"DoubleClickOnLine3", {Click{25, 7, 0}, Click{25, 7, 250}}, 3},
                      Ending{"DoubleClickOnLine1", {Click{30, 5, 0}, Click{30, 5, 100}}, 1},
                      Ending{"ClickThenEnter", {Click{25, 6}, kEnter}, 2},
                      Ending{"WheelDownThenEnter", {kWheelDown, kEnter}, 2},
                      Ending{"SlowSecondClickThenEscape",
                             {Click{25, 7, 0}, Click{25, 7, 401}, "\x1b"},
                             std::nullopt},
                      Ending{"DoubleClickBelowTheNamesThenEscape",
                             {Click{25, 8, 0}, Click{25, 8, 10}, "\x1b"},
                             std::nullopt}),
    CaseName());

TEST_F(Program, EmptyCollectionLeftWithEnterWritesNothing) {
  // PgDn on an empty list must not move the highlight to an entry that Enter would then write.
  for (const std::string& keys : {kEnter, kPgDn + kEnter}) {
    ASSERT_EQ(Run({}, keys), 0) << "keys " << keys.size();
    EXPECT_EQ(testsupport::Entries(dir_.path()), std::vector<std::string>{"drucker.dat"});
  }
}

TEST_F(Program, ListShowsTheNamesWithinTheTextArea) {
  Record overlong;
  // Offset 4 is the length byte of the name, which now claims 200 characters where 25 are stored.
  // The init field follows directly, so reading on past the name would bring Y's into the list.
  overlong.Name(std::string(25, 'X')).Set(testsupport::kInit, std::string(25, 'Y')).Poke(4, 200);
  // Line breaks in a name are the list's glyphs 13 and 10, as any other byte.
  testsupport::WriteFile("drucker.dat", Collection({overlong, Record().Name("Zweiter"),
                                                    Record().Name("Zeile\r\nNeu")}));
  converter::einlesen();
  toolkit::TWindow window(1, 1, 80, 25);
  // Built after einlesen, since the list takes its entries from the loaded table.
  converter::TList list(20, 5, 50, 20, &window);
  EXPECT_EQ(list.getMax(), 3);
  EXPECT_EQ(list.getText(1), std::string(25, 'X'));
  EXPECT_EQ(list.getText(2), "Zweiter");
  EXPECT_EQ(list.getText(3), "Zeile\r\nNeu");

  list.Draw();
  const console::Page page = console::CurrentPage();
  // Counts from 0 and includes both ends, so 19 to 49 are the list's columns 20 to 50 with their
  // borders.
  const auto row_text = [&page](int y, int from, int to) {
    std::string text;
    for (int x = from; x <= to; ++x) text += static_cast<char>(page.at(x, y).ch);
    return text;
  };
  // 31 cells: border, blank, 25 characters, three blanks, border. \xb3 is the vertical line of
  // code page 437.
  EXPECT_EQ(row_text(4, 19, 49), "\xb3 " + std::string(25, 'X') + "   \xb3");
  EXPECT_EQ(row_text(5, 19, 49), "\xb3 Zweiter" + std::string(21, ' ') + "\xb3");
  EXPECT_EQ(row_text(6, 19, 49), "\xb3 Zeile\r\nNeu" + std::string(18, ' ') + "\xb3");
  // The first entry is highlighted, white on green (0x2F); the others are black on light grey
  // (0x70).
  EXPECT_EQ(page.at(21, 4).attr, 0x2F);
  EXPECT_EQ(page.at(21, 5).attr, 0x70);
}

}  // namespace
