// Pens: PC attributes to 16-colour or monochrome renditions, and the shortest SGR between two.
#include "terminal/pens.h"

#include <array>
#include <cstddef>
#include <utility>

#include "terminal/sequences.h"

namespace terminal {

namespace {

// PC colour number -> ANSI colour index (the PC has blue at 1 and red at 4, ANSI the reverse).
constexpr std::array<Byte, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr Byte kPlainAttr = 7;

constexpr std::array<std::pair<Byte, int>, 4> kOn = {
    {{Pen::kBold, 1}, {Pen::kUnderline, 4}, {Pen::kBlink, 5}, {Pen::kReverse, 7}}};
constexpr std::array<std::pair<Byte, int>, 4> kOff = {
    {{Pen::kBold, 22}, {Pen::kUnderline, 24}, {Pen::kBlink, 25}, {Pen::kReverse, 27}}};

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
  if (fg) p.Add(pen.fg == Pen::kDefault ? 39 : pen.fg < 8 ? 30 + pen.fg : 90 + pen.fg - 8);
  if (bg) p.Add(pen.bg == Pen::kDefault ? 49 : 40 + pen.bg);
}

}  // namespace

Look LookOf(Byte attr, const TermCaps& caps, bool monochrome) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  Look look;
  Pen& pen = look.pen;
  if ((attr & 0x80) != 0) pen.flags |= Pen::kBlink;
  if (monochrome) {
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
  return look;
}

void AppendPenChange(const Pen& from, const Pen& to, std::string& out) {
  if (from == to) return;
  // From a reset: 0, then whatever differs from the defaults.
  SgrParams reset;
  if (!(to == Pen{})) reset.Add(0);
  for (const auto& [flag, code] : kOn) {
    if ((to.flags & flag) != 0) reset.Add(code);
  }
  AddColours(reset, to, to.fg != Pen::kDefault, to.bg != Pen::kDefault);
  // By difference.
  SgrParams delta;
  for (std::size_t i = 0; i < kOn.size(); ++i) {
    const Byte flag = kOn[i].first;
    if ((to.flags & flag) == (from.flags & flag)) continue;
    delta.Add((to.flags & flag) != 0 ? kOn[i].second : kOff[i].second);
  }
  AddColours(delta, to, to.fg != from.fg, to.bg != from.bg);
  (delta.Cost() < reset.Cost() ? delta : reset).AppendTo(out);
}

}  // namespace terminal
