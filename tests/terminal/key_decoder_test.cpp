// The key decoder against the byte sequences real terminals send, the terminals' answers to
// queries, split reads, the Escape timeout, UTF-8 and garbage.
#include "terminal/input/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/keys.h"
#include "console/mouse.h"

namespace {

using terminal::DeviceAttributes;
using terminal::InputEvent;
using terminal::kEscapeTimeoutMs;
using terminal::KeyDecoder;
using terminal::KeyPress;
using terminal::ModeReport;
using namespace std::literals;

namespace key = console::key;

// An extended key as ReadKey delivers it: 0, then the scan code.
std::string X(int scan) {
  return std::string{static_cast<char>(key::kExtended), static_cast<char>(scan)};
}

// A mouse event written down: L, M, R (buttons) with + pressed and - released, or W^ and Wv
// (wheel up and down), then the cell; with `timed`, the moment too.
std::string Mouse(const console::MouseEvent& event, bool timed) {
  constexpr const char* kActions[] = {"L+", "L-", "M+", "M-", "R+", "R-", "W^", "Wv"};
  std::string out = "{";
  out += kActions[static_cast<int>(event.action)];
  out += ' ';
  out += std::to_string(event.x);
  out += ',';
  out += std::to_string(event.y);
  if (timed) {
    out += " @";
    out += std::to_string(event.ms);
  }
  out += '}';
  return out;
}

enum class Mice { kLeftOut, kWritten, kTimed };

// What a Drain hands out, written down: a key as ReadKey delivers it (an extended key as 0 and
// its scan code), an answer as {DA1} or {DECRPM mode;state}, mouse events as `mice` says.
std::string Written(const std::vector<InputEvent>& events, Mice mice = Mice::kLeftOut) {
  std::string out;
  for (const InputEvent& event : events) {
    if (const auto* mouse = std::get_if<console::MouseEvent>(&event)) {
      if (mice != Mice::kLeftOut) out += Mouse(*mouse, mice == Mice::kTimed);
      continue;
    }
    if (const auto* k = std::get_if<KeyPress>(&event)) {
      out += static_cast<char>(k->code);
      if (k->code == key::kExtended) out += static_cast<char>(k->scan);
    } else if (const auto* m = std::get_if<ModeReport>(&event)) {
      out += "{DECRPM " + std::to_string(m->mode) + ";" + std::to_string(m->state) + "}";
    } else if (std::holds_alternative<DeviceAttributes>(event)) {
      out += "{DA1}";
    }
  }
  return out;
}

// Drains `decoder` at now_ms and appends what came, written down.
void DrainInto(KeyDecoder& decoder, std::int64_t now_ms, std::string& out,
               Mice mice = Mice::kLeftOut) {
  std::vector<InputEvent> events;
  decoder.Drain(now_ms, events);
  out += Written(events, mice);
}

struct Case {
  std::string_view bytes;
  std::string keys;
};

// Feeds all bytes at once and drains at the same moment: complete keys need no timeout.
std::string DecodeAtOnce(std::string_view bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::string out;
  decoder.Feed(bytes, 1000);
  DrainInto(decoder, 1000, out);
  EXPECT_EQ(decoder.PendingBytes(), 0u) << "left pending after " << testing::PrintToString(bytes);
  return out;
}

void ExpectTable(const std::vector<Case>& table, bool utf8 = true) {
  for (const Case& c : table) {
    EXPECT_EQ(DecodeAtOnce(c.bytes, utf8), c.keys) << "bytes " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoderTest, XtermAndDescendants) {
  ExpectTable({
      // Cursor keys in both cursor-key modes.
      {"\x1b[A", X(key::kUp)},
      {"\x1b[B", X(key::kDown)},
      {"\x1b[C", X(key::kRight)},
      {"\x1b[D", X(key::kLeft)},
      {"\x1bOA", X(key::kUp)},
      {"\x1bOB", X(key::kDown)},
      {"\x1bOC", X(key::kRight)},
      {"\x1bOD", X(key::kLeft)},
      {"\x1b[H", X(key::kHome)},
      {"\x1b[F", X(key::kEnd)},
      {"\x1bOH", X(key::kHome)},
      {"\x1bOF", X(key::kEnd)},
      // Modifiers: Shift 2, Alt 3, Ctrl 5, Meta beyond; several at once: Ctrl over Alt over Shift.
      {"\x1b[1;2A", X(key::kUp)},
      {"\x1b[1;3A", X(key::kAltUp)},
      {"\x1b[1;5A", X(key::kCtrlUp)},
      {"\x1b[1;5B", X(key::kCtrlDown)},
      {"\x1b[1;5C", X(key::kCtrlRight)},
      {"\x1b[1;5D", X(key::kCtrlLeft)},
      {"\x1b[1;3D", X(key::kAltLeft)},
      {"\x1b[1;7A", X(key::kCtrlUp)},
      {"\x1b[1;4B", X(key::kAltDown)},
      {"\x1b[1;9C", X(key::kAltRight)},
      {"\x1b[1;6H", X(key::kCtrlHome)},
      {"\x1b[1;5F", X(key::kCtrlEnd)},
      {"\x1b[1;3F", X(key::kAltEnd)},
      // Editing keys, plain and modified.
      {"\x1b[2~", X(key::kIns)},
      {"\x1b[3~", X(key::kDel)},
      {"\x1b[5~", X(key::kPgUp)},
      {"\x1b[6~", X(key::kPgDn)},
      {"\x1b[5;5~", X(key::kCtrlPgUp)},
      {"\x1b[6;5~", X(key::kCtrlPgDn)},
      {"\x1b[5;3~", X(key::kAltPgUp)},
      {"\x1b[6;3~", X(key::kAltPgDn)},
      {"\x1b[2;5~", X(key::kCtrlIns)},
      {"\x1b[3;5~", X(key::kCtrlDel)},
      {"\x1b[2;3~", X(key::kAltIns)},
      {"\x1b[3;3~", X(key::kAltDel)},
      {"\x1b[5;2~", X(key::kPgUp)},
      // Function keys.
      {"\x1bOP", X(key::F(1))},
      {"\x1bOQ", X(key::F(2))},
      {"\x1bOR", X(key::F(3))},
      {"\x1bOS", X(key::F(4))},
      {"\x1b[1;2P", X(key::ShiftF(1))},
      {"\x1b[1;5Q", X(key::CtrlF(2))},
      {"\x1b[1;3R", X(key::AltF(3))},
      {"\x1b[1;3S", X(key::AltF(4))},
      {"\x1b[15~", X(key::F(5))},
      {"\x1b[17~", X(key::F(6))},
      {"\x1b[18~", X(key::F(7))},
      {"\x1b[19~", X(key::F(8))},
      {"\x1b[20~", X(key::F(9))},
      {"\x1b[21~", X(key::F(10))},
      {"\x1b[23~", X(key::kF11)},
      {"\x1b[24~", X(key::kF12)},
      {"\x1b[15;2~", X(key::ShiftF(5))},
      {"\x1b[21;5~", X(key::CtrlF(10))},
      {"\x1b[17;3~", X(key::AltF(6))},
      {"\x1b[23;2~", X(key::kShiftF11)},
      {"\x1b[24;2~", X(key::kShiftF12)},
      {"\x1b[23;5~", X(key::kCtrlF11)},
      {"\x1b[24;5~", X(key::kCtrlF12)},
      {"\x1b[23;3~", X(key::kAltF11)},
      {"\x1b[24;3~", X(key::kAltF12)},
      // Shift-Tab, and the keypad in application mode.
      {"\x1b[Z", X(key::kShiftTab)},
      {"\x1bOM", "\r"},
      {"\x1bOk", "+"},
      {"\x1bOp", "0"},
      {"\x1bOy", "9"},
      // Several keys in one read.
      {"\x1b[A\x1b[B\x1bOA", X(key::kUp) + X(key::kDown) + X(key::kUp)},
  });
}

TEST(KeyDecoderTest, LinuxConsole) {
  ExpectTable({
      {"\x1b[[A", X(key::F(1))},
      {"\x1b[[B", X(key::F(2))},
      {"\x1b[[C", X(key::F(3))},
      {"\x1b[[D", X(key::F(4))},
      {"\x1b[[E", X(key::F(5))},
      {"\x1b[1~", X(key::kHome)},
      {"\x1b[4~", X(key::kEnd)},
      {"\x1b[2~", X(key::kIns)},
      {"\x1b[3~", X(key::kDel)},
      {"\x1b[5~", X(key::kPgUp)},
      {"\x1b[6~", X(key::kPgDn)},
      {"\x1b[17~", X(key::F(6))},
      // Shift-F3..Shift-F10 arrive as the VT220's F13..F20.
      {"\x1b[25~", X(key::ShiftF(3))},
      {"\x1b[26~", X(key::ShiftF(4))},
      {"\x1b[28~", X(key::ShiftF(5))},
      {"\x1b[34~", X(key::ShiftF(10))},
      // Keypad 5 has no PC code.
      {"\x1b[G", ""},
      {"\x1b[[Z", ""},
  });
}

TEST(KeyDecoderTest, Rxvt) {
  ExpectTable({
      {"\x1b[7~", X(key::kHome)},
      {"\x1b[8~", X(key::kEnd)},
      {"\x1b[11~", X(key::F(1))},
      {"\x1b[14~", X(key::F(4))},
      {"\x1b[a", X(key::kUp)},
      {"\x1b[b", X(key::kDown)},
      {"\x1b[c", X(key::kRight)},
      {"\x1b[d", X(key::kLeft)},
      {"\x1bOa", X(key::kCtrlUp)},
      {"\x1bOb", X(key::kCtrlDown)},
      {"\x1bOc", X(key::kCtrlRight)},
      {"\x1bOd", X(key::kCtrlLeft)},
      {"\x1b[5^", X(key::kCtrlPgUp)},
      {"\x1b[6^", X(key::kCtrlPgDn)},
      {"\x1b[7^", X(key::kCtrlHome)},
      {"\x1b[8^", X(key::kCtrlEnd)},
      {"\x1b[2^", X(key::kCtrlIns)},
      {"\x1b[3^", X(key::kCtrlDel)},
      {"\x1b[7$", X(key::kHome)},
      {"\x1b[3$", X(key::kDel)},
      {"\x1b[11^", X(key::CtrlF(1))},
      {"\x1b[21^", X(key::CtrlF(10))},
      {"\x1b[23$", X(key::kShiftF11)},
      {"\x1b[24$", X(key::kShiftF12)},
      {"\x1b[23^", X(key::kCtrlF11)},
      {"\x1b[24^", X(key::kCtrlF12)},
      {"\x1b[2@", X(key::kCtrlIns)},
      // The suffix ends the sequence: what follows is the next key.
      {"\x1b[2$x", X(key::kIns) + "x"},
      {"\x1b[5^5", X(key::kCtrlPgUp) + "5"},
  });
}

TEST(KeyDecoderTest, ScreenAndTmuxEscapePrefixAddsAlt) {
  ExpectTable({
      {"\x1b\x1b[A", X(key::kAltUp)},
      {"\x1b\x1bOA", X(key::kAltUp)},
      {"\x1b\x1b[B", X(key::kAltDown)},
      {"\x1b\x1b[H", X(key::kAltHome)},
      {"\x1b\x1b[5~", X(key::kAltPgUp)},
      {"\x1b\x1b[6~", X(key::kAltPgDn)},
      {"\x1b\x1b[2~", X(key::kAltIns)},
      {"\x1b\x1bOP", X(key::AltF(1))},
      {"\x1b\x1b[[A", X(key::AltF(1))},
      {"\x1b\x1b[24~", X(key::kAltF12)},
      {"\x1b\x1b[1;5A", X(key::kCtrlUp)},
      {"\x1b\x1b[Z", X(key::kShiftTab)},
      // An Escape before no sequence is the Escape key; the rest decodes on its own.
      {"\x1b\x1bx", std::string("\x1b") + X(key::Alt('x'))},
      {"\x1b\x1b\x1b[A", std::string("\x1b") + X(key::kAltUp)},
  });
}

TEST(KeyDecoderTest, ControlKeysAndAltCombinations) {
  ExpectTable({
      {"\r", "\r"},
      {"\n", "\r"},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {"\t", "\t"},
      {"\x01", "\x01"},
      {"\x1a", "\x1a"},
      {"\x03", "\x03"},
      // Ctrl-Space: never a lone 0 that would pair with the next key.
      {"\0"sv, X(key::kCtrlAt)},
      {"\0A"sv, X(key::kCtrlAt) + "A"},
      {"Hallo", "Hallo"},
      // Alt-letter in either case, Alt-digit.
      {"\x1bq", X(key::Alt('q'))},
      {"\x1bQ", X(key::Alt('q'))},
      {"\x1bp", X(key::Alt('p'))},
      {"\x1b"
       "a",
       X(key::Alt('a'))},
      {"\x1bl", X(key::Alt('l'))},
      {"\x1bz", X(key::Alt('z'))},
      {"\x1bM", X(key::Alt('m'))},
      {"\x1bx", X(key::Alt('x'))},
      {"\x1b"
       "1",
       X(key::kAltOne)},
      {"\x1b"
       "9",
       X(key::kAltOne + 8)},
      {"\x1b"
       "0",
       X(key::kAltZero)},
      // Alt with another printable character is that character.
      {"\x1b.", "."},
      {"\x1b \x1b-", " -"},
      {"\x1b\xc3\xa4", "\x84"},
      // Escape before a byte that is no Alt combination: both, at once.
      {"\x1b\r", "\x1b\r"},
      {"\x1b\x7f", "\x1b\b"},
      {"\x1b\t", "\x1b\t"},
      {"\x1b\0"sv, std::string("\x1b") + X(key::kCtrlAt)},
  });
}

TEST(KeyDecoderTest, Utf8CharactersBecomeCodePage437) {
  ExpectTable({
      {"\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f", "\x84\x94\x81\x8e\x99\x9a\xe1"},
      {"\xe2\x82\xac", "?"},      // the euro sign: no glyph
      {"\xf0\x9f\x98\x80", "?"},  // an emoji: no glyph
      // A glyph of a control byte is text, not a control key: an arrow glyph is no Escape.
      {"\xe2\x86\x90", "?"},
      // Broken UTF-8: one '?' per broken sequence, the next byte decoded afresh.
      {"\xc3x", "?x"},
      {"\xe2\x82x", "?x"},
      {"\xf0\x9f\x98x", "?x"},
      {"\x80z", "?z"},
      {"\xff", "?"},
      {"\xe0\x80", "??"},  // overlong: E0 needs A0..BF next
      {"\xc3\x1b[A", std::string("?") + X(key::kUp)},
  });
}

TEST(KeyDecoderTest, Latin1Input) {
  ExpectTable({{"\xe4\xf6\xfc\xc4\xd6\xdc\xdf", "\x84\x94\x81\x8e\x99\x9a\xe1"},
               {"\x1b\xe4", "\x84"},
               {"\x1b[A", X(key::kUp)}},
              false);
}

TEST(KeyDecoderTest, UnknownBrokenAndReportSequencesAreSwallowedWhole) {
  const std::vector<std::string_view> garbage = {
      "\x1b[99~",          // unknown number
      "\x1b[22~",          // the gap between F10 and F11
      "\x1b[1;5X",         // unexpected final byte
      "\x1b[1;0A",         // modifier 0 does not exist
      "\x1b[2;1;5~",       // too many parameters
      "\x1b[12345~",       // too long a number
      "\x1b[1;",           // interrupted by the next Escape
      "\x1bO",             // SS3 interrupted by the next Escape
      "\x1b[",             // CSI interrupted by the next Escape
      "\x1b[I",            // focus in
      "\x1b[O",            // focus out
      "\x1b[M !!",         // X10 mouse report
      "\x1b[M\xc3\x80!!",  // X10 mouse report, UTF-8 coordinates
      "\x1b[<0;10;5M",     // SGR mouse report
      "\x1b[32;10;5M",     // urxvt mouse report
      "\x1b[>1;95;0c",     // secondary device attributes
      "\x1b[12;40R",       // cursor position report
      "\x1b[0n",           // status report
      "\x1b[?2026$y",      // a mode report without its state
      "\x1b[?2026;2;1$y",  // or with one number too many
      "\x1b[4;1$y",        // mode report
      "\x1b[2 q",          // intermediate byte
      "\x1b[1 5~",         // parameter after an intermediate
      "\x1b[1 $~",         // rxvt suffix after an intermediate
      "\x1b[200~",         // bracketed paste start
      "\x1bOE",            // keypad 5
      "\x1b\x1b[99~",      // unknown, with the Alt prefix
  };
  for (const std::string_view g : garbage) {
    // Each followed by a sequence start and a key: the decoder is in step again at once.
    const std::string bytes = std::string(g) + "\x1b[Bz";
    EXPECT_EQ(DecodeAtOnce(bytes), X(key::kDown) + "z")
        << "bytes " << testing::PrintToString(bytes);
  }
}

// The answers to the start-up question are no keys: they come out as answers, in their place
// among the keys.
TEST(KeyDecoderTest, AnswersToQueriesAreNoKeys) {
  ExpectTable({
      {"\x1b[?2026;2$y", "{DECRPM 2026;2}"},
      {"\x1b[?2026;0$y", "{DECRPM 2026;0}"},
      {"\x1b[?62;22c", "{DA1}"},
      {"\x1b[?1;2c", "{DA1}"},  // xterm's and libvterm's
      {"\x1b[?6c", "{DA1}"},    // the Linux console's
      {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "{DA1}"},
      {"\x1b[A\x1b[?2026;1$y\x1b[?62c\x1b[B", X(key::kUp) + "{DECRPM 2026;1}{DA1}" + X(key::kDown)},
      // An Escape typed just before an answer is the Escape key, not Alt with the answer.
      {"\x1b\x1b[?62;22c", "\x1b{DA1}"},
  });
}

TEST(KeyDecoderTest, BrokenSequenceKeepsTheControlKeyThatInterruptedIt) {
  ExpectTable({{"\x1b[1\r", "\r"}, {"\x1b[\x7f", "\b"}, {"\x1bO\t", "\t"}});
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedWithItsTail) {
  const std::string digits(300, '1');
  const std::string sequences[] = {
      "\x1b[" + digits + ";5~",
      // An intermediate byte before the final belongs to the tail too.
      "\x1b[" + digits + " q",
      "\x1b[" + digits + "$ ~",
  };
  for (const std::string& sequence : sequences) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
      KeyDecoder decoder;
      std::string out;
      const std::string bytes = sequence + "z";
      for (std::size_t i = 0; i < bytes.size(); i += chunk) {
        decoder.Feed(std::string_view(bytes).substr(i, chunk), 0);
        DrainInto(decoder, 0, out);
        ASSERT_LE(decoder.PendingBytes(), KeyDecoder::kMaxPendingBytes);
      }
      EXPECT_EQ(out, "z") << testing::PrintToString(sequence.substr(sequence.size() - 4))
                          << " chunk " << chunk;
    }
  }
}

