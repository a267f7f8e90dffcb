// Checks a program's terminal output against a terminfo entry: the output split into control
// functions, each one that some capability of the entry sends (as `infocmp -1 -x` prints it,
// expanded with tparm over the parameters a screen program uses). Functions are compared with
// the parameters that matter: SGR code by code, modes, erase kind, cursor shape; a position
// or a count may be any, and left to its default. Where the entry has a mouse (kmous, or the XM
// extension), the mouse modes 1000 and 1006 are allowed too, each on and off.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The output's control functions in order: each C0 control, each escape sequence (CSI, the
// string sequences, ESC with intermediates), and with `utf8` false each byte 0x80-0x9F (C1);
// the text between them is left out.
std::vector<std::string> ControlFunctions(std::string_view output, bool utf8 = true);

// A control function in readable form: ESC as \E, other controls as \xNN.
std::string Readable(std::string_view function);

// `s` without its padding ($<5>, $<2/>): the program never sends it.
std::string WithoutPadding(std::string_view s);

// The control functions of `output` that set, clear or move by tab stops (HT, HTS, TBC, CBT,
// CHT), readable, in order: a program cannot know the user's stops, so it must use none.
std::vector<std::string> TabStopFunctions(std::string_view output, bool utf8 = true);

class TerminfoChecker {
 public:
  // The entry of `term` as `infocmp -1 -x term` prints it; throws std::runtime_error where
  // infocmp knows no such entry.
  static TerminfoChecker ForTerm(const std::string& term);
  // An entry given in infocmp's notation, "name=value" each (booleans and numbers left out).
  static TerminfoChecker FromCapabilities(const std::vector<std::string>& capabilities);

  // The control functions of `output` that no capability sends and that are not BS, CR, LF
  // or the queries for DA1 and DECRQM, readable, each once, in the order they first came.
  std::vector<std::string> Foreign(std::string_view output, bool utf8 = true) const;
  // True where some capability sends `function` (an SGR: each of its codes).
  bool Allows(const std::string& function) const;

 private:
  std::set<std::string> allowed_;    // the control functions other than SGR
  std::set<std::string> sgr_codes_;  // "0", "1", "33", "38;5;200", ...
};

}  // namespace testsupport
