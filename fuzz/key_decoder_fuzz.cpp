// Fuzzes the key decoder: any bytes arriving at any times give only valid PC keys (and the
// answers it knows), keep the pending bytes bounded, and leave nothing pending once the Escape
// timeout has passed; a read decodes as the same bytes read one at a time would.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/mouse.h"
#include "terminal/input/key_decoder.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "key decoder fuzz: %s\n", what);
  std::abort();
}

// The extended keys a PC keyboard has (the scan code after the 0): Alt-Esc, Ctrl-@,
// Alt-Backspace, Shift-Tab, the Alt letters, digits and punctuation, F1..F12 in all their
// forms, the cursor and editing keys with Ctrl and Alt. Not: the scan codes of keys that
// give an ordinary character (Space, Shift, Ctrl, Caps Lock, Num Lock, Scroll Lock) and the
// gaps of the Alt cursor block.
constexpr std::array<bool, 256> ExtendedCodes() {
  std::array<bool, 256> valid{};
  valid[1] = valid[3] = true;
  for (int c = 14; c <= 166; ++c) valid[static_cast<std::size_t>(c)] = true;
  for (int c : {29, 42, 54, 56, 57, 58, 69, 70, 154, 156, 158}) {
    valid[static_cast<std::size_t>(c)] = false;
  }
  return valid;
}
constexpr std::array<bool, 256> kExtended = ExtendedCodes();

void CheckKeys(const std::vector<terminal::InputEvent>& events) {
  for (const terminal::InputEvent& event : events) {
    if (const auto* mouse = std::get_if<console::MouseEvent>(&event)) {
      if (mouse->x < 1 || mouse->y < 1) Fail("a mouse event off the screen");
      continue;
    }
    const auto* key = std::get_if<terminal::KeyPress>(&event);
    if (key == nullptr) continue;  // an answer
    if (key->code != 0) {
      if (key->scan != 0) Fail("an ordinary key with a scan code");
    } else if (!kExtended[key->scan]) {
      Fail("not a PC scan code");
    }
  }
}

}  // namespace

// The input is a sequence of arrivals: one byte of delay (0..255 ms), one byte of length
// (0..15, its low bits), then that many bytes. The first byte chooses UTF-8 or Latin-1 input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  terminal::KeyDecoder decoder((data[0] & 1) != 0);
  terminal::KeyDecoder bytewise((data[0] & 1) != 0);
  std::int64_t now = 1000;
  std::vector<terminal::InputEvent> keys;
  std::vector<terminal::InputEvent> bytewise_keys;
  std::size_t at = 1;
  while (at + 2 <= size) {
    now += data[at];
    const std::size_t length = data[at + 1] & 15;
    at += 2;
    const std::string_view bytes(reinterpret_cast<const char*>(data + at),
                                 std::min(length, size - at));
    at += bytes.size();
    // Draining before the new bytes lets a pending Escape time out between two arrivals.
    decoder.Drain(now, keys);
    decoder.Feed(bytes, now);
    decoder.Drain(now, keys);
    bytewise.Drain(now, bytewise_keys);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytewise.Feed(bytes.substr(i, 1), now);
    bytewise.Drain(now, bytewise_keys);
    if (bytewise_keys != keys) Fail("a read decodes otherwise than its bytes one by one");
    if (decoder.PendingBytes() > terminal::KeyDecoder::kMaxPendingBytes) Fail("pending unbounded");
    if (const auto deadline = decoder.Deadline()) {
      if (*deadline < now || *deadline > now + terminal::kEscapeTimeoutMs) {
        Fail("deadline outside the Escape timeout");
      }
    } else if (decoder.PendingBytes() != 0) {
      Fail("bytes pending without a deadline");
    }
  }
  decoder.Drain(now + terminal::kEscapeTimeoutMs, keys);
  if (decoder.PendingBytes() != 0 || decoder.Deadline()) Fail("still pending after the timeout");
  CheckKeys(keys);
  return 0;
}