// A step of a timed case: bytes read, with the moment the reading found nothing more waiting;
// or, with no bytes, a look that found nothing at all (the caller drains then).
struct Step {
  std::string_view bytes;
  std::int64_t at;
};
// The steps in order, each read fed and drained at its moment; then the keys that came out
// and the deadline that is left.
struct TimedCase {
  const char* name;
  std::vector<Step> steps;
  std::string keys;
  std::optional<std::int64_t> deadline;
};

void ExpectTimedTable(const std::vector<TimedCase>& table) {
  for (const TimedCase& c : table) {
    KeyDecoder decoder;
    std::string out;
    for (const Step& step : c.steps) {
      decoder.Feed(step.bytes, step.at);
      DrainInto(decoder, step.at, out);
    }
    EXPECT_EQ(out, c.keys) << c.name;
    EXPECT_EQ(decoder.Deadline(), c.deadline) << c.name;
  }
}

TEST(KeyDecoderTest, EscapeTimeout) {
  const std::int64_t t = kEscapeTimeoutMs;
  ExpectTimedTable({
      {"Escape, 49 ms later", {{"\x1b", 0}, {"", t - 1}}, "", t},
      {"Escape, 50 ms later", {{"\x1b", 0}, {"", t}}, "\x1b", std::nullopt},
      {"Alt-x", {{"\x1b", 0}, {"x", t - 1}}, X(key::Alt('x')), std::nullopt},
      {"Escape, then x", {{"\x1b", 0}, {"", t}, {"x", t}}, "\x1bx", std::nullopt},
      {"Up split after 49 ms",
       {{"\x1b", 0}, {"", t - 1}, {"[A", t - 1}},
       X(key::kUp),
       std::nullopt},
      {"Escape, then [A", {{"\x1b", 0}, {"", t}, {"[A", t}}, "\x1b[A", std::nullopt},
      // Each read of a sequence restarts the wait.
      {"Escape [, 49 ms later", {{"\x1b", 0}, {"[", 30}, {"", 30 + t - 1}}, "", 30 + t},
      {"Up in three reads", {{"\x1b", 0}, {"[", 30}, {"A", 30 + t - 1}}, X(key::kUp), std::nullopt},
      // What is left when the wait is over.
      {"Escape [", {{"\x1b[", 0}, {"", t}}, "[", std::nullopt},
      {"Escape O", {{"\x1bO", 0}, {"", t}}, X(key::Alt('o')), std::nullopt},
      {"two Escapes", {{"\x1b\x1b", 0}, {"", t}}, "\x1b\x1b", std::nullopt},
      {"Escape Escape [", {{"\x1b\x1b[", 0}, {"", t}}, "\x1b[", std::nullopt},
      {"cut parameters", {{"\x1b[1;", 0}, {"", t}}, "", std::nullopt},
      {"Escape [ [", {{"\x1b[[", 0}, {"", t}}, "", std::nullopt},
      {"cut mouse report", {{"\x1b[M!", 0}, {"", t}}, "", std::nullopt},
      {"UTF-8 lead, 49 ms later", {{"\xc3", 0}, {"", t - 1}}, "", t},
      {"UTF-8 lead alone", {{"\xc3", 0}, {"", t}}, "?", std::nullopt},
      {"Alt with cut UTF-8", {{"\x1b\xe2\x82", 0}, {"", t}}, "?", std::nullopt},
      // A key typed after the wait is over is a key of its own.
      {"parameters, then 5A", {{"\x1b[1;", 0}, {"", t}, {"5A", t}}, "5A", std::nullopt},
  });
}

