// The text reader: line by line, every fault an exception that ReadText turns into a TextFault
// with the line it came from, so that nothing of a faulty text is ever used. The characters a
// reader cannot see (a byte order mark, a no-break space, a lone CR) are named where they stand.
#include "cli/text_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "cli/streams.h"
#include "cli/text_format.h"
#include "console/glyphs_cp437.h"
#include "console/utf8.h"
#include "io/translation.h"

namespace cli {

namespace {

using io::Fill;
using io::Tr;

using converter::Druckerdef;
using converter::kFieldCapacity;
using converter::ShortString25;

struct Fault {
  std::string reason;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimBlanks(std::string_view s) {
  s = SkipBlanks(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The part of `s` before its first blank.
std::string_view FirstWord(std::string_view s) {
  std::size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  return s.substr(0, end);
}

// UTF-8 to code points, strictly: broken, overlong and surrogate sequences and code points past
// Unicode's last one are refused.
class Utf8Decoder {
 public:
  std::u32string Decode(std::string_view utf8) const {
    std::u32string code_points;
    while (!utf8.empty()) {
      const console::Utf8Front front = console::DecodeUtf8Front(utf8);
      if (front.kind != console::Utf8Front::Kind::kCharacter)
        throw Fault{Tr("kein gültiges UTF-8")};
      code_points += front.cp;
      utf8.remove_prefix(front.length);
    }
    return code_points;
  }
};

constexpr char32_t kByteOrderMarkCp = U'\uFEFF';
constexpr char32_t kNoBreakSpace = U'\u00A0';

// Where the character at index `i` of a line stands, for a message: its position, from 1.
std::string At(std::size_t i) {
  return std::to_string(i + 1);
}

// The fault of a CR that ends no line with an LF, at position `at`.
std::string LoneCr(std::size_t at) {
  return Fill(Tr("CR (U+000D) an Stelle %1: Zeilen enden mit LF oder CR LF, nicht mit CR allein"),
              {At(at)});
}

// A terminal acts on these instead of showing them; only TAB may stand in the text. A CR that
// is no part of a CR LF line end most likely ends lines of its own, as old editors did. A byte
// order mark anywhere but at the start of the text is invisible in every editor.
void CheckCharacters(const std::u32string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char32_t cp = line[i];
    if (cp == U'\r') {
      throw Fault{LoneCr(i)};
    }
    if (cp == kByteOrderMarkCp) {
      throw Fault{Fill(Tr("unsichtbares Zeichen U+FEFF (Byte-Order-Mark) an Stelle %1; es darf nur "
                          "am Anfang des Textes stehen"),
                       {At(i)})};
    }
    if ((cp < 0x20 && cp != U'\t') || (cp >= 0x7F && cp <= 0x9F)) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
      throw Fault{Fill(Tr("Steuerzeichen %1 an Stelle %2 der Zeile"), {name, At(i)})};
    }
  }
}

// Outside quoted text only a blank or a TAB separates words; a no-break space looks the same
// and would join the words around it.
void CheckSeparators(const std::u32string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == static_cast<char32_t>(kQuote)) quoted = !quoted;  // a doubled one: twice
    if (!quoted && line[i] == kNoBreakSpace) {
      throw Fault{Fill(Tr("geschütztes Leerzeichen U+00A0 an Stelle %1: Wörter trennen nur "
                          "Leerzeichen und Tabulator"),
                       {At(i)})};
    }
  }
}

// What a field's value gives.
struct Value {
  std::string bytes;                      // positions 1, 2, ... in code page 437
  std::optional<std::size_t> length_end;  // the bytes before "|"
  std::optional<Byte> length;             // "len=N"
};

// The quoted text at the start of `rest` appended to `bytes`; what follows it.
std::string_view ReadQuoted(std::string_view rest, std::string& bytes, const Utf8Decoder& utf8) {
  std::string text;
  std::size_t i = 1;
  for (;; ++i) {
    if (i >= rest.size()) throw Fault{Tr("Text ohne schließendes Anführungszeichen")};
    if (rest[i] != kQuote) {
      text += rest[i];
    } else if (i + 1 < rest.size() && rest[i + 1] == kQuote) {
      text += kQuote;
      ++i;
    } else {
      break;
    }
  }
  rest.remove_prefix(i + 1);
  if (!rest.empty() && !IsBlank(rest.front())) {
    throw Fault{Tr("nach dem schließenden Anführungszeichen fehlt ein Leerzeichen")};
  }
  const std::u32string code_points = utf8.Decode(text);
  // Each character's own bytes, for the message: a new character starts at every byte that
  // does not continue one.
  std::size_t at = 0;
  for (const char32_t cp : code_points) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<Byte>(text[end]) & 0xC0) == 0x80) ++end;
    const std::string_view character = std::string_view(text).substr(at, end - at);
    at = end;
    if (cp == U'\t') throw Fault{Tr("Tabulator im Text (als Zahl 9 schreiben)")};
    const Byte b = console::UnicodeToCp437(cp);
    if (b == '?' && cp != U'?')
      throw Fault{Fill(Tr("%1 gibt es in Codepage 437 nicht"), {Quoted(character)})};
    bytes += static_cast<char>(b);
  }
  return rest;
}

