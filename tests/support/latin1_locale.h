// The locale de_DE.ISO-8859-1 for a test: the system's where it has it, else compiled by
// localedef into a private directory that LOCPATH names.
#pragma once

#include <string>
#include <vector>

#include "support/drucker_fixture.h"

namespace testsupport {

class Latin1Locale {
 public:
  static constexpr const char* kName = "de_DE.ISO-8859-1";

  // Throws std::runtime_error where localedef cannot make it.
  Latin1Locale();
  Latin1Locale(const Latin1Locale&) = delete;
  Latin1Locale& operator=(const Latin1Locale&) = delete;

  // The variables that select the locale: LC_ALL, and LOCPATH where it was compiled here.
  std::vector<std::string> Environment() const;
  // The directory for LOCPATH; empty where the system has the locale.
  const std::string& LocPath() const { return locpath_; }

 private:
  TempDir dir_;
  std::string locpath_;
};

}  // namespace testsupport
