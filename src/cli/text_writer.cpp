// The text writer: runs of showable bytes as quoted text, every other byte as a number.
#include "cli/text_writer.h"

#include <algorithm>
#include <string_view>

#include "cli/text_format.h"
#include "console/glyphs_cp437.h"

namespace cli {

namespace {

using converter::Druckerdef;
using converter::kFieldCapacity;
using converter::ShortString25;

constexpr std::string_view kHeader =
    "# dat2tdt: Druckersammlung als Text (man dat2tdt, Abschnitt TEXT FORMAT).\n"
    "# Zurück zur Sammlung: dat2tdt --compile=DIESE-DATEI --output=drucker.dat\n";
// Keys are padded to one column for the values.
constexpr std::size_t kKeyColumn = 11;

// Which bytes go into quoted text: in a name every letter a PC shows, so that umlauts read as
// umlauts; in a control sequence only ASCII, since its upper bytes are numbers for the printer.
enum class Style { kName, kSequence };

bool IsText(Byte b, Style style) {
  if (b >= 0x20 && b <= 0x7E) return true;
  return style == Style::kName && b >= 0x80 && b <= 0xFE;
}

void AppendToken(std::string& out, std::string_view token) {
  if (token.empty()) return;
  if (!out.empty()) out += ' ';
  out += token;
}

std::string Tokens(std::span<const Byte> bytes, Style style) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    if (!IsText(bytes[i], style)) {
      AppendToken(out, bytes[i] == kEscape ? kControlNames[kEscape] : std::to_string(bytes[i]));
      ++i;
      continue;
    }
    std::string text(1, kQuote);
    for (; i < bytes.size() && IsText(bytes[i], style); ++i) {
      if (bytes[i] == kQuote) text += kQuote;
      text += console::Cp437Utf8(bytes[i]);
    }
    text += kQuote;
    AppendToken(out, text);
  }
  return out;
}

// The positions up to the last byte that is not 0.
std::span<const Byte> Trimmed(std::span<const Byte> bytes) {
  const auto last = std::find_if(bytes.rbegin(), bytes.rend(), [](Byte b) { return b != 0; });
  return bytes.first(static_cast<std::size_t>(bytes.rend() - last));
}

std::string Value(const ShortString25& field, Style style) {
  const std::span<const Byte> chars(field.Chars);
  if (field.Length > kFieldCapacity) {
    std::string out(kLengthIs);
    out += std::to_string(field.Length);
    AppendToken(out, Tokens(Trimmed(chars), style));
    return out;
  }
  std::string out = Tokens(chars.first(field.Length), style);
  const std::span<const Byte> fill = Trimmed(chars.subspan(field.Length));
  if (!fill.empty()) {
    AppendToken(out, kLengthEnd);
    AppendToken(out, Tokens(fill, style));
  }
  return out;
}

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  if (!value.empty()) {
    out.append(kKeyColumn - std::min(key.size(), kKeyColumn - 1), ' ');
    out += value;
  }
  out += '\n';
}

}  // namespace

std::string WriteText(std::span<const Druckerdef> entries) {
  std::string out(kHeader);
  for (const Druckerdef& d : entries) {
    out += '\n';
    AppendLine(out, kNameField.key, Value(d.*kNameField.field, Style::kName));
    AppendLine(out, kDeleKey, std::to_string(d.GetDele()));
    AppendLine(out, kArtKey, std::to_string(d.GetDruckerart()));
    for (const StringField& f : kSequenceFields) {
      AppendLine(out, f.key, Value(d.*f.field, Style::kSequence));
    }
  }
  return out;
}

}  // namespace cli
