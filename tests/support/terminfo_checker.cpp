// The entry read from infocmp's text, each capability unescaped, expanded by tparm over a grid
// of parameters (rows and columns of a large screen, counts, colours, every on/off choice of
// sgr), and split into control functions.
#include "support/terminfo_checker.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <unordered_set>

namespace testsupport {

namespace {

constexpr char kEsc = '\x1b';

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One capability value in infocmp's notation as the bytes it stands for.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '^' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == '?' ? '\x7f' : static_cast<char>(n & 0x1f);
    } else if (c == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      switch (n) {
        case 'E':
        case 'e':
          out += kEsc;
          break;
        case 'n':
        case 'l':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 's':
          out += ' ';
          break;
        default:
          if (IsDigit(n)) {
            int value = 0;
            std::size_t j = i;
            for (; j < s.size() && j < i + 3 && IsDigit(s[j]); ++j)
              value = value * 8 + (s[j] - '0');
            i = j - 1;
            // \0 stands for a NUL that the entry can hold: \200.
            out += static_cast<char>(value == 0 ? 0x80 : value);
          } else {
            out += n;  // \\ \, \: \^
          }
      }
    } else {
      out += c;
    }
  }
  return out;
}

// The highest %pN the capability uses.
int Parameters(std::string_view s) {
  int most = 0;
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    if (s[i] == '%' && s[i + 1] == 'p' && IsDigit(s[i + 2])) most = std::max(most, s[i + 2] - '0');
  }
  return most;
}

// Every string the capability sends for the parameters a screen program gives it.
std::vector<std::string> Expansions(const std::string& cap) {
  if (cap.find('%') == std::string::npos) return {cap};
  // String parameters (function keys' labels and the like) are nothing a screen program sends.
  if (cap.find("%s") != std::string::npos || cap.find("%l") != std::string::npos) return {};
  std::vector<std::string> out;
  const auto add = [&](const char* s) {
    if (s != nullptr) out.emplace_back(s);
  };
  const int n = Parameters(cap);
  const char* s = cap.c_str();
  if (n <= 1) {
    for (int a = 0; a < 300; ++a) add(tiparm(s, a));
  } else if (n == 2) {
    for (int a = 0; a < 60; ++a) {
      for (int b = 0; b < 140; ++b) add(tiparm(s, a, b));
    }
  } else {
    // sgr and its kind: each parameter off or on.
    for (unsigned bits = 0; bits < (1u << n); ++bits) {
      std::array<int, 9> p{};
      for (int k = 0; k < n; ++k)
        p[static_cast<std::size_t>(k)] = static_cast<int>((bits >> k) & 1u);
      add(tiparm(s, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]));
    }
  }
  return out;
}

std::string RunInfocmp(const std::string& term) {
  const std::string command = "infocmp -1 -x '" + term + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("infocmp does not run");
  std::string text;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    text.append(buffer.data(), n);
  }
  if (::pclose(pipe) != 0) throw std::runtime_error("infocmp knows no entry " + term);
  return text;
}

// `f` is SGR: CSI, parameters only, m.
bool IsSgr(std::string_view f) {
  return f.size() >= 3 && f.starts_with("\x1b[") && f.back() == 'm' &&
         f.substr(2, f.size() - 3).find_first_not_of("0123456789;:") == std::string_view::npos;
}

// The codes of an SGR, each alone: "0" for none, an extended colour (38;5;n, 48;5;n) as one.
std::vector<std::string> SgrCodes(std::string_view f) {
  std::vector<std::string> parts;
  std::string_view params = f.substr(2, f.size() - 3);
  while (true) {
    const std::size_t semi = params.find(';');
    parts.emplace_back(params.substr(0, semi));
    if (semi == std::string_view::npos) break;
    params.remove_prefix(semi + 1);
  }
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string code = parts[i].empty() ? "0" : parts[i];
    if ((code == "38" || code == "48") && i + 2 < parts.size() && parts[i + 1] == "5") {
      code += ";5;" + parts[i + 2];
      i += 2;
    }
    codes.push_back(code);
  }
  return codes;
}

// The function a control sequence stands for, with the parameters that matter: a position or a
// count (CUP, CHA, DECSTBM, ECH, DL, ...) becomes "#", given or left to its default; an erase
// without its kind is kind 0. Everything else stays as it was sent.
std::string Canonical(const std::string& f) {
  if (f.size() < 3 || !f.starts_with("\x1b[")) return f;
  const std::string_view params = std::string_view(f).substr(2, f.size() - 3);
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) return f;
  const char final_byte = f.back();
  if (std::string_view("HfABCDEFGdeaXMLP@rST").find(final_byte) != std::string_view::npos) {
    return std::string("\x1b[#") + final_byte;
  }
  if ((final_byte == 'J' || final_byte == 'K') && params.empty()) {
    return std::string("\x1b[0") + final_byte;
  }
  return f;
}

}  // namespace