// On a slow or loaded machine the rest of a key may be read long after its start, but it was
// waiting to be read: the wait counts only from a look that found nothing more.
TEST(KeyDecoderTest, SlowReadsKeepTheirKeys) {
  const std::int64_t t = kEscapeTimeoutMs;
  ExpectTimedTable({
      {"Up read 1 s after its Escape", {{"\x1b", 0}, {"[A", 1000}}, X(key::kUp), std::nullopt},
      {"Ctrl-Up in five slow reads",
       {{"\x1b", 0}, {"[", 500}, {"1", 1000}, {";5", 1500}, {"A", 2000}},
       X(key::kCtrlUp),
       std::nullopt},
      {"Alt-x read late", {{"\x1b", 0}, {"x", 10 * t}}, X(key::Alt('x')), std::nullopt},
      {"UTF-8 character read late", {{"\xc3", 0}, {"\xa4", 10 * t}}, "\x84", std::nullopt},
      // The wait runs from the slow read on, not from the Escape.
      {"slow read, then 49 ms", {{"\x1b", 0}, {"[", 500}, {"", 500 + t - 1}}, "", 500 + t},
      {"slow read, then 50 ms", {{"\x1b", 0}, {"[", 500}, {"", 500 + t}}, "[", std::nullopt},
  });
}

