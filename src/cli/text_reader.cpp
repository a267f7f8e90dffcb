// The text reader: line by line, every fault an exception that ReadText turns into a TextFault
// with the line it came from, so that nothing of a faulty text is ever used.
#include "cli/text_reader.h"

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

namespace cli {

namespace {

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
      if (front.kind != console::Utf8Front::Kind::kCharacter) throw Fault{"kein gültiges UTF-8"};
      code_points += front.cp;
      utf8.remove_prefix(front.length);
    }
    return code_points;
  }
};

// A terminal acts on these instead of showing them; only TAB may stand in the text.
void CheckCharacters(const std::u32string& line) {
  for (const char32_t cp : line) {
    if ((cp < 0x20 && cp != U'\t') || (cp >= 0x7F && cp <= 0x9F)) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
      throw Fault{std::string("Steuerzeichen ") + name + " in der Zeile"};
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
    if (i >= rest.size()) throw Fault{"Text ohne schließendes Anführungszeichen"};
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
    throw Fault{"nach dem schließenden Anführungszeichen fehlt ein Leerzeichen"};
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
    if (cp == U'\t') throw Fault{"Tabulator im Text (als Zahl 9 schreiben)"};
    const Byte b = console::UnicodeToCp437(cp);
    if (b == '?' && cp != U'?') throw Fault{Quoted(character) + " gibt es in Codepage 437 nicht"};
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
    throw Fault{Quoted(word) + " ist kein Byte (0 bis 255)"};
  }
  for (std::size_t v = 0; v < std::size(kControlNames); ++v) {
    if (word == kControlNames[v]) return static_cast<Byte>(v);
  }
  if (word == kSpaceName) return ' ';
  if (word == kDeleteName) return 0x7F;
  throw Fault{"unbekanntes Wort " + Quoted(word)};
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
      if (v.length_end) throw Fault{Quoted(kLengthEnd) + " steht zweimal im Wert"};
      v.length_end = v.bytes.size();
    } else if (word.starts_with(kLengthIs)) {
      if (v.length) throw Fault{Quoted(kLengthIs) + " steht zweimal im Wert"};
      v.length = Number<Byte>(word.substr(kLengthIs.size()));
      if (!v.length) throw Fault{Quoted(word) + ": die Länge ist eine Zahl von 0 bis 255"};
    } else {
      v.bytes += static_cast<char>(ByteOf(word));
    }
  }
  return v;
}

ShortString25 Field(std::string_view key, const Value& v) {
  if (v.length && v.length_end) {
    throw Fault{Quoted(kLengthEnd) + " und " + Quoted(kLengthIs) + " schließen einander aus"};
  }
  if (v.bytes.size() > kFieldCapacity) {
    throw Fault{Quoted(key) + " hat mehr als 25 Bytes"};
  }
  ShortString25 field{};
  field.Length = v.length ? *v.length : static_cast<Byte>(v.length_end.value_or(v.bytes.size()));
  std::memcpy(field.Chars.data(), v.bytes.data(), v.bytes.size());
  return field;
}

template <class Int>
Int WholeNumber(std::string_view key, std::string_view rest) {
  if (const auto value = Number<Int>(TrimBlanks(rest))) return *value;
  throw Fault{Quoted(key) + " ist eine ganze Zahl von " +
              std::to_string(std::numeric_limits<Int>::min()) + " bis " +
              std::to_string(std::numeric_limits<Int>::max())};
}

// The entries read so far, and which keys the last one has given.
class Collection {
 public:
  explicit Collection(const Utf8Decoder& utf8) : utf8_(utf8) {}

  void Take(std::string_view key, std::string_view rest) {
    if (key == kNameField.key) {
      entries_.emplace_back();
      given_ = {};
      given_[0] = true;
      entries_.back().*kNameField.field = Field(key, ReadValue(rest, utf8_));
      return;
    }
    const std::size_t index = KeyIndex(key);
    if (entries_.empty()) {
      throw Fault{Quoted(key) + " vor dem ersten " + Quoted(kNameField.key)};
    }
    if (given_[index]) throw Fault{Quoted(key) + " steht zweimal in diesem Eintrag"};
    given_[index] = true;
    Druckerdef& d = entries_.back();
    if (key == kDeleKey) {
      d.SetDele(WholeNumber<Longint>(key, rest));
    } else if (key == kArtKey) {
      d.SetDruckerart(WholeNumber<Word>(key, rest));
    } else {
      d.*kSequenceFields[index - 3].field = Field(key, ReadValue(rest, utf8_));
    }
  }

  std::vector<Druckerdef> Entries() && { return std::move(entries_); }

 private:
  // 0 name, 1 dele, 2 druckerart, then the sequences.
  static std::size_t KeyIndex(std::string_view key) {
    if (key == kDeleKey) return 1;
    if (key == kArtKey) return 2;
    for (std::size_t i = 0; i < std::size(kSequenceFields); ++i) {
      if (key == kSequenceFields[i].key) return i + 3;
    }
    throw Fault{"unbekanntes Feld " + Quoted(key)};
  }

  const Utf8Decoder& utf8_;
  std::vector<Druckerdef> entries_;
  std::array<bool, 3 + std::size(kSequenceFields)> given_{};
};

}  // namespace

std::variant<std::vector<Druckerdef>, TextFault> ReadText(std::string_view text) {
  const Utf8Decoder utf8;
  Collection collection(utf8);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Lines from an editor that ends them with CR LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    try {
      CheckCharacters(utf8.Decode(line));
      const std::string_view content = SkipBlanks(line);
      if (content.empty() || content.front() == kComment) continue;
      const std::string_view key = FirstWord(content);
      collection.Take(key, content.substr(key.size()));
    } catch (const Fault& fault) {
      return TextFault{number, fault.reason};
    }
  }
  return std::move(collection).Entries();
}

}  // namespace cli
