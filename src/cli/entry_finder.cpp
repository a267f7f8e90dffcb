// The user's text is read back into code page 437 through the glyphs the names are shown in,
// so that both sides are folded and compared in the one set the names are stored in.
#include "cli/entry_finder.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

#include "converter/program.h"
#include "converter/table.h"

namespace cli {

namespace {

// Lower case of a code page 437 letter: ASCII and the accented capitals the set has.
Byte Fold(Byte b) {
  if (b >= 'A' && b <= 'Z') return static_cast<Byte>(b - 'A' + 'a');
  switch (b) {
    case 0x80:  // Ç
      return 0x87;
    case 0x8E:  // Ä
      return 0x84;
    case 0x8F:  // Å
      return 0x86;
    case 0x90:  // É
      return 0x82;
    case 0x92:  // Æ
      return 0x91;
    case 0x99:  // Ö
      return 0x94;
    case 0x9A:  // Ü
      return 0x81;
    case 0xA5:  // Ñ
      return 0xA4;
    default:
      return b;
  }
}

std::string Folded(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = static_cast<char>(Fold(static_cast<Byte>(c)));
  return out;
}

// `text` in the locale's set read back as code page 437, glyph by glyph, the longest glyph
// first; a byte no glyph starts with is kept, and then matches nothing a name can hold.
std::string ToCp437(std::string_view text, const terminal::LocaleCharset& charset) {
  std::map<std::string, Byte, std::less<>> bytes;
  // ASCII first: a glyph the set lacks is shown as an ASCII stand-in, which means that letter.
  for (int b = 0x20; b < 0x7F; ++b) bytes.emplace(charset.Glyph(static_cast<Byte>(b)), b);
  for (int b = 0; b < 256; ++b) bytes.emplace(charset.Glyph(static_cast<Byte>(b)), b);
  std::size_t longest = 1;
  for (const auto& [glyph, b] : bytes) longest = std::max(longest, glyph.size());
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t n = std::min(longest, text.size() - at);
    for (; n > 0; --n) {
      if (const auto it = bytes.find(text.substr(at, n)); it != bytes.end()) {
        out += static_cast<char>(it->second);
        break;
      }
    }
    if (n == 0) {
      out += text[at];
      n = 1;
    }
    at += n;
  }
  return out;
}

// Levenshtein distance, in one row.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The entries whose folded name passes `fits`.
template <class Fits>
std::vector<Word> Matching(const std::vector<std::string>& names, Fits fits) {
  std::vector<Word> found;
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (fits(names[i])) found.push_back(static_cast<Word>(i));
  }
  return found;
}

}  // namespace

Found FindEntry(const std::string& wanted, const terminal::LocaleCharset& charset) {
  using converter::Anzahl;
  using converter::Coll;
  Found found;
  if (!wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos) {
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    // A number too large for any entry is no entry.
    if (error == std::errc() && number <= Anzahl) found.entry = static_cast<Word>(number);
    return found;
  }
  // Exactly as shown: the first of that name, as the list would find it from the top.
  for (Word i = 1; i <= Anzahl; ++i) {
    if (charset.Convert(converter::NameText(*Coll[i])) == wanted) {
      found.entry = i;
      return found;
    }
  }
  std::vector<std::string> names(std::size_t{Anzahl} + 1);
  for (Word i = 1; i <= Anzahl; ++i) names[i] = Folded(converter::NameText(*Coll[i]));
  const std::string key = Folded(ToCp437(wanted, charset));
  for (const auto& same : {
           Matching(names, [&key](const std::string& name) { return name == key; }),
           Matching(names, [&key](const std::string& name) { return name.starts_with(key); }),
       }) {
    if (same.empty()) continue;
    // Entries of one and the same name are one name, whose first entry is meant.
    const auto other = [&same](Word i) {
      return converter::NameText(*Coll[i]) != converter::NameText(*Coll[same.front()]);
    };
    if (std::none_of(same.begin(), same.end(), other)) {
      found.entry = same.front();
    } else {
      found.candidates = same;
      found.ambiguous = true;
    }
    return found;
  }
  // A slip of a key or two, more for a longer name; the nearest ones only.
  const std::size_t close = std::max<std::size_t>(2, key.size() / 3);
  std::size_t best = close + 1;
  for (Word i = 1; i <= Anzahl; ++i) {
    const std::size_t d = Distance(key, names[i]);
    if (d < best) {
      best = d;
      found.candidates.clear();
    }
    if (d == best) found.candidates.push_back(i);
  }
  return found;
}

}  // namespace cli