TEST(KeyDecoderTest, OverlongSequenceStopsBeingSkippedAfterTheTimeout) {
  const std::int64_t t = kEscapeTimeoutMs;
  const std::string overlong = "\x1b[" + std::string(100, '1');
  ExpectTimedTable({
      // Its tail is skipped however late it is read, and the skip asks for a wake-up.
      {"tail read late", {{overlong, 0}, {"12", 10 * t}}, "", 10 * t + t},
      {"tail and final byte", {{overlong, 0}, {"12~z", 10 * t}}, "z", std::nullopt},
      {"digits after the wait", {{overlong, 0}, {"", t}, {"12", t}}, "12", std::nullopt},
  });
}

TEST(KeyDecoderTest, DrainBeforeTheTimeoutLeavesTheEscapeToALaterDrain) {
  KeyDecoder decoder;
  std::string out;
  decoder.Feed("\x1b", 0);
  DrainInto(decoder, 0, out);
  DrainInto(decoder, kEscapeTimeoutMs - 1, out);
  EXPECT_EQ(out, "");
  DrainInto(decoder, kEscapeTimeoutMs, out);
  EXPECT_EQ(out, "\x1b");
  DrainInto(decoder, kEscapeTimeoutMs * 2, out);
  EXPECT_EQ(out, "\x1b");
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsOneKey) {
  const std::vector<Case> table = {
      {"\x1b[1;5A", X(key::kCtrlUp)},
      {"\x1b\x1b[24~", X(key::kAltF12)},
      {"\x1b[[E", X(key::F(5))},
      {"\x1bOP", X(key::F(1))},
      {"\x1b[5^", X(key::kCtrlPgUp)},
      {"\xc3\xa4\xe2\x94\x80", "\x84\xc4"},
      {"\x1b[M !!z", "z"},
      {"\x1bq\x1b[B", X(key::Alt('q')) + X(key::kDown)},
      {"\x1b[?2026;2$y", "{DECRPM 2026;2}"},
      {"\x1b[?64;1;2c\x1b[B", "{DA1}" + X(key::kDown)},
  };
  for (const Case& c : table) {
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
      KeyDecoder decoder;
      std::string out;
      decoder.Feed(c.bytes.substr(0, split), 0);
      DrainInto(decoder, 1, out);
      decoder.Feed(c.bytes.substr(split), 2);
      DrainInto(decoder, 2, out);
      EXPECT_EQ(out, c.keys) << testing::PrintToString(c.bytes) << " split at " << split;
    }
    KeyDecoder decoder;
    std::string out;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      decoder.Feed(c.bytes.substr(i, 1), static_cast<std::int64_t>(i));
      DrainInto(decoder, static_cast<std::int64_t>(i), out);
    }
    EXPECT_EQ(out, c.keys) << testing::PrintToString(c.bytes) << " byte by byte";
  }
}

