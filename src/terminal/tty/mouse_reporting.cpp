// The mouse modes as the terminal has them now, sent only on a change.
#include "terminal/tty/mouse_reporting.h"

#include "terminal/output/sequences.h"

namespace terminal {

void MouseReporting::Want(bool wanted, std::string& out) {
  const bool on = wanted && allowed_;
  if (on == on_) return;
  out += on ? seq::kMouseOn : seq::kMouseOff;
  on_ = on;
}

void MouseReporting::AppendOff(std::string& out) const {
  if (on_) out += seq::kMouseOff;
}

void MouseReporting::TurnOff(std::string& out) {
  AppendOff(out);
  on_ = false;
}

}  // namespace terminal
