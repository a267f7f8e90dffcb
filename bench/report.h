// One row of the benchmark table: our figure beside ncurses' and the lower bound, with the
// target it is held to. Every bench program prints its rows; scripts/bench adds the header.
#pragma once

#include <optional>
#include <string>

namespace bench {

struct Row {
  std::string measure;  // what was measured, with its unit
  double ours = 0;
  std::optional<double> ncurses;
  std::optional<double> bound;
  std::string target;  // empty: reported only
  std::optional<bool> met;
};

// Prints the row as a Markdown table row:
// | measure | ours | ncurses | bound | ours/ncurses | ours/bound | target | met |
void Print(const Row& row);

}  // namespace bench