std::vector<std::string> ControlFunctions(std::string_view output, bool utf8) {
  std::vector<std::string> out;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(output[i]); };
  const std::size_t n = output.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = at(i);
    const std::size_t start = i;
    if (c == kEsc && i + 1 < n) {
      const unsigned char intro = at(i + 1);
      i += 2;
      if (intro == '[') {
        while (i < n && at(i) >= 0x20 && at(i) <= 0x3f) ++i;  // parameters, intermediates
        if (i < n) ++i;                                       // the final byte
      } else if (intro == ']' || intro == 'P' || intro == '_' || intro == '^') {
        while (i < n && at(i) != '\a' && !(at(i) == kEsc && i + 1 < n && at(i + 1) == '\\')) ++i;
        if (i < n) i += at(i) == '\a' ? 1u : 2u;
      } else {
        while (intro >= 0x20 && intro <= 0x2f && i < n && at(i) >= 0x20 && at(i) <= 0x2f) ++i;
        if (intro >= 0x20 && intro <= 0x2f && i < n) ++i;
      }
      out.emplace_back(output.substr(start, i - start));
    } else if (c < 0x20 || c == 0x7f || (!utf8 && c >= 0x80 && c <= 0x9f)) {
      out.emplace_back(1, static_cast<char>(c));
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

std::string WithoutPadding(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string Readable(std::string_view function) {
  std::string out;
  for (const char ch : function) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 0x1b) {
      out += "\\E";
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

std::vector<std::string> TabStopFunctions(std::string_view output, bool utf8) {
  std::vector<std::string> found;
  for (const std::string& f : ControlFunctions(output, utf8)) {
    const bool csi = f.size() >= 3 && f[0] == '\x1b' && f[1] == '[';
    const char final_byte = f.back();
    if (f == "\t" || f == "\x1bH" ||
        (csi && (final_byte == 'g' || final_byte == 'Z' || final_byte == 'I'))) {
      found.push_back(Readable(f));
    }
  }
  return found;
}

TerminfoChecker TerminfoChecker::ForTerm(const std::string& term) {
  std::vector<std::string> caps;
  const std::string text = RunInfocmp(term);
  std::size_t pos = 0;
  bool name_seen = false;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (!name_seen) {  // the names line
      name_seen = true;
      continue;
    }
    while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
    if (line.ends_with(',')) line.remove_suffix(1);
    if (line.find('=') != std::string_view::npos) caps.emplace_back(line);
  }
  return FromCapabilities(caps);
}

TerminfoChecker TerminfoChecker::FromCapabilities(const std::vector<std::string>& capabilities) {
  TerminfoChecker checker;
  for (const std::string& cap : capabilities) {
    const std::size_t eq = cap.find('=');
    const std::string name = cap.substr(0, eq);
    // An entry with a mouse (kmous, or XM) may be sent the two mouse modes, one by one, beyond
    // what XM itself spells.
    if (name == "kmous" || name == "XM") {
      for (const char* mode : {"\x1b[?1000h", "\x1b[?1000l", "\x1b[?1006h", "\x1b[?1006l"}) {
        checker.allowed_.insert(Canonical(mode));
      }
    }
    // What keys send is input, never output.
    if (name.starts_with('k')) continue;
    for (const std::string& sent : Expansions(Unescape(cap.substr(eq + 1)))) {
      for (std::string& f : ControlFunctions(WithoutPadding(sent))) {
        if (IsSgr(f)) {
          for (std::string& code : SgrCodes(f)) checker.sgr_codes_.insert(std::move(code));
        } else {
          checker.allowed_.insert(Canonical(f));
        }
      }
    }
  }
  return checker;
}

bool TerminfoChecker::Allows(const std::string& function) const {
  if (!IsSgr(function)) return allowed_.contains(Canonical(function));
  const std::vector<std::string> codes = SgrCodes(function);
  return std::all_of(codes.begin(), codes.end(),
                     [this](const std::string& code) { return sgr_codes_.contains(code); });
}

std::vector<std::string> TerminfoChecker::Foreign(std::string_view output, bool utf8) const {
  static const std::set<std::string> always = {"\b", "\r", "\n", "\x1b[c", "\x1b[?2026$p"};
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const std::string& f : ControlFunctions(output, utf8)) {
    if (Allows(f) || always.contains(f) || !seen.insert(f).second) continue;
    out.push_back(Readable(f));
  }
  return out;
}

}  // namespace testsupport
