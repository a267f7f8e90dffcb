// Table rows with figures rounded for reading: counts whole, ratios to two places.
#include "report.h"

#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// Whole values and magnitudes from 100 up print without decimals, the rest with two: 12 gives
// "12", 12.5 gives "12.50", 123.4 gives "123".
std::string Figure(double v) {
  char text[32];
  if (std::fabs(v) >= 100 || v == std::floor(v)) {
    std::snprintf(text, sizeof text, "%.0f", v);
  } else {
    std::snprintf(text, sizeof text, "%.2f", v);
  }
  return text;
}

std::string Optional(const std::optional<double>& v) {
  return v ? Figure(*v) : "-";
}

// Divides the unrounded figures, not the printed ones; a missing or zero divisor gives "-" instead
// of a division by zero.
std::string Ratio(double a, const std::optional<double>& b) {
  if (!b || *b == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", a / *b);
  return text;
}

}  // namespace

void Print(const Row& row) {
  const char* met = !row.met ? "" : *row.met ? "yes" : "NO";
  std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", row.measure.c_str(),
              Figure(row.ours).c_str(), Optional(row.ncurses).c_str(), Optional(row.bound).c_str(),
              Ratio(row.ours, row.ncurses).c_str(), Ratio(row.ours, row.bound).c_str(),
              row.target.c_str(), met);
  // A piped stdout is block-buffered; the flush lets each row out at once, even if a later
  // measurement aborts.
  std::fflush(stdout);
}

}  // namespace bench