// Mouse reports of both forms, each followed by a key: the event (modifiers ignored), or
// nothing for what the program has no use for, and the decoder in step again at once.
TEST(KeyDecoderTest, MouseReportsInBothForms) {
  struct MouseCase {
    std::string_view bytes;
    std::string events;
    bool utf8 = true;
  };
  const std::vector<MouseCase> table = {
      // SGR: CSI < button ; column ; row, M pressed, m released.
      {"\x1b[<0;10;5M", "{L+ 10,5}"},
      {"\x1b[<0;10;5m", "{L- 10,5}"},
      {"\x1b[<1;1;1M\x1b[<1;1;1m", "{M+ 1,1}{M- 1,1}"},
      {"\x1b[<2;80;25M\x1b[<2;80;25m", "{R+ 80,25}{R- 80,25}"},
      {"\x1b[<64;30;7M", "{W^ 30,7}"},
      {"\x1b[<65;30;7M", "{Wv 30,7}"},
      // Shift, Meta, Ctrl and all three: the same events.
      {"\x1b[<4;3;4M\x1b[<8;3;4m", "{L+ 3,4}{L- 3,4}"},
      {"\x1b[<16;3;4M\x1b[<28;3;4m", "{L+ 3,4}{L- 3,4}"},
      {"\x1b[<80;3;4M\x1b[<85;3;4M", "{W^ 3,4}{Wv 3,4}"},
      // Cells beyond the page are kept as they are.
      {"\x1b[<0;300;120M", "{L+ 300,120}"},
      {"\x1b[<0;123456;7M", "{L+ 9999,7}"},
      // Motion, sideways wheels, further buttons, a wheel's release, no cell: nothing.
      {"\x1b[<32;3;4M\x1b[<35;3;4M\x1b[<34;3;4M", ""},
      {"\x1b[<66;3;4M\x1b[<67;3;4M", ""},
      {"\x1b[<128;3;4M\x1b[<129;3;4m", ""},
      {"\x1b[<64;3;4m\x1b[<3;3;4M", ""},
      {"\x1b[<0;0;5M\x1b[<0;5;0M", ""},
      // Broken SGR reports are dropped whole.
      {"\x1b[<0;10M", ""},
      {"\x1b[<0;10;5;1M", ""},
      {"\x1b[<0;;5M", ""},
      {"\x1b[<0:1;10;5M", ""},
      {"\x1b[<0;10;5H", ""},
      {"\x1b[<0;10;5 M", ""},
      // X10: CSI M and three bytes, each its number plus 32; a release (3) is the button's
      // pressed before it.
      {"\x1b[M !!\x1b[M#!!", "{L+ 1,1}{L- 1,1}"},
      {"\x1b[M!**\x1b[M#**", "{M+ 10,10}{M- 10,10}"},
      {"\x1b[M\"p9\x1b[M#p9", "{R+ 80,25}{R- 80,25}"},
      {"\x1b[M`++\x1b[Ma++", "{W^ 11,11}{Wv 11,11}"},
      {"\x1b[M$!!\x1b[M+!!", "{L+ 1,1}{L- 1,1}"},  // Shift, Meta
      {"\x1b[M#!!", ""},                           // a release with no press before it
      {"\x1b[M@!!\x1b[Mb!!\x1b[M\x1f!!", ""},      // motion, sideways, no button code
      {"\x1b[M \xc3\x80!", "{L+ 160,1}"},          // the extended mode's UTF-8 coordinates
      {"\x1b[M \xc3!", "{L+ 163,1}", false},       // one byte each without UTF-8
      // Among keys, and after an Escape typed just before: in the order they came.
      {"a\x1b[<0;10;5Mb", "a{L+ 10,5}b"},
      {"\x1b\x1b[<0;1;1M", "\x1b{L+ 1,1}"},
  };
  for (const MouseCase& c : table) {
    const std::string bytes = std::string(c.bytes) + "\x1b[Bz";
    KeyDecoder decoder(c.utf8);
    decoder.Feed(bytes, 0);
    std::string out;
    DrainInto(decoder, 0, out, Mice::kWritten);
    EXPECT_EQ(out, c.events + X(key::kDown) + "z") << "bytes " << testing::PrintToString(bytes);
    EXPECT_EQ(decoder.PendingBytes(), 0u);
  }
}

