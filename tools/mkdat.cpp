// mkdat: builds a drucker.dat collection from its readable text source.
//
// Usage: mkdat INPUT.txt OUTPUT.dat
//
// The source is UTF-8 text. Blank lines and lines whose first non-blank character is '#' are
// ignored; every other line is "<key> <value>". "name <text>" starts a new printer; the lines
// after it fill that printer's fields, each at most once:
//   like <name>          copies every field but the name from an earlier printer; only as the
//                        first line after "name"
//   dele <number>        the Longint Dele, default 0
//   art <number>         the Word Druckerart, default 0
//   init ... lqaus       a control sequence of at most 25 bytes, written as tokens: a decimal
//                        byte 0..255, a control name (NUL .. US, SP, DEL), or "text" in double
//                        quotes, which stands for its characters; no token: empty
// Names and quoted text become code page 437. Every byte after a field's length is 0.
// Any fault in the source names its line and leaves the output file alone.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "converter/drucker.h"
#include "terminal/glyphs_cp437.h"

namespace {

using converter::Druckerdef;
using converter::ShortString25;

struct SequenceField {
  std::string_view key;
  ShortString25 Druckerdef::*field;
};

constexpr SequenceField kSequenceFields[] = {
    {"init", &Druckerdef::init},           {"fettan", &Druckerdef::fettan},
    {"fettaus", &Druckerdef::fettaus},     {"unteran", &Druckerdef::unteran},
    {"unteraus", &Druckerdef::unteraus},   {"breitan", &Druckerdef::breitan},
    {"breitaus", &Druckerdef::breitaus},   {"kursivan", &Druckerdef::kursivan},
    {"kursivaus", &Druckerdef::kursivaus}, {"hochan", &Druckerdef::hochan},
    {"hochaus", &Druckerdef::hochaus},     {"tiefan", &Druckerdef::tiefan},
    {"tiefaus", &Druckerdef::tiefaus},     {"schmalan", &Druckerdef::schmalan},
    {"schmalaus", &Druckerdef::schmalaus}, {"picaan", &Druckerdef::picaan},
    {"picaaus", &Druckerdef::picaaus},     {"elitean", &Druckerdef::elitean},
    {"eliteaus", &Druckerdef::eliteaus},   {"lqan", &Druckerdef::lqan},
    {"lqaus", &Druckerdef::lqaus},
};

// The ASCII control names, by value 0..31.
constexpr std::string_view kControlNames[] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

std::string source_path;
int line_number = 0;

[[noreturn]] void Die(const std::string& message) {
  if (line_number > 0) {
    std::fprintf(stderr, "mkdat: %s:%d: %s\n", source_path.c_str(), line_number, message.c_str());
  } else {
    std::fprintf(stderr, "mkdat: %s: %s\n", source_path.c_str(), message.c_str());
  }
  std::exit(1);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// UTF-8 text as code page 437 bytes.
std::string ToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > utf8.size()) {
      Die("not UTF-8 text");
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) Die("not UTF-8 text");
      cp = cp << 6 | (next & 0x3F);
    }
    const Byte b = terminal::UnicodeToCp437(cp);
    if (b == '?' && cp != U'?') Die("a character that code page 437 does not have");
    out += static_cast<char>(b);
    i += length;
  }
  return out;
}

void Store(ShortString25& field, const std::string& bytes, std::string_view what) {
  if (bytes.size() > converter::kFieldCapacity) {
    Die(std::string(what) + " has more than 25 bytes");
  }
  field.Length = static_cast<Byte>(bytes.size());
  std::memcpy(field.Chars.data(), bytes.data(), bytes.size());
}

long Number(std::string_view text, long low, long high) {
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
    Die("\"" + s + "\" is not a number from " + std::to_string(low) + " to " +
        std::to_string(high));
  }
  return value;
}

Byte Token(std::string_view word) {
  for (std::size_t v = 0; v < std::size(kControlNames); ++v) {
    if (word == kControlNames[v]) return static_cast<Byte>(v);
  }
  if (word == "SP") return 32;
  if (word == "DEL") return 127;
  if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) {
    Die("unknown token \"" + std::string(word) + "\"");
  }
  return static_cast<Byte>(Number(word, 0, 255));
}

std::string Sequence(std::string_view value) {
  std::string out;
  while (!(value = Trim(value)).empty()) {
    if (value.front() == '"') {
      const std::size_t close = value.find('"', 1);
      if (close == std::string_view::npos) Die("a quoted text without its closing quote");
      out += ToCp437(value.substr(1, close - 1));
      value.remove_prefix(close + 1);
    } else {
      std::size_t end = 0;
      while (end < value.size() && !IsBlank(value[end])) ++end;
      out += static_cast<char>(Token(value.substr(0, end)));
      value.remove_prefix(end);
    }
  }
  return out;
}

struct Printer {
  std::string source_name;  // as written in the source, for "like"
  Druckerdef def{};
  std::set<std::string, std::less<>> keys;  // the keys given so far
};

void Apply(std::vector<Printer>& printers, std::string_view key, std::string_view value) {
  if (key == "name") {
    Printer& p = printers.emplace_back();
    p.source_name = value;
    const std::string name = ToCp437(value);
    if (name.empty()) Die("a printer without a name");
    Store(p.def.name, name, "the name");
    return;
  }
  if (printers.empty()) Die("\"" + std::string(key) + "\" before the first \"name\"");
  Printer& p = printers.back();
  if (!p.keys.emplace(key).second) Die("\"" + std::string(key) + "\" given twice");
  if (key == "like") {
    if (p.keys.size() != 1) Die("\"like\" after other fields");
    for (const Printer& earlier : printers) {
      if (&earlier == &p || earlier.source_name != value) continue;
      const ShortString25 name = p.def.name;
      p.def = earlier.def;
      p.def.name = name;
      return;
    }
    Die("no earlier printer \"" + std::string(value) + "\"");
  }
  if (key == "dele") {
    p.def.SetDele(static_cast<Longint>(Number(value, INT32_MIN, INT32_MAX)));
    return;
  }
  if (key == "art") {
    p.def.SetDruckerart(static_cast<Word>(Number(value, 0, 65535)));
    return;
  }
  for (const SequenceField& f : kSequenceFields) {
    if (key != f.key) continue;
    ShortString25& field = p.def.*f.field;
    field = ShortString25{};
    Store(field, Sequence(value), key);
    return;
  }
  Die("unknown field \"" + std::string(key) + "\"");
}

std::vector<Printer> Parse(const std::string& text) {
  std::vector<Printer> printers;
  std::string_view rest = text;
  while (!rest.empty()) {
    ++line_number;
    const std::size_t end = rest.find('\n');
    const std::string_view line = Trim(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::size_t split = 0;
    while (split < line.size() && !IsBlank(line[split])) ++split;
    Apply(printers, line.substr(0, split), Trim(line.substr(split)));
  }
  line_number = 0;
  if (printers.empty()) Die("no printer");
  return printers;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdat INPUT.txt OUTPUT.dat\n");
    return 2;
  }
  source_path = argv[1];
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mkdat: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<Printer> printers = Parse(text);

  std::string bytes;
  for (const Printer& p : printers) {
    bytes.append(reinterpret_cast<const char*>(&p.def), sizeof p.def);
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkdat: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
