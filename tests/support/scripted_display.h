// A display that plays the user from a script: each wait returns the next input, and the page
// it was handed is kept, so a test sees what a terminal would have shown at that moment.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "console/display.h"
#include "console/page.h"

namespace testsupport {

class ScriptedDisplay : public console::Display {
 public:
  // What the display saw; it outlives the display, which the console owns.
  struct Log {
    std::vector<console::Page> waited_on;  // the page of every wait, in order
    std::vector<console::Page> presented;
  };

  ScriptedDisplay(std::vector<console::Input> script, std::shared_ptr<Log> log)
      : script_(std::move(script)), log_(std::move(log)) {}

  void Present(const console::Page& page) override { log_->presented.push_back(page); }
  console::Input ReadInput() override { return {}; }
  console::Input WaitForInput(const console::Page& page) override {
    log_->waited_on.push_back(page);
    if (next_ == script_.size()) {
      // The program waits for more than the script holds: nothing could ever come.
      std::fputs("ScriptedDisplay: waited past the end of the script\n", stderr);
      std::abort();
    }
    return script_[next_++];
  }
  void Delay(const console::Page&, Word) override {}
  bool StdoutIsConsole() const override { return true; }
  bool Monochrome() const override { return false; }
  void Restore(console::CursorAfter) override {}

 private:
  std::vector<console::Input> script_;
  std::shared_ptr<Log> log_;
  std::size_t next_ = 0;
};

}  // namespace testsupport
