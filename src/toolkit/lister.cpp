// The list selector. Positions are compared as int: Top, Cursor, Hoehe and getMax are of
// different widths, and a difference such as n - Hoehe must not wrap when n < Hoehe.
#include "toolkit/lister.h"

#include <algorithm>
#include <array>
#include <variant>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "screen/direct_output.h"
#include "toolkit/list_mouse.h"

namespace toolkit {

namespace {

constexpr Byte kBar = 179;  // vertical line
constexpr Byte kBlank = ' ';
constexpr Byte kBildAuf = console::key::kPgUp;
constexpr Byte kBildAb = console::key::kPgDn;
// Empty lines and the leftovers of texts are written from one row of blanks.
constexpr std::array<char, 255> kBlanks = [] {
  std::array<char, 255> blanks{};
  blanks.fill(static_cast<char>(kBlank));
  return blanks;
}();

}  // namespace

TLister::TLister(Byte x1, Byte y1, Byte x2, Byte y2, PWindow Haupt) : TView(x1, y1, x2, y2, Haupt) {
  // The view's yellow on blue gives way to the list's own colours for its whole life.
  Farbe->Close();
  Farbe->New(0, 7);
  // Cleared through TView's own Draw: the box must not ask for entries yet.
  TView::Draw();
  screen::WriteHorDez(1, 1, Hoehe, kBar);
  screen::WriteHorDez(static_cast<Byte>(Mon->x2 - Mon->x1 + 1), 1, Hoehe, kBar);
}

// Closing is the saved view's work alone.
TLister::~TLister() = default;

void TLister::Draw() {
  const int area = std::clamp(Mon->x2 - 3 - Mon->x1, 0, 255);
  const std::string_view blank(kBlanks.data(), kBlanks.size());
  const int m = console::WindMin & 0xFF;
  for (int i = 1; i <= Hoehe; ++i) {
    const auto line = static_cast<Byte>(i);
    const int entry = Top + i;
    const std::string_view text = entry <= getMax()
                                      ? getText(static_cast<Word>(entry))
                                      : blank.substr(0, static_cast<std::size_t>(area));
    // Written over the old text, never cleared first, so the box does not flicker.
    if (i == Cursor) {
      Farbe->New(15, 2);
      screen::writexy(3, line, text);
      Farbe->Close();
    } else {
      screen::writexy(3, line, text);
    }
    // The leftover of a longer text, counted in absolute columns and placed through the
    // current window's left edge.
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), 255));
    const int from = Mon->x1 + 2 + length;
    const int leftover = std::max(Mon->x2 - 2 - from + 1, 0);
    if (leftover > 0) {
      screen::writexy(static_cast<Byte>(from - m), line,
                      blank.substr(0, static_cast<std::size_t>(leftover)));
    }
  }
}

void TLister::Run() {
  const bool mouse_before = console::MouseWanted();
  console::WantMouse(true);
  screen::aus_cursor();
  Draw();
  ListMouse mouse;
  Byte ch = 0;
  do {
    ch = NextKey(mouse);
    switch (ch) {
      case screen::oben:
        if (Cursor == 1 && Top > 0) {
          --Top;
        } else if (Cursor > 1) {
          --Cursor;
        }
        break;
      case screen::unten:
        if (Top + Cursor < getMax()) {
          if (Cursor == Hoehe && Top < getMax() - Hoehe) {
            ++Top;
          } else if (Cursor < Hoehe) {
            ++Cursor;
          }
        }
        break;
      case kBildAuf:
        Cursor = 1;
        Top = Top > Hoehe ? static_cast<Word>(Top - Hoehe) : Word{0};
        break;
      case kBildAb:
        Cursor = Hoehe;
        if (getMax() < Hoehe) {
          Top = 0;
          Cursor = static_cast<Byte>(getMax());
        } else if (Top + 2 * Hoehe <= getMax()) {
          Top = static_cast<Word>(Top + Hoehe);
        } else {
          Top = static_cast<Word>(getMax() - Hoehe);
        }
        break;
      default:
        break;
    }
    Draw();
  } while (goodKey(ch));
  Last_Char = ch;
  screen::ein_cursor();
  console::WantMouse(mouse_before);
}

Byte TLister::NextKey(ListMouse& mouse) {
  for (;;) {
    const console::Event event = console::ReadEvent();
    if (const Byte* key = std::get_if<Byte>(&event)) {
      mouse.Forget();
      return *key == console::key::kExtended ? console::ReadKey() : *key;
    }
    const ListPlace place{Mon->x1, Mon->y1, Mon->x2, Mon->y1 + Hoehe - 1,
                          std::clamp(getMax() - Top, 0, int{Hoehe})};
    const ListMouseAction action = mouse.Interpret(std::get<console::MouseEvent>(event), place);
    if (action.line != 0) Cursor = action.line;
    if (action.key) return *action.key;
    if (action.line != 0) Draw();
  }
}

bool TLister::goodKey(Byte ch) {
  return ch == screen::oben || ch == screen::unten || ch == kBildAuf || ch == kBildAb;
}

Byte TLister::GetKey() {
  return Last_Char;
}

Word TLister::GetNr() {
  return static_cast<Word>(Top + Cursor);
}

}  // namespace toolkit
