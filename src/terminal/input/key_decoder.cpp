// Terminal input bytes to PC keys and answers over time: keys split across reads, the Escape
// timeout, and over-long sequences dropped with their tail.
#include "terminal/input/key_decoder.h"

#include <optional>
#include <string_view>
#include <variant>

#include "terminal/input/key_sequence.h"

namespace terminal {

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  // Reserved once, so that decoding never allocates per byte.
  pending_.reserve(kMaxPendingBytes + 1);
  ready_.reserve(256);
}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t now_ms) {
  if (bytes.empty()) return;
  last_byte_ms_ = now_ms;
  // The usual read: a few bytes of keys, nothing being skipped, no sequence growing too long.
  if (!tail_.Expected() && !skipping_ && pending_.size() + bytes.size() <= kMaxPendingBytes) {
    pending_.append(bytes);
    Resolve(false);
    return;
  }
  for (const char c : bytes) {
    const auto b = static_cast<Byte>(c);
    if (tail_.Expected() && SkipTail(b)) continue;
    if (skipping_) {
      if (IsParameter(b) || IsIntermediate(b)) continue;
      skipping_ = false;
      if (IsFinal(b)) continue;
    }
    pending_.push_back(c);
    // A key decodes the same whatever follows it, so the bytes are decoded once they are all
    // in, or before then where a sequence may have grown too long.
    if (pending_.size() > kMaxPendingBytes) {
      Resolve(false);
      if (pending_.size() > kMaxPendingBytes) {
        // Only parameters grow a sequence this long: drop it and the rest of it.
        pending_.clear();
        skipping_ = true;
      }
    }
  }
  Resolve(false);
}

void KeyDecoder::Drain(std::int64_t now_ms, std::vector<InputEvent>& out) {
  ResolveExpired(now_ms);
  out.insert(out.end(), ready_.begin(), ready_.end());
  ready_.clear();
}

std::optional<std::int64_t> KeyDecoder::Deadline() const {
  if (pending_.empty() && !skipping_) return std::nullopt;
  return last_byte_ms_ + kEscapeTimeoutMs;
}

void KeyDecoder::ResolveExpired(std::int64_t now_ms) {
  if (now_ms - last_byte_ms_ < kEscapeTimeoutMs) return;
  skipping_ = false;
  if (!pending_.empty()) Resolve(true);
}

void KeyDecoder::Resolve(bool timed_out) {
  std::size_t front = 0;
  while (front < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(front);
    const Step step = DecodeFront(rest, timed_out, utf8_);
    if (step.kind == Kind::kNeedMore) break;
    // A mouse report cut off by the pause: its rest, should it come late, is no key either.
    if (timed_out && step.kind == Kind::kSwallow && step.length == rest.size()) {
      tail_ = TailOfCutMouseReport(rest, utf8_);
    }
    if (step.kind == Kind::kEmit) ready_.emplace_back(KeyPress{step.code, step.scan});
    if (step.kind == Kind::kReport) Report(step.report, step.release_unnamed);
    front += step.length;
  }
  pending_.erase(0, front);
}

bool KeyDecoder::SkipTail(Byte b) {
  if (tail_.sgr) {
    if (IsParameter(b)) return true;
    tail_ = {};
    return b == 'M' || b == 'm';
  }
  if (b >= 0x20) {
    if (tail_.continuation) {
      tail_.continuation = false;
    } else if (utf8_ && b >= 0xC0) {
      tail_.continuation = true;
      --tail_.fields;
    } else {
      --tail_.fields;
    }
    return true;
  }
  tail_ = {};
  return false;
}

void KeyDecoder::Report(const InputEvent& report, bool release_unnamed) {
  const auto* mouse = std::get_if<console::MouseEvent>(&report);
  if (mouse == nullptr) {
    ready_.push_back(report);
    return;
  }
  console::MouseEvent event = *mouse;
  event.ms = last_byte_ms_;
  using console::MouseAction;
  switch (event.action) {
    case MouseAction::kLeftPress:
      pressed_ = MouseAction::kLeftRelease;
      break;
    case MouseAction::kMiddlePress:
      pressed_ = MouseAction::kMiddleRelease;
      break;
    case MouseAction::kRightPress:
      pressed_ = MouseAction::kRightRelease;
      break;
    default:
      if (release_unnamed) {
        // A release with no press before it is none the program can place.
        if (!pressed_) return;
        event.action = *pressed_;
      }
      pressed_.reset();
      break;
  }
  ready_.emplace_back(event);
}

}  // namespace terminal
