// The key decoder against the byte sequences real terminals send, split reads, the Escape
// timeout, UTF-8 and garbage.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using terminal::kEscapeTimeoutMs;
using terminal::KeyDecoder;
using namespace std::literals;

// An extended key as ReadKey delivers it: 0, then the scan code.
std::string X(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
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
  decoder.Drain(1000, out);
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
      {"\x1b[A", X(72)},
      {"\x1b[B", X(80)},
      {"\x1b[C", X(77)},
      {"\x1b[D", X(75)},
      {"\x1bOA", X(72)},
      {"\x1bOB", X(80)},
      {"\x1bOC", X(77)},
      {"\x1bOD", X(75)},
      {"\x1b[H", X(71)},
      {"\x1b[F", X(79)},
      {"\x1bOH", X(71)},
      {"\x1bOF", X(79)},
      // Modifiers: Shift 2, Alt 3, Ctrl 5, Meta beyond; several at once: Ctrl over Alt over Shift.
      {"\x1b[1;2A", X(72)},
      {"\x1b[1;3A", X(152)},
      {"\x1b[1;5A", X(141)},
      {"\x1b[1;5B", X(145)},
      {"\x1b[1;5C", X(116)},
      {"\x1b[1;5D", X(115)},
      {"\x1b[1;3D", X(155)},
      {"\x1b[1;7A", X(141)},
      {"\x1b[1;4B", X(160)},
      {"\x1b[1;9C", X(157)},
      {"\x1b[1;6H", X(119)},
      {"\x1b[1;5F", X(117)},
      {"\x1b[1;3F", X(159)},
      // Editing keys, plain and modified.
      {"\x1b[2~", X(82)},
      {"\x1b[3~", X(83)},
      {"\x1b[5~", X(73)},
      {"\x1b[6~", X(81)},
      {"\x1b[5;5~", X(132)},
      {"\x1b[6;5~", X(118)},
      {"\x1b[5;3~", X(153)},
      {"\x1b[6;3~", X(161)},
      {"\x1b[2;5~", X(146)},
      {"\x1b[3;5~", X(147)},
      {"\x1b[2;3~", X(162)},
      {"\x1b[3;3~", X(163)},
      {"\x1b[5;2~", X(73)},
      // Function keys.
      {"\x1bOP", X(59)},
      {"\x1bOQ", X(60)},
      {"\x1bOR", X(61)},
      {"\x1bOS", X(62)},
      {"\x1b[1;2P", X(84)},
      {"\x1b[1;5Q", X(95)},
      {"\x1b[1;3R", X(106)},
      {"\x1b[1;3S", X(107)},
      {"\x1b[15~", X(63)},
      {"\x1b[17~", X(64)},
      {"\x1b[18~", X(65)},
      {"\x1b[19~", X(66)},
      {"\x1b[20~", X(67)},
      {"\x1b[21~", X(68)},
      {"\x1b[23~", X(133)},
      {"\x1b[24~", X(134)},
      {"\x1b[15;2~", X(88)},
      {"\x1b[21;5~", X(103)},
      {"\x1b[17;3~", X(109)},
      {"\x1b[23;2~", X(135)},
      {"\x1b[24;2~", X(136)},
      {"\x1b[23;5~", X(137)},
      {"\x1b[24;5~", X(138)},
      {"\x1b[23;3~", X(139)},
      {"\x1b[24;3~", X(140)},
      // Shift-Tab, and the keypad in application mode.
      {"\x1b[Z", X(15)},
      {"\x1bOM", "\r"},
      {"\x1bOk", "+"},
      {"\x1bOp", "0"},
      {"\x1bOy", "9"},
      // Several keys in one read.
      {"\x1b[A\x1b[B\x1bOA", X(72) + X(80) + X(72)},
  });
}

