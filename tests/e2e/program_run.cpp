// The harness of the end-to-end tests: starting the binary and reading the list off the screen.
#include "e2e/program_run.h"

#include <gtest/gtest.h>

#include "support/mouse_modes.h"

namespace e2e {

using testsupport::kFirstRow;
using testsupport::kHighlight;
using testsupport::kLines;
using testsupport::kNormal;
using testsupport::kTextLeft;
using testsupport::kTextWidth;

namespace {

// Options(dir), once `records` are in dir's drucker.dat.
testsupport::PtyOptions WithCollection(const std::filesystem::path& dir,
                                       const std::vector<testsupport::Record>& records) {
  // The file has to be there before the program starts. As the argument of the delegating
  // constructor, this call finishes before pty_ is built.
  testsupport::WriteFile(dir / "drucker.dat", testsupport::Collection(records));
  return Options(dir);
}

// Code points in UTF-8 text: every byte that does not continue a character.
int Glyphs(std::string_view utf8) {
  int n = 0;
  // For "ü", the bytes C3 BC, the first counts and the second, 10xxxxxx, does not: one glyph.
  for (const char c : utf8) n += (static_cast<Byte>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::string Times(int n, std::string_view k) {
  std::string out;
  for (int i = 0; i < n; ++i) out += k;
  return out;
}

testsupport::PtyOptions Options(const std::filesystem::path& dir) {
  testsupport::PtyOptions options;
  options.argv = {DAT2TDT_BINARY};
  options.cwd = dir.string();
  return options;
}

// Members are built in the order of their declaration. screen_ comes before pty_, so it exists
// before the callback can feed it and is destroyed after pty_.
ProgramRun::ProgramRun(const testsupport::PtyOptions& options)
    : dir_(options.cwd),
      screen_(options.rows, options.cols),
      pty_(options, [this](std::string_view bytes) { screen_.Feed(bytes); }) {}

ProgramRun::ProgramRun(const std::filesystem::path& dir,
                       const std::vector<testsupport::Record>& records)
    : ProgramRun(WithCollection(dir, records)) {}

bool ProgramRun::ShowsLine(int line, std::string_view text, bool highlighted) const {
  const int row = kFirstRow + line - 1;
  // Counted in glyphs, not bytes, because the padding and the highlight are measured in screen
  // cells.
  const int length = Glyphs(text);
  std::string expected(text);
  // `text` may have at most kTextWidth glyphs; a longer one would turn the negative difference
  // into a huge length.
  expected += std::string(static_cast<std::size_t>(kTextWidth - length), ' ');
  if (Text(row, kTextLeft, kTextWidth) != expected) return false;
  for (int c = 0; c < kTextWidth; ++c) {
    // The blanks after the text must be normal even on the highlighted line, so a bar across the
    // whole width fails.
    const Byte want = highlighted && c < length ? kHighlight : kNormal;
    if (Attr(row, kTextLeft + c) != want) return false;
  }
  return true;
}

bool ProgramRun::ShowsNumbered(int first, int cursor) const {
  for (int line = 1; line <= kLines; ++line) {
    if (!ShowsLine(line, "Drucker " + std::to_string(first + line - 1), line == cursor)) {
      return false;
    }
  }
  return true;
}

// Looks at each row by itself, so a text wrapped onto the next row is not found; Joined serves for
// that.
bool ProgramRun::Mentions(std::string_view what) const {
  for (int row = 0; row < screen_.Rows(); ++row) {
    if (screen_.RowUtf8(row).find(what) != std::string::npos) return true;
  }
  return false;
}

std::string ProgramRun::Joined() const {
  std::string text;
  for (int row = 0; row < screen_.Rows(); ++row) {
    std::string line = screen_.RowUtf8(row);
    // In a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased and then
    // skipped.
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

bool ProgramRun::ListShown() const {
  return Attr(kFirstRow, kTextLeft) == kHighlight && !screen_.CursorVisible();
}

void ProgramRun::Resize(unsigned short rows, unsigned short cols) {
  // The emulator goes first, so that what the program draws for the new size meets a screen of
  // that size.
  screen_.Resize(rows, cols);
  pty_.Resize(rows, cols);
}

testsupport::ExitStatus ProgramRun::End() {
  const auto status = pty_.Wait(kDeadline);
  if (!status) {
    ADD_FAILURE() << "the program did not end; its screen:\n"
                  << [this] {
                       std::string dump;
                       for (int r = 0; r < screen_.Rows(); ++r) dump += screen_.RowUtf8(r) + "\n";
                       return dump;
                     }();
    // A default status lets the caller's own checks go on; the failure is already recorded.
    return {};
  }
  return *status;
}

void ProgramRun::ExpectTerminalBack() const {
  EXPECT_TRUE(testsupport::SameTermios(pty_.TermiosBefore(), pty_.TermiosNow()))
      << "before: " << testsupport::Describe(pty_.TermiosBefore())
      << "\nnow: " << testsupport::Describe(pty_.TermiosNow());
  EXPECT_TRUE(screen_.CursorVisible());
  EXPECT_FALSE(screen_.ApplicationKeys()) << "smkx without rmkx";
  EXPECT_FALSE(testsupport::MouseModesIn(pty_.Output()).LeftOn()) << "mouse reporting left on";
}

void ProgramRun::ExpectTerminalPutBack() {
  ExpectTerminalBack();
  // Comes last because it alters the screen the checks before it read.
  EXPECT_EQ(screen_.PutBackFaults(), "");
}

void ProgramRun::ExpectKeysWrite(std::string_view keys, const testsupport::Record& record) {
  Keys(keys);
  // The end is awaited before drucker.tdt is read, so the file is no longer being written.
  EXPECT_EQ(End(), testsupport::ExitStatus::Exited(0));
  EXPECT_TRUE(testsupport::HoldsTdtOf(dir_ / "drucker.tdt", record));
  ExpectTerminalBack();
}

}  // namespace e2e