// A decimal number of type Int that is all of `word`; nullopt when `word` is none or out of
// the type's range.
template <class Int>
std::optional<Int> Number(std::string_view word) {
  Int value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

Byte ByteOf(std::string_view word) {
  // Numbers first: most bytes of a sequence are written as numbers.
  if (word.find_first_not_of("0123456789") == std::string_view::npos) {
    if (const auto value = Number<Byte>(word)) return *value;
    throw Fault{Fill(Tr("%1 ist kein Byte (0 bis 255)"), {Quoted(word)})};
  }
  for (std::size_t v = 0; v < std::size(kControlNames); ++v) {
    if (word == kControlNames[v]) return static_cast<Byte>(v);
  }
  if (word == kSpaceName) return ' ';
  if (word == kDeleteName) return 0x7F;
  throw Fault{Fill(Tr("unbekanntes Wort %1"), {Quoted(word)})};
}

Value ReadValue(std::string_view rest, const Utf8Decoder& utf8) {
  Value v;
  while (!(rest = SkipBlanks(rest)).empty()) {
    if (rest.front() == kQuote) {
      rest = ReadQuoted(rest, v.bytes, utf8);
      continue;
    }
    const std::string_view word = FirstWord(rest);
    rest.remove_prefix(word.size());
    if (word == kLengthEnd) {
      if (v.length_end) throw Fault{Fill(Tr("%1 steht zweimal im Wert"), {Quoted(kLengthEnd)})};
      v.length_end = v.bytes.size();
    } else if (word.starts_with(kLengthIs)) {
      if (v.length) throw Fault{Fill(Tr("%1 steht zweimal im Wert"), {Quoted(kLengthIs)})};
      v.length = Number<Byte>(word.substr(kLengthIs.size()));
      if (!v.length)
        throw Fault{Fill(Tr("%1: die Länge ist eine Zahl von 0 bis 255"), {Quoted(word)})};
    } else {
      v.bytes += static_cast<char>(ByteOf(word));
    }
  }
  return v;
}

ShortString25 Field(std::string_view key, const Value& v) {
  if (v.length && v.length_end) {
    throw Fault{
        Fill(Tr("%1 und %2 schließen einander aus"), {Quoted(kLengthEnd), Quoted(kLengthIs)})};
  }
  if (v.bytes.size() > kFieldCapacity) {
    throw Fault{Fill(Tr("%1 hat mehr als 25 Bytes"), {Quoted(key)})};
  }
  ShortString25 field{};
  field.Length = v.length ? *v.length : static_cast<Byte>(v.length_end.value_or(v.bytes.size()));
  std::memcpy(field.Chars.data(), v.bytes.data(), v.bytes.size());
  return field;
}

template <class Int>
Int WholeNumber(std::string_view key, std::string_view rest) {
  if (const auto value = Number<Int>(TrimBlanks(rest))) return *value;
  throw Fault{Fill(Tr("%1 ist eine ganze Zahl von %2 bis %3"),
                   {Quoted(key), std::to_string(std::numeric_limits<Int>::min()),
                    std::to_string(std::numeric_limits<Int>::max())})};
}

// The entry being read, and which keys it has given; each finished entry goes to the sink.
class Collection {
 public:
  Collection(const Utf8Decoder& utf8, const EntrySink& take) : utf8_(utf8), take_(take) {}

  void Take(std::string_view key, std::string_view rest) {
    if (key == kNameField.key) {
      Finish();
      entry_.emplace();
      given_ = {};
      given_[0] = true;
      *entry_.*kNameField.field = Field(key, ReadValue(rest, utf8_));
      return;
    }
    const std::size_t index = KeyIndex(key);
    if (!entry_)
      throw Fault{Fill(Tr("%1 vor dem ersten %2"), {Quoted(key), Quoted(kNameField.key)})};
    if (given_[index]) throw Fault{Fill(Tr("%1 steht zweimal in diesem Eintrag"), {Quoted(key)})};
    given_[index] = true;
    Druckerdef& d = *entry_;
    if (key == kDeleKey) {
      d.SetDele(WholeNumber<Longint>(key, rest));
    } else if (key == kArtKey) {
      d.SetDruckerart(WholeNumber<Word>(key, rest));
    } else {
      d.*kSequenceFields[index - 3].field = Field(key, ReadValue(rest, utf8_));
    }
  }

  // The last entry is complete: the text has ended.
  void Finish() {
    if (entry_) take_(*entry_);
    entry_.reset();
  }

 private:
  // 0 name, 1 dele, 2 druckerart, then the sequences.
  static std::size_t KeyIndex(std::string_view key) {
    if (key == kDeleKey) return 1;
    if (key == kArtKey) return 2;
    for (std::size_t i = 0; i < std::size(kSequenceFields); ++i) {
      if (key == kSequenceFields[i].key) return i + 3;
    }
    throw Fault{Fill(Tr("unbekanntes Feld %1"), {Quoted(key)})};
  }

  const Utf8Decoder& utf8_;
  const EntrySink& take_;
  std::optional<Druckerdef> entry_;
  std::array<bool, 3 + std::size(kSequenceFields)> given_{};
};

// The lines of a source, one at a time, from a buffer of one line and one piece.
class LineReader {
 public:
  explicit LineReader(const TextSource& source) : source_(source) {
    buffer_.reserve(kLongest + kPiece);
  }

  // The next line, without its LF; false after the last. A line longer than the limit is a
  // fault as soon as that many bytes without a line end have come.
  bool Next(std::string_view& line) {
    for (;;) {
      const std::size_t end = buffer_.find('\n', scanned_);
      if (end != std::string::npos) {
        line = std::string_view(buffer_).substr(start_, end - start_);
        start_ = scanned_ = end + 1;
        return true;
      }
      scanned_ = buffer_.size();
      if (buffer_.size() - start_ > kLongest) throw Fault{TooLong()};
      if (ended_) {
        if (start_ == buffer_.size()) return false;
        line = std::string_view(buffer_).substr(start_);
        start_ = scanned_ = buffer_.size();
        return true;
      }
      buffer_.erase(0, start_);
      scanned_ -= start_;
      start_ = 0;
      const std::size_t at = buffer_.size();
      buffer_.resize(at + kPiece);
      const std::size_t got = source_(std::span(buffer_.data() + at, kPiece));
      buffer_.resize(at + got);
      ended_ = got == 0;
    }
  }

 private:
  // The limit and the CR of a CR LF line end.
  static constexpr std::size_t kLongest = kMaxLineBytes + 1;
  static constexpr std::size_t kPiece = std::size_t{64} * 1024;

  // Why the line at the buffer's start is too long: lines that end with CR alone never end.
  std::string TooLong() const {
    const std::string_view line = std::string_view(buffer_).substr(start_);
    const std::size_t cr = line.find('\r');
    if (cr != std::string_view::npos && cr < kMaxLineBytes) {
      std::size_t characters = 0;  // before the CR: the bytes that start one
      for (std::size_t i = 0; i < cr; ++i)
        characters += (static_cast<Byte>(line[i]) & 0xC0) != 0x80;
      return LoneCr(characters);
    }
    return Fill(Tr("Zeile länger als %1 Bytes"), {std::to_string(kMaxLineBytes)});
  }

  const TextSource& source_;
  std::string buffer_;
  std::size_t start_ = 0;    // where the next line starts
  std::size_t scanned_ = 0;  // no LF before this
  bool ended_ = false;
};

}  // namespace