TEST(KeyDecoderTest, LinuxConsole) {
  ExpectTable({
      {"\x1b[[A", X(59)},
      {"\x1b[[B", X(60)},
      {"\x1b[[C", X(61)},
      {"\x1b[[D", X(62)},
      {"\x1b[[E", X(63)},
      {"\x1b[1~", X(71)},
      {"\x1b[4~", X(79)},
      {"\x1b[2~", X(82)},
      {"\x1b[3~", X(83)},
      {"\x1b[5~", X(73)},
      {"\x1b[6~", X(81)},
      {"\x1b[17~", X(64)},
      // Shift-F3..Shift-F10 arrive as the VT220's F13..F20.
      {"\x1b[25~", X(86)},
      {"\x1b[26~", X(87)},
      {"\x1b[28~", X(88)},
      {"\x1b[34~", X(93)},
      // Keypad 5 has no PC code.
      {"\x1b[G", ""},
      {"\x1b[[Z", ""},
  });
}

TEST(KeyDecoderTest, Rxvt) {
  ExpectTable({
      {"\x1b[7~", X(71)},
      {"\x1b[8~", X(79)},
      {"\x1b[11~", X(59)},
      {"\x1b[14~", X(62)},
      {"\x1b[a", X(72)},
      {"\x1b[b", X(80)},
      {"\x1b[c", X(77)},
      {"\x1b[d", X(75)},
      {"\x1bOa", X(141)},
      {"\x1bOb", X(145)},
      {"\x1bOc", X(116)},
      {"\x1bOd", X(115)},
      {"\x1b[5^", X(132)},
      {"\x1b[6^", X(118)},
      {"\x1b[7^", X(119)},
      {"\x1b[8^", X(117)},
      {"\x1b[2^", X(146)},
      {"\x1b[3^", X(147)},
      {"\x1b[7$", X(71)},
      {"\x1b[3$", X(83)},
      {"\x1b[11^", X(94)},
      {"\x1b[21^", X(103)},
      {"\x1b[23$", X(135)},
      {"\x1b[24$", X(136)},
      {"\x1b[23^", X(137)},
      {"\x1b[24^", X(138)},
      {"\x1b[2@", X(146)},
      // The suffix ends the sequence: what follows is the next key.
      {"\x1b[2$x", X(82) + "x"},
      {"\x1b[5^5", X(132) + "5"},
  });
}

TEST(KeyDecoderTest, ScreenAndTmuxEscapePrefixAddsAlt) {
  ExpectTable({
      {"\x1b\x1b[A", X(152)},
      {"\x1b\x1bOA", X(152)},
      {"\x1b\x1b[B", X(160)},
      {"\x1b\x1b[H", X(151)},
      {"\x1b\x1b[5~", X(153)},
      {"\x1b\x1b[6~", X(161)},
      {"\x1b\x1b[2~", X(162)},
      {"\x1b\x1bOP", X(104)},
      {"\x1b\x1b[[A", X(104)},
      {"\x1b\x1b[24~", X(140)},
      {"\x1b\x1b[1;5A", X(141)},
      {"\x1b\x1b[Z", X(15)},
      // An Escape before no sequence is the Escape key; the rest decodes on its own.
      {"\x1b\x1bx", std::string("\x1b") + X(45)},
      {"\x1b\x1b\x1b[A", std::string("\x1b") + X(152)},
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
      {"\0"sv, X(3)},
      {"\0A"sv, X(3) + "A"},
      {"Hallo", "Hallo"},
      // Alt-letter in either case, Alt-digit.
      {"\x1bq", X(16)},
      {"\x1bQ", X(16)},
      {"\x1bp", X(25)},
      {"\x1b"
       "a",
       X(30)},
      {"\x1bl", X(38)},
      {"\x1bz", X(44)},
      {"\x1bM", X(50)},
      {"\x1bx", X(45)},
      {"\x1b"
       "1",
       X(120)},
      {"\x1b"
       "9",
       X(128)},
      {"\x1b"
       "0",
       X(129)},
      // Alt with another printable character is that character.
      {"\x1b.", "."},
      {"\x1b \x1b-", " -"},
      {"\x1b\xc3\xa4", "\x84"},
      // Escape before a byte that is no Alt combination: both, at once.
      {"\x1b\r", "\x1b\r"},
      {"\x1b\x7f", "\x1b\b"},
      {"\x1b\t", "\x1b\t"},
      {"\x1b\0"sv, std::string("\x1b") + X(3)},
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
      {"\xc3\x1b[A", std::string("?") + X(72)},
  });
}

