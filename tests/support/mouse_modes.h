// The mouse modes as a program's output to the terminal sets them, read from its bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace testsupport {

struct MouseModes {
  bool switched_on = false;  // both modes were set at some point
  // Each mode as the last setting of it left it.
  bool tracking = false;  // 1000: presses, releases and wheel steps reported
  bool sgr = false;       // 1006: in the SGR form
  bool LeftOn() const { return tracking || sgr; }
};

// Reads the private mode settings (CSI ? n ; ... h or l) in `output`.
inline MouseModes MouseModesIn(std::string_view output) {
  MouseModes modes;
  bool tracking_set = false;
  bool sgr_set = false;
  for (std::size_t at = output.find("\x1b[?"); at != std::string_view::npos;
       at = output.find("\x1b[?", at + 1)) {
    const std::size_t end = output.find_first_not_of("0123456789;", at + 3);
    if (end == std::string_view::npos) break;
    const char final_byte = output[end];
    if (final_byte != 'h' && final_byte != 'l') continue;
    const bool on = final_byte == 'h';
    std::string_view params = output.substr(at + 3, end - at - 3);
    while (!params.empty()) {
      const std::size_t cut = params.find(';');
      const std::string_view param = params.substr(0, cut);
      if (param == "1000") {
        modes.tracking = on;
        tracking_set = tracking_set || on;
      } else if (param == "1006") {
        modes.sgr = on;
        sgr_set = sgr_set || on;
      }
      params = cut == std::string_view::npos ? std::string_view() : params.substr(cut + 1);
    }
  }
  modes.switched_on = tracking_set && sgr_set;
  return modes;
}

}  // namespace testsupport
