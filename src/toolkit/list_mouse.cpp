// The list's mouse: a pointer's cell mapped to a box line, and the press, release and time of
// the clicks remembered between events.
#include "toolkit/list_mouse.h"

#include "console/keys.h"

namespace toolkit {

namespace {

using console::MouseAction;

bool InBox(const console::MouseEvent& event, const ListPlace& place) {
  return event.x >= place.x1 && event.x <= place.x2 && event.y >= place.y1 && event.y <= place.y2;
}

// The line that shows a name under the pointer, 0 for every other place.
int NamedLine(const console::MouseEvent& event, const ListPlace& place) {
  if (event.x < place.x1 + 2 || event.x > place.x2 - 2) return 0;
  const int line = event.y - place.y1 + 1;
  return line >= 1 && line <= place.named ? line : 0;
}

}  // namespace

ListMouseAction ListMouse::Interpret(const console::MouseEvent& event, const ListPlace& place) {
  switch (event.action) {
    case MouseAction::kLeftPress:
      pressed_ = NamedLine(event, place);
      return {};
    case MouseAction::kLeftRelease: {
      const int line = NamedLine(event, place);
      const bool click = line != 0 && line == pressed_;
      const bool twice = click && line == clicked_ && event.ms - clicked_ms_ <= kDoubleClickMs;
      pressed_ = 0;
      clicked_ = click ? line : 0;
      clicked_ms_ = event.ms;
      if (!click) return {};
      if (twice) return {static_cast<Byte>(line), console::key::kEnter};
      return {static_cast<Byte>(line), std::nullopt};
    }
    case MouseAction::kWheelUp:
    case MouseAction::kWheelDown:
      Forget();
      if (!InBox(event, place)) return {};
      return {0, event.action == MouseAction::kWheelUp ? console::key::kUp : console::key::kDown};
    case MouseAction::kMiddlePress:
    case MouseAction::kMiddleRelease:
    case MouseAction::kRightPress:
    case MouseAction::kRightRelease:
      Forget();
      return {};
  }
  return {};
}

void ListMouse::Forget() {
  pressed_ = 0;
  clicked_ = 0;
}

}  // namespace toolkit
