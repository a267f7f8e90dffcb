// Records as the text reader gives them, turned into and out of drucker.dat's bytes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "converter/drucker.h"
#include "support/drucker_fixture.h"

namespace clitest {

// The records one after another, as drucker.dat holds them.
inline std::string Bytes(const std::vector<converter::Druckerdef>& entries) {
  std::string bytes(entries.size() * testsupport::kRecordSize, '\0');
  if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), bytes.size());
  return bytes;
}

// The whole records of `bytes`.
inline std::vector<converter::Druckerdef> Records(const std::string& bytes) {
  std::vector<converter::Druckerdef> entries(bytes.size() / testsupport::kRecordSize);
  if (!entries.empty()) {
    std::memcpy(entries.data(), bytes.data(), entries.size() * testsupport::kRecordSize);
  }
  return entries;
}

}  // namespace clitest
