// The harness of the end-to-end tests: starting the binary and reading the list off the screen.
#include "e2e/program_run.h"

#include <gtest/gtest.h>

namespace e2e {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | cp >> 6);
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | cp >> 12);
    byte(0x80 | (cp >> 6 & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | cp >> 18);
    byte(0x80 | (cp >> 12 & 0x3F));
    byte(0x80 | (cp >> 6 & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

// Code points in UTF-8 text: every byte that does not continue a character.
int Glyphs(std::string_view utf8) {
  int n = 0;
  for (const char c : utf8) n += (static_cast<Byte>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

const std::string_view kInstructions[3] = {
    "Programm zum erstellen von Drucker.TDT aus der Drucker.DAT!",
    "mit den Cursortasten und Bildtasten navigieren.  Mit  Enter",
    "die Drucker.TDT schreiben und mit anderen Tasten abbrechen.",
};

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

ProgramRun::ProgramRun(const testsupport::PtyOptions& options)
    : screen_(options.rows, options.cols),
      pty_(options, [this](std::string_view bytes) { screen_.Feed(bytes); }) {}

std::string ProgramRun::Text(int row, int col, int n) const {
  std::string out;
  for (int c = col; c < col + n; ++c) AppendUtf8(out, screen_.At(row, c).ch);
  return out;
}

bool ProgramRun::ShowsLine(int line, std::string_view text, bool highlighted) const {
  const int row = kFirstRow + line - 1;
  const int length = Glyphs(text);
  std::string expected(text);
  expected += std::string(static_cast<std::size_t>(kTextWidth - length), ' ');
  if (Text(row, kTextCol, kTextWidth) != expected) return false;
  for (int c = 0; c < kTextWidth; ++c) {
    const Byte want = highlighted && c < length ? kHighlight : kNormal;
    if (Attr(row, kTextCol + c) != want) return false;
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

bool ProgramRun::Mentions(std::string_view what) const {
  for (int row = 0; row < screen_.Rows(); ++row) {
    if (screen_.RowUtf8(row).find(what) != std::string::npos) return true;
  }
  return false;
}

bool ProgramRun::ListShown() const {
  return Attr(kFirstRow, kTextCol) == kHighlight && !screen_.CursorVisible();
}

void ProgramRun::Resize(unsigned short rows, unsigned short cols) {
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
    return {};
  }
  return *status;
}

void ProgramRun::ExpectTerminalBack() const {
  EXPECT_TRUE(testsupport::SameTermios(pty_.TermiosBefore(), pty_.TermiosNow()))
      << "before: " << testsupport::Describe(pty_.TermiosBefore())
      << "\nnow: " << testsupport::Describe(pty_.TermiosNow());
  EXPECT_TRUE(screen_.CursorVisible());
}

void ExpectWritten(const std::filesystem::path& dir, const testsupport::Record& record) {
  EXPECT_TRUE(testsupport::HoldsTdtOf(dir / "drucker.tdt", record));
}

}  // namespace e2e
