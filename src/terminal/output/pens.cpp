// Pens: PC attributes to 16-colour or monochrome renditions, and the shortest SGR between two.
#include "terminal/output/pens.h"

#include <array>
#include <cstddef>
#include <utility>

#include "terminal/output/sequences.h"

namespace terminal {

namespace {

// PC colour number -> ANSI colour index (the PC has blue at 1 and red at 4, ANSI the reverse).
constexpr std::array<Byte, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr Byte kPlainAttr = 7;

// Each flag with the SGR codes that turn it on and off.
struct FlagCodes {
  Byte flag;
  int on, off;
};
constexpr std::array<FlagCodes, 4> kFlags = {
    {{Pen::kBold, 1, 22}, {Pen::kUnderline, 4, 24}, {Pen::kBlink, 5, 25}, {Pen::kReverse, 7, 27}}};
constexpr int kReset = 0;
constexpr int kDefaultForeground = 39;
constexpr int kDefaultBackground = 49;

// A flag the terminal can turn on, and off again (by its own code or by a reset).
bool HasFlag(const TermCaps& caps, const FlagCodes& f) {
  return caps.Sgr(f.on) && (caps.Sgr(f.off) || caps.Sgr(kReset));
}
Byte UsableFlags(const TermCaps& caps) {
  Byte flags = 0;
  for (const FlagCodes& f : kFlags) {
    if (HasFlag(caps, f)) flags |= f.flag;
  }
  return flags;
}

// SGR parameters collected into a small fixed buffer: no allocation per colour change.
class SgrParams {
 public:
  void Add(int n) {
    if (size_ != 0) buf_[size_++] = ';';
    if (n >= 10) buf_[size_++] = static_cast<char>('0' + n / 10);
    buf_[size_++] = static_cast<char>('0' + n % 10);
  }
  std::size_t Cost() const { return seq::kCsi.size() + size_ + 1; }
  void AppendTo(std::string& out) const {
    out += seq::kCsi;
    out.append(buf_.data(), size_);
    out += seq::kSgr;
  }

 private:
  std::array<char, 40> buf_{};
  std::size_t size_ = 0;
};

void AddColours(SgrParams& p, const Pen& pen, bool fg, bool bg) {
  if (fg) {
    p.Add(pen.fg == Pen::kDefault ? kDefaultForeground
          : pen.fg < 8            ? 30 + pen.fg
                                  : 90 + pen.fg - 8);
  }
  if (bg) p.Add(pen.bg == Pen::kDefault ? kDefaultBackground : 40 + pen.bg);
}

}  // namespace

Look LookOf(Byte attr, const TermCaps& caps, bool monochrome) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  Look look;
  Pen& pen = look.pen;
  if ((attr & 0x80) != 0) pen.flags |= Pen::kBlink;
  const bool colours =
      caps.colors >= 8 &&
      ((caps.Sgr(kDefaultForeground) && caps.Sgr(kDefaultBackground)) || caps.Sgr(kReset));
  if (monochrome || !colours) {
    // Mode 7: the colour bits pick underline, reverse video or nothing; the intensity bit
    // is bold; black on black shows nothing at all.
    const int ink = fg & 7;
    if (ink == 0 && bg == 0) look.hidden = true;
    if (ink == 1 && bg == 0) pen.flags |= Pen::kUnderline;
    if (ink == 0 && bg == 7) pen.flags |= Pen::kReverse;
    if ((fg & 8) != 0) pen.flags |= Pen::kBold;
  } else if ((attr & 0x7F) != kPlainAttr) {
    // The start-up colour stays in the terminal's own colours; every other one is explicit.
    pen.fg = kAnsi[static_cast<std::size_t>(fg)];
    pen.bg = kAnsi[static_cast<std::size_t>(bg)];
    if (caps.colors < 16 && pen.fg >= 8) {
      pen.fg = static_cast<Byte>(pen.fg - 8);
      pen.flags |= Pen::kBold;
    }
  }
  // What the terminal cannot show is left out, so that the pen is what it shows.
  pen.flags &= UsableFlags(caps);
  return look;
}

void AppendPenChange(const Pen& from, const Pen& to, const TermCaps& caps, std::string& out) {
  if (from == to) return;
  // From a reset: 0, then whatever differs from the defaults.
  SgrParams reset;
  if (!(to == Pen{})) reset.Add(kReset);
  for (const FlagCodes& f : kFlags) {
    if ((to.flags & f.flag) != 0) reset.Add(f.on);
  }
  AddColours(reset, to, to.fg != Pen::kDefault, to.bg != Pen::kDefault);
  // By difference, where the terminal has the codes that turn things off.
  SgrParams delta;
  bool by_difference = true;
  for (const FlagCodes& f : kFlags) {
    if ((to.flags & f.flag) == (from.flags & f.flag)) continue;
    const int code = (to.flags & f.flag) != 0 ? f.on : f.off;
    by_difference = by_difference && caps.Sgr(code);
    delta.Add(code);
  }
  AddColours(delta, to, to.fg != from.fg, to.bg != from.bg);
  by_difference = by_difference && (to.fg != Pen::kDefault || from.fg == Pen::kDefault ||
                                    caps.Sgr(kDefaultForeground));
  by_difference = by_difference && (to.bg != Pen::kDefault || from.bg == Pen::kDefault ||
                                    caps.Sgr(kDefaultBackground));
  const bool by_reset = caps.Sgr(kReset);
  (by_difference && (!by_reset || delta.Cost() < reset.Cost()) ? delta : reset).AppendTo(out);
}

void AppendPenReset(const TermCaps& caps, std::string& out) {
  if (caps.Sgr(kReset)) {
    SgrParams{}.AppendTo(out);
  } else {
    out += caps.sgr0;
  }
}

}  // namespace terminal