// A report split over reads is one event, timed by the read that completed it; one cut off by
// a pause is dropped whole, and so is its rest should that come late, but not the key after.
TEST(KeyDecoderTest, MouseReportsSplitAndCutOff) {
  const std::int64_t t = kEscapeTimeoutMs;
  const std::vector<std::string_view> reports = {"\x1b[<0;10;5M", "\x1b[<65;120;40M", "\x1b[M !!",
                                                 "\x1b[M \xc3\x80!"};
  const std::vector<std::string> events = {"{L+ 10,5 @", "{Wv 120,40 @", "{L+ 1,1 @",
                                           "{L+ 160,1 @"};
  for (std::size_t r = 0; r < reports.size(); ++r) {
    const std::string_view report = reports[r];
    for (std::size_t split = 1; split < report.size(); ++split) {
      SCOPED_TRACE(testing::PrintToString(report) + " split at " + std::to_string(split));
      {
        KeyDecoder decoder;
        std::string out;
        decoder.Feed(report.substr(0, split), 100);
        DrainInto(decoder, 100 + t - 1, out, Mice::kTimed);
        decoder.Feed(report.substr(split), 100 + t - 1);
        DrainInto(decoder, 100 + t - 1, out, Mice::kTimed);
        EXPECT_EQ(out, events[r] + std::to_string(100 + t - 1) + "}");
      }
      // Cut before its third byte it may be Escape or Alt-[ as well: no report yet.
      if (split >= 3) {
        KeyDecoder decoder;
        std::string out;
        decoder.Feed(report.substr(0, split), 100);
        DrainInto(decoder, 100 + t, out, Mice::kTimed);
        EXPECT_EQ(out, "") << "the cut report";
        // The rest comes late, then a key: only the key.
        decoder.Feed(std::string(report.substr(split)) + "\x1b[B", 1000);
        DrainInto(decoder, 1000, out, Mice::kTimed);
        EXPECT_EQ(out, X(key::kDown));
        // A cut report whose rest never comes takes nothing that follows.
        KeyDecoder quiet;
        std::string keys;
        quiet.Feed(report.substr(0, split), 100);
        DrainInto(quiet, 100 + t, keys);
        quiet.Feed("\rx", 1000);
        DrainInto(quiet, 1000, keys);
        EXPECT_EQ(keys, "\rx");
      }
    }
  }
}