TEST(KeyDecoderTest, Latin1Input) {
  ExpectTable({{"\xe4\xf6\xfc\xc4\xd6\xdc\xdf", "\x84\x94\x81\x8e\x99\x9a\xe1"},
               {"\x1b\xe4", "\x84"},
               {"\x1b[A", X(72)}},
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
      "\x1b[?62;22c",      // device attributes
      "\x1b[>1;95;0c",     // secondary device attributes
      "\x1b[12;40R",       // cursor position report
      "\x1b[0n",           // status report
      "\x1b[?2026;2$y",    // mode report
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
    EXPECT_EQ(DecodeAtOnce(bytes), X(80) + "z") << "bytes " << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoderTest, BrokenSequenceKeepsTheControlKeyThatInterruptedIt) {
  ExpectTable({{"\x1b[1\r", "\r"}, {"\x1b[\x7f", "\b"}, {"\x1bO\t", "\t"}});
}

TEST(KeyDecoderTest, OverlongSequenceIsDroppedWithItsTail) {
  const std::string sequence = "\x1b[" + std::string(300, '1') + ";5~";
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
    KeyDecoder decoder;
    std::string out;
    const std::string bytes = sequence + "z";
    for (std::size_t i = 0; i < bytes.size(); i += chunk) {
      decoder.Feed(std::string_view(bytes).substr(i, chunk), 0);
      decoder.Drain(0, out);
      ASSERT_LE(decoder.PendingBytes(), KeyDecoder::kMaxPendingBytes);
    }
    EXPECT_EQ(out, "z") << "chunk " << chunk;
  }
}

TEST(KeyDecoderTest, OverlongSequenceStopsBeingSkippedAfterTheTimeout) {
  KeyDecoder decoder;
  std::string out;
  decoder.Feed("\x1b[" + std::string(100, '1'), 0);
  decoder.Feed("12", kEscapeTimeoutMs);
  decoder.Drain(kEscapeTimeoutMs, out);
  EXPECT_EQ(out, "12");
}

// Each feed is (bytes, arrival time); the decoder is drained at drain_ms.
struct TimedCase {
  std::vector<std::pair<std::string_view, std::int64_t>> feeds;
  std::int64_t drain_ms;
  std::string keys;
  std::optional<std::int64_t> deadline;
};

