// Presenter micro-benchmark: bytes and time of the list's typical frames, ours beside ncurses
// and the changed-cell bound, each frame checked on libvterm for the right picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench_terminal.h"
#include "console/glyphs_cp437.h"
#include "frame_bound.h"
#include "google_bench.h"
#include "list_pages.h"
#include "ncurses_replay.h"
#include "report.h"
#include "screen_check.h"
#include "support/vterm_screen.h"
#include "terminal/output/frame_presenter.h"
#include "terminal/term_caps.h"

namespace bench {
namespace {

constexpr Word kEntries = 1000;

struct Case {
  std::string name;
  std::optional<console::Page> from;  // none: the terminal's state is unknown
  console::Page to;
  bool highlight = false;  // held to the bound as well
};

std::vector<Case> Cases() {
  const auto page = [](Word top, Byte cursor) { return ListPage({top, cursor}, kEntries); };
  return {
      {"first full frame", std::nullopt, page(0, 1)},
      {"highlight move", page(0, 1), page(0, 2), true},
      {"one-line scroll", page(0, 16), page(1, 16)},
      {"page change (16 lines)", page(0, 16), page(16, 16)},
  };
}

const terminal::LocaleCharset& Utf8() {
  static const terminal::LocaleCharset charset("UTF-8", console::Cp437Ascii);
  return charset;
}

// The frames alternate between `from` and `to` so that every frame has work to do; the full
// frame forgets the terminal each time instead.
void OursFrames(benchmark::State& state, const Case& c) {
  terminal::FramePresenter presenter(BenchCaps(), false, Utf8());
  std::string out;
  if (c.from) presenter.Frame(*c.from, out);
  bool forward = true;
  for (auto _ : state) {
    out.clear();
    if (!c.from) {
      presenter.Invalidate();
      presenter.Frame(c.to, out);
    } else {
      presenter.Frame(forward ? c.to : *c.from, out);
      forward = !forward;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

void NcursesFrames(benchmark::State& state, const Case& c) {
  NcursesReplay replay;
  if (c.from) replay.Frame(*c.from);
  bool forward = true;
  for (auto _ : state) {
    if (!c.from) {
      replay.Invalidate();
      benchmark::DoNotOptimize(replay.Frame(c.to));
    } else {
      benchmark::DoNotOptimize(replay.Frame(forward ? c.to : *c.from));
      forward = !forward;
    }
  }
}

// Keeps every run's time per iteration and hands the runs on to the usual console output.
struct Bytes {
  std::size_t ours = 0;
  std::size_t ncurses = 0;
  std::size_t bound = 0;
  std::string wrong;  // empty when both showed the right picture
};

Bytes Count(const Case& c) {
  Bytes b;
  testsupport::VtermScreen ours_screen, ncurses_screen;
  terminal::FramePresenter presenter(BenchCaps(), false, Utf8());
  NcursesReplay replay;
  std::string out;
  if (c.from) {
    presenter.Frame(*c.from, out);
    ours_screen.Feed(out);
    ncurses_screen.Feed(replay.Frame(*c.from));
    out.clear();
  }
  presenter.Frame(c.to, out);
  const std::string theirs = replay.Frame(c.to);
  ours_screen.Feed(out);
  ncurses_screen.Feed(theirs);
  b.ours = out.size();
  b.ncurses = theirs.size();
  CellDiffBound bound;
  if (c.from) bound.Full(*c.from);
  b.bound = c.from ? bound.Frame(*c.from, c.to) : bound.Full(c.to);
  if (std::string d = Difference(ours_screen, c.to, BenchCaps()); !d.empty())
    b.wrong = "ours: " + d;
  if (std::string d = Difference(ncurses_screen, c.to, BenchCaps()); !d.empty())
    b.wrong += " ncurses: " + d;
  return b;
}

int Main(int argc, char** argv) {
  const std::vector<Case> cases = Cases();
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(("ours/" + c.name).c_str(), OursFrames, c);
    benchmark::RegisterBenchmark(("ncurses/" + c.name).c_str(), NcursesFrames, c);
  }
  const auto times = RunBenchmarks(&argc, argv);

  int status = 0;
  for (const Case& c : cases) {
    const Bytes b = Count(c);
    if (!b.wrong.empty()) {
      std::fprintf(stderr, "presenter bench: %s: wrong picture: %s\n", c.name.c_str(),
                   b.wrong.c_str());
      status = 1;
    }
    bool met = b.wrong.empty() && b.ours < b.ncurses;
    std::string target = "< ncurses";
    if (c.highlight) {
      met = met && static_cast<double>(b.ours) <= 1.1 * static_cast<double>(b.bound);
      target += ", <= 1.1 x bound";
    }
    Print({"presenter: " + c.name + ", bytes", static_cast<double>(b.ours),
           static_cast<double>(b.ncurses), static_cast<double>(b.bound), target, met});
  }
  for (const Case& c : cases) {
    Print({"presenter: " + c.name + ", ns per frame", times.at("ours/" + c.name).real,
           times.at("ncurses/" + c.name).real, std::nullopt, "", std::nullopt});
  }
  return status;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  return bench::Main(argc, argv);
}
