// Mouse reporting on the terminal: on while the page reads the mouse, where it may be on at
// all, and off wherever the terminal is put back.
#pragma once

#include <string>

namespace terminal {

class MouseReporting {
 public:
  // allowed: the terminal's entry has a mouse and the user has not turned it off; otherwise
  // the mouse modes are never sent.
  explicit MouseReporting(bool allowed) : allowed_(allowed) {}

  // Appends what switches reporting on or off as `wanted` says; nothing where it already is.
  void Want(bool wanted, std::string& out);
  // Appends what switches it off where it is on, without counting it as off: for bytes that
  // are written later, or perhaps never.
  void AppendOff(std::string& out) const;
  // Appends what switches it off where it is on; from then on it counts as off, so that the
  // next Want(true) switches it on again.
  void TurnOff(std::string& out);
  // Someone else had the terminal and may have reset its modes: it counts as off.
  void Forget() { on_ = false; }

 private:
  bool allowed_;
  bool on_ = false;
};

}  // namespace terminal