TEST(KeyDecoderTest, EscapeTimeout) {
  const std::int64_t t = kEscapeTimeoutMs;
  const std::vector<TimedCase> table = {
      {{{"\x1b", 0}}, t - 1, "", t},
      {{{"\x1b", 0}}, t, "\x1b", std::nullopt},
      {{{"\x1b", 0}, {"x", t - 1}}, t - 1, X(45), std::nullopt},
      {{{"\x1b", 0}, {"x", t}}, t, "\x1bx", std::nullopt},
      {{{"\x1b", 0}, {"[A", t - 1}}, t - 1, X(72), std::nullopt},
      {{{"\x1b", 0}, {"[A", t}}, t, "\x1b[A", std::nullopt},
      // Each byte of a sequence restarts the wait.
      {{{"\x1b", 0}, {"[", 30}}, 30 + t - 1, "", 30 + t},
      {{{"\x1b", 0}, {"[", 30}, {"A", 30 + t - 1}}, 30 + t - 1, X(72), std::nullopt},
      // What is left when the wait is over.
      {{{"\x1b[", 0}}, t, "[", std::nullopt},
      {{{"\x1bO", 0}}, t, X(24), std::nullopt},
      {{{"\x1b\x1b", 0}}, t, "\x1b\x1b", std::nullopt},
      {{{"\x1b\x1b[", 0}}, t, "\x1b[", std::nullopt},
      {{{"\x1b[1;", 0}}, t, "", std::nullopt},
      {{{"\x1b[[", 0}}, t, "", std::nullopt},
      {{{"\x1b[M!", 0}}, t, "", std::nullopt},
      {{{"\xc3", 0}}, t - 1, "", t},
      {{{"\xc3", 0}}, t, "?", std::nullopt},
      {{{"\x1b\xe2\x82", 0}}, t, "?", std::nullopt},
      // A key typed after the wait is over is a key of its own.
      {{{"\x1b[1;", 0}, {"5A", t}}, t, "5A", std::nullopt},
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TimedCase& c = table[i];
    KeyDecoder decoder;
    for (const auto& [bytes, at] : c.feeds) decoder.Feed(bytes, at);
    std::string out;
    decoder.Drain(c.drain_ms, out);
    EXPECT_EQ(out, c.keys) << "case " << i;
    EXPECT_EQ(decoder.Deadline(), c.deadline) << "case " << i;
  }
}

TEST(KeyDecoderTest, DrainBeforeTheTimeoutLeavesTheEscapeToALaterDrain) {
  KeyDecoder decoder;
  std::string out;
  decoder.Feed("\x1b", 0);
  decoder.Drain(0, out);
  decoder.Drain(kEscapeTimeoutMs - 1, out);
  EXPECT_EQ(out, "");
  decoder.Drain(kEscapeTimeoutMs, out);
  EXPECT_EQ(out, "\x1b");
  decoder.Drain(kEscapeTimeoutMs * 2, out);
  EXPECT_EQ(out, "\x1b");
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsOneKey) {
  const std::vector<Case> table = {
      {"\x1b[1;5A", X(141)}, {"\x1b\x1b[24~", X(140)},
      {"\x1b[[E", X(63)},    {"\x1bOP", X(59)},
      {"\x1b[5^", X(132)},   {"\xc3\xa4\xe2\x94\x80", "\x84\xc4"},
      {"\x1b[M !!z", "z"},   {"\x1bq\x1b[B", X(16) + X(80)},
  };
  for (const Case& c : table) {
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
      KeyDecoder decoder;
      std::string out;
      decoder.Feed(c.bytes.substr(0, split), 0);
      decoder.Drain(1, out);
      decoder.Feed(c.bytes.substr(split), 2);
      decoder.Drain(2, out);
      EXPECT_EQ(out, c.keys) << testing::PrintToString(c.bytes) << " split at " << split;
    }
    KeyDecoder decoder;
    std::string out;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) {
      decoder.Feed(c.bytes.substr(i, 1), static_cast<std::int64_t>(i));
      decoder.Drain(static_cast<std::int64_t>(i), out);
    }
    EXPECT_EQ(out, c.keys) << testing::PrintToString(c.bytes) << " byte by byte";
  }
}

// Every scan code a PC key can have here.
std::set<int> KnownScanCodes() {
  std::set<int> codes = {3,   15,  71,  72,  73,  75,  77,  79,  80,  81,  82, 83,
                         132, 151, 152, 153, 155, 157, 159, 160, 161, 162, 163};
  const std::vector<std::pair<int, int>> ranges = {{16, 25},  {30, 38},   {44, 50},   {59, 68},
                                                   {84, 113}, {115, 129}, {133, 141}, {145, 147}};
  for (const auto& [first, last] : ranges) {
    for (int c = first; c <= last; ++c) codes.insert(c);
  }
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
      decoder.Drain(now, out);
      ASSERT_LE(decoder.PendingBytes(), KeyDecoder::kMaxPendingBytes);
    }
    decoder.Drain(now + kEscapeTimeoutMs, out);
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
