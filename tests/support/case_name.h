// Names for the rows of parameterised tests: the row's own `name`, in test names and listings.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testsupport {

// Names a parameterised case after the `name` field of its row.
struct CaseName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

// Shows a row by its name in test listings instead of as raw bytes. GoogleTest finds it by
// argument-dependent lookup: bring it in with a using-declaration in the rows' namespace.
template <class Row>
requires requires(const Row& row) {
  row.name;
}
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

}  // namespace testsupport