// Every scan code a PC key can have here.
std::set<int> KnownScanCodes() {
  std::set<int> codes = {
      key::kCtrlAt,   key::kShiftTab, key::kHome,     key::kUp,        key::kPgUp,
      key::kLeft,     key::kRight,    key::kEnd,      key::kDown,      key::kPgDn,
      key::kIns,      key::kDel,      key::kCtrlLeft, key::kCtrlRight, key::kCtrlEnd,
      key::kCtrlPgDn, key::kCtrlHome, key::kCtrlPgUp, key::kCtrlUp,    key::kCtrlDown,
      key::kCtrlIns,  key::kCtrlDel,  key::kAltHome,  key::kAltUp,     key::kAltPgUp,
      key::kAltLeft,  key::kAltRight, key::kAltEnd,   key::kAltDown,   key::kAltPgDn,
      key::kAltIns,   key::kAltDel,   key::kF11,      key::kF12,       key::kShiftF11,
      key::kShiftF12, key::kCtrlF11,  key::kCtrlF12,  key::kAltF11,    key::kAltF12,
      key::kAltZero,
  };
  for (int n = 1; n <= 10; ++n) {
    codes.insert({key::F(n), key::ShiftF(n), key::CtrlF(n), key::AltF(n)});
  }
  for (char c = 'a'; c <= 'z'; ++c) codes.insert(key::Alt(c));
  for (int d = 0; d < 9; ++d) codes.insert(key::kAltOne + d);
  return codes;
}

