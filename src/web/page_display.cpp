// Each call into the page script is one EM_JS function; the waits are EM_ASYNC_JS, so the
// program's stack is put aside while the browser runs and taken up again where it stopped.
#include "web/page_display.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "console/glyphs_cp437.h"
#include "web/browser_keys.h"

// The script's side of each call, in JavaScript; C functions, so outside the namespace.
// NOLINTBEGIN
// clang-format off
EM_JS(void, page_glyphs, (const char32_t* table), {
  Module.page.glyphs(HEAPU32.subarray(table >> 2, (table >> 2) + 256));
});
EM_JS(void, page_present,
      (const void* cells, int cursor_x, int cursor_y, int cursor_visible, int mouse), {
  Module.page.present(HEAPU8.subarray(cells, cells + 4000), cursor_x, cursor_y,
                      cursor_visible != 0, mouse != 0);
});
EM_JS(int, page_next_event, (std::int32_t* fields, char* name, int name_bytes), {
  const e = Module.page.nextEvent();
  if (!e) return 0;
  if (e.kind === 1) {
    HEAP32[fields >> 2] = e.modifiers;
    stringToUTF8(e.key, name, name_bytes);
  } else if (e.kind === 2) {
    HEAP32.set([e.action, e.x, e.y, e.ms | 0], fields >> 2);
  }
  return e.kind;
});
EM_ASYNC_JS(void, page_wait_for_event, (), {
  await Module.page.eventCame();
});
EM_ASYNC_JS(void, page_sleep, (int ms), {
  await new Promise(done => setTimeout(done, ms));
});
EM_JS(void, page_restore, (), {
  Module.page.restore();
});
// clang-format on
// NOLINTEND

namespace web {

namespace {

// The kinds of event the page script hands over, and the fields it fills for each.
enum EventKind : int { kNone = 0, kKey = 1, kMouse = 2, kBreak = 3 };
constexpr int kFields = 4;      // key: modifiers; mouse: action, x, y, time in ms
constexpr int kNameBytes = 64;  // KeyboardEvent.key in UTF-8 with its terminating 0

class PageDisplay final : public console::Display {
 public:
  explicit PageDisplay(bool mouse) : mouse_(mouse) {
    std::array<char32_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
      table[static_cast<std::size_t>(b)] = console::Cp437ToUnicode(static_cast<Byte>(b));
    }
    page_glyphs(table.data());
  }

  void Present(const console::Page& page) override {
    page_present(page.cells.data(), page.cursor_x, page.cursor_y, page.cursor_visible,
                 page.mouse && mouse_);
  }

  console::Input ReadInput() override {
    console::Input input;
    std::array<std::int32_t, kFields> fields{};
    std::array<char, kNameBytes> name{};
    for (;;) {
      const int kind = page_next_event(fields.data(), name.data(), kNameBytes);
      if (kind == kNone) return input;
      if (kind == kBreak) {
        input.ctrl_break = true;
      } else if (kind == kKey) {
        const BrowserKey key = PcKey(name.data(), fields[0]);
        input.keys += key.codes;
        input.ctrl_break = input.ctrl_break || key.ctrl_break;
      } else if (kind == kMouse) {
        console::MouseEvent event;
        event.action = static_cast<console::MouseAction>(fields[0]);
        event.x = fields[1];
        event.y = fields[2];
        event.ms = fields[3];
        input.mouse.push_back({input.keys.size(), event});
      }
    }
  }

  console::Input WaitForInput(const console::Page& page) override {
    Present(page);
    page_wait_for_event();
    return ReadInput();
  }

  void Delay(const console::Page& page, Word ms) override {
    Present(page);
    page_sleep(ms);
  }

  // Standard output is the panel beside the screen, as a redirected one would be.
  bool StdoutIsConsole() const override { return false; }
  bool Monochrome() const override { return false; }
  // The page has no shell prompt to place: where the cursor goes after an end does not matter.
  void Restore(console::CursorAfter) override { page_restore(); }

 private:
  bool mouse_;
};

}  // namespace

std::unique_ptr<console::Display> OpenPage(bool mouse) {
  return std::make_unique<PageDisplay>(mouse);
}

}  // namespace web