std::optional<TextFault> ReadText(const TextSource& source, const EntrySink& take,
                                  std::uint64_t first_line) {
  const Utf8Decoder utf8;
  Collection collection(utf8, take);
  LineReader lines(source);
  std::uint64_t number = first_line;
  try {
    for (std::string_view line; lines.Next(line); ++number) {
      if (number == first_line && line.starts_with(kByteOrderMark)) {
        line.remove_prefix(kByteOrderMark.size());
      }
      // Lines from an editor that ends them with CR LF.
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.size() > kMaxLineBytes)
        throw Fault{Fill(Tr("Zeile länger als %1 Bytes"), {std::to_string(kMaxLineBytes)})};
      const std::u32string characters = utf8.Decode(line);
      CheckCharacters(characters);
      const std::string_view content = SkipBlanks(line);
      if (content.empty() || content.front() == kComment) continue;
      CheckSeparators(characters);
      const std::string_view key = FirstWord(content);
      collection.Take(key, content.substr(key.size()));
    }
    collection.Finish();
  } catch (const Fault& fault) {
    return TextFault{number, fault.reason};
  }
  return std::nullopt;
}

std::variant<std::vector<Druckerdef>, TextFault> ReadText(std::string_view text) {
  std::vector<Druckerdef> entries;
  const auto fault = ReadText(
      [&text](std::span<char> into) {
        const std::size_t n = std::min(into.size(), text.size());
        std::memcpy(into.data(), text.data(), n);
        text.remove_prefix(n);
        return n;
      },
      [&entries](const Druckerdef& d) { entries.push_back(d); });
  if (fault) return *fault;
  return entries;
}

}  // namespace cli
