// The printer list's pictures and moves, written from the list's documented behaviour so that
// the benchmarks can tell what the program must show after every key.
#include "list_pages.h"

#include <array>
#include <string>
#include <vector>

#include "support/list_screen.h"

namespace bench {

namespace {

using testsupport::kBoxLeft;
using testsupport::kBoxRight;
using testsupport::kFirstRow;
using testsupport::kHighlight;
using testsupport::kInstructions;
using testsupport::kLines;
using testsupport::kNormal;
using testsupport::kTextLeft;
using testsupport::kTextWidth;

// Models the printer list so that a benchmark can predict the screen: Records builds the entries,
// Apply moves the state by one key, and ListPage draws that state with the same BenchName texts.
// Entry numbers are 1-based. Nothing is remembered between calls, so the caller carries the
// ListState from key to key.
constexpr std::array<std::string_view, 6> kKinds = {
    "Nadeldrucker",    "Laserdrucker",  "Tintenstrahldrucker",
    "Typenraddrucker", "Thermodrucker", "Matrixdrucker",
};
constexpr std::array<std::string_view, 4> kSuffixes = {"", " LQ", " 24-Nadel", " Farbe"};

}  // namespace

String BenchName(Word i) {
  // Spread the numbers so neighbouring entries share few characters, as real names do.
  String name(kKinds[i % kKinds.size()]);
  name += ' ';
  // 7919 and 9000 share no factor, so the four-digit number repeats only after 9000 entries.
  name += std::to_string(1000 + (i * 7919) % 9000);
  name += kSuffixes[(i / kKinds.size()) % kSuffixes.size()];
  // The longest kind, a space and the number take 24 characters, so the cut can only fall in the
  // suffix: entry 8 gives "Tintenstrahldrucker 1352 LQ" and loses the "LQ".
  return name.substr(0, 25);
}

std::vector<testsupport::Record> Records(Word count) {
  std::vector<testsupport::Record> records;
  for (Word i = 1; i <= count; ++i) {
    testsupport::Record r;
    // ESC and the letter are separate literals below because E and F are hex digits, which \x1b
    // would otherwise take into its own escape; @ is not one.
    r.Name(BenchName(i))
        .Set(testsupport::kInit, "\x1b@")
        .Set(testsupport::kFettan,
             "\x1b"
             "E");
    r.Set(testsupport::kFettaus,
          "\x1b"
          "F")
        .Set(testsupport::kSchmalan, "\x0f");
    records.push_back(r);
  }
  return records;
}

std::string Collection(Word count) {
  return testsupport::Collection(Records(count));
}

ListState Apply(ListState s, Byte key, Word count) {
  const int n = count;
  switch (key) {
    case kUp:
      if (s.cursor == 1 && s.top > 0) {
        --s.top;
      } else if (s.cursor > 1) {
        --s.cursor;
      }
      break;
    case kDown:
      // Down stops at the last entry, and the list scrolls only once the highlight is on the
      // bottom line.
      if (s.top + s.cursor < n) {
        if (s.cursor == kLines && s.top < n - kLines) {
          ++s.top;
        } else if (s.cursor < kLines) {
          ++s.cursor;
        }
      }
      break;
    case kPgUp:
      s.cursor = 1;
      s.top = s.top > kLines ? static_cast<Word>(s.top - kLines) : 0;
      break;
    case kPgDn:
      s.cursor = kLines;
      // A short list puts the highlight on its last entry; with n = 0 the cursor becomes 0 and no
      // line is highlighted.
      if (n < kLines) {
        s.top = 0;
        s.cursor = static_cast<Byte>(n);
      } else if (s.top + 2 * kLines <= n) {
        s.top = static_cast<Word>(s.top + kLines);
      } else {
        // The last page stays full, so it may overlap the one before: from top 0 with n = 2 *
        // kLines - 1, top becomes kLines - 1 and one entry is shown again.
        s.top = static_cast<Word>(n - kLines);
      }
      break;
    default:
      break;
  }
  return s;
}

console::Page ListPage(ListState s, Word count) {
  console::Page page;
  for (int row = 0; row < static_cast<int>(std::size(kInstructions)); ++row) {
    const std::string_view line = kInstructions[row];
    for (std::size_t x = 0; x < line.size(); ++x) {
      page.at(static_cast<int>(x), row).ch = static_cast<Byte>(line[x]);
    }
  }
  for (int line = 1; line <= kLines; ++line) {
    const int y = kFirstRow + line - 1;
    for (int x = kBoxLeft; x <= kBoxRight; ++x) page.at(x, y) = {' ', kNormal};
    page.at(kBoxLeft, y).ch = 179;
    page.at(kBoxRight, y).ch = 179;
    const int entry = s.top + line;
    const String text = entry <= count ? BenchName(static_cast<Word>(entry)) : String();
    // Only the name's own characters take this colour; the rest of the line stays kNormal.
    const Byte attr = line == s.cursor ? kHighlight : kNormal;
    for (std::size_t i = 0; i < text.size(); ++i) {
      page.at(kTextLeft + static_cast<int>(i), y) = {static_cast<Byte>(text[i]), attr};
    }
    if (entry > count && line == s.cursor) {
      // With no entry under it the highlight is a bar of blanks over the whole text area.
      for (int x = kTextLeft; x < kTextLeft + kTextWidth; ++x) page.at(x, y).attr = kHighlight;
    }
  }
  page.cursor_x = kBoxLeft;
  page.cursor_y = kFirstRow;
  page.cursor_visible = false;
  return page;
}

std::string_view XtermKey(Byte key) {
  switch (key) {
    case kUp:
      return "\x1b[A";
    case kDown:
      return "\x1b[B";
    case kPgUp:
      return "\x1b[5~";
    case kPgDn:
      return "\x1b[6~";
    default:
      return {};
  }
}

}  // namespace bench