TEST(KeyDecoderTest, AnyByteStreamGivesValidKeysAndABoundedBuffer) {
  const std::set<int> known = KnownScanCodes();
  // Bytes that make up sequences, weighted so that sequences and near-sequences are common.
  const std::string alphabet =
      std::string("\x1b\x1b\x1b[[[OOO;;;0123456789~$^@ABCDHFPQRSZMabcdqx") +
      std::string("\r\n\t\x7f\x01\x03\x80\xbf\xc3\xa4\xe2\xf0\xff", 13) + std::string(1, '\0');
  std::mt19937 rng(20240611);
  for (int round = 0; round < 200; ++round) {
    const bool utf8 = round % 4 != 3;
    KeyDecoder decoder(utf8);
    std::string out;
    std::int64_t now = 0;
    for (int feed = 0; feed < 50; ++feed) {
      std::string chunk(rng() % 12, ' ');
      for (char& c : chunk) c = alphabet[rng() % alphabet.size()];
      now += static_cast<std::int64_t>(rng() % 70);
      decoder.Feed(chunk, now);
      ASSERT_LE(decoder.PendingBytes(), KeyDecoder::kMaxPendingBytes);
      DrainInto(decoder, now, out);
      ASSERT_LE(decoder.PendingBytes(), KeyDecoder::kMaxPendingBytes);
    }
    DrainInto(decoder, now + kEscapeTimeoutMs, out);
    EXPECT_EQ(decoder.PendingBytes(), 0u);
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] != '\0') continue;
      ASSERT_LT(i + 1, out.size()) << "a lone 0 at the end, round " << round;
      ASSERT_TRUE(known.count(static_cast<unsigned char>(out[i + 1])))
          << "scan code " << static_cast<int>(static_cast<unsigned char>(out[i + 1])) << ", round "
          << round;
      ++i;
    }
  }
}

}  // namespace
