// Makes a PNG of the running printer list from a real run: the program in a pseudo-terminal,
// its output in a terminal emulator, the emulator's cells drawn with a monospaced font.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/drucker_fixture.h"
#include "support/pty_runner.h"
#include "support/vterm_screen.h"

namespace {

using namespace std::chrono_literals;

// Eight bits per channel, in the order the canvas stores them.
struct Rgb {
  Byte r, g, b;
};

// The colours of the PC's text mode, by PC colour number.
constexpr std::array<Rgb, 16> kPalette{{{0x00, 0x00, 0x00},
                                        {0x00, 0x00, 0xAA},
                                        {0x00, 0xAA, 0x00},
                                        {0x00, 0xAA, 0xAA},
                                        {0xAA, 0x00, 0x00},
                                        {0xAA, 0x00, 0xAA},
                                        {0xAA, 0x55, 0x00},
                                        {0xAA, 0xAA, 0xAA},
                                        {0x55, 0x55, 0x55},
                                        {0x55, 0x55, 0xFF},
                                        {0x55, 0xFF, 0x55},
                                        {0x55, 0xFF, 0xFF},
                                        {0xFF, 0x55, 0x55},
                                        {0xFF, 0x55, 0xFF},
                                        {0xFF, 0xFF, 0x55},
                                        {0xFF, 0xFF, 0xFF}}};

// The emulator and the canvas both take their size from these two, so each cell read from the one
// has its place in the other.
constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPixelSize = 16;
// Applies to each wait separately, not to the whole run.
constexpr auto kTimeout = 10s;

// The file of the monospaced font fontconfig picks for "DejaVu Sans Mono".
std::string FontFile() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  // Fontconfig expects both substitutions on the pattern before it is matched.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    // The path belongs to the match, so it is copied before the match is destroyed.
    file = reinterpret_cast<const char*>(path);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (file.empty()) throw std::runtime_error("no monospaced font found (fonts-dejavu-core)");
  return file;
}

// A fixed grid of kRows by kCols character cells in one RGB buffer. The font's metrics set the
// cell size, DrawCell paints one cell at a time and WritePng saves the result. It owns raw
// FreeType handles, hence no copying.
class Canvas {
 public:
  explicit Canvas(const std::string& font_file) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("freetype");
    if (FT_New_Face(library_, font_file.c_str(), 0, &face_) != 0) {
      throw std::runtime_error("cannot load " + font_file);
    }
    FT_Set_Pixel_Sizes(face_, 0, kPixelSize);
    FT_Load_Char(face_, 'M', FT_LOAD_DEFAULT);
    // FreeType measures in 1/64 pixel, so the shift gives whole pixels: an advance of 640 is 10.
    // One glyph's advance serves for all, which relies on a monospaced font.
    cell_w_ = static_cast<int>(face_->glyph->advance.x >> 6);
    ascent_ = static_cast<int>(face_->size->metrics.ascender >> 6);
    // The descender is negative below the baseline, so subtracting it adds its depth: ascent 15
    // and descender -4 give a cell 19 high.
    cell_h_ = ascent_ - static_cast<int>(face_->size->metrics.descender >> 6);
    width_ = cell_w_ * kCols;
    height_ = cell_h_ * kRows;
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
  }
  ~Canvas() {
    // The face goes first, since closing the library also frees any face still open.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Row and column count from 0 and are not checked. The background is filled first, so a blank or
  // a glyph that fails to load still leaves a coloured cell.
  void DrawCell(int row, int col, char32_t ch, Rgb fg, Rgb bg) {
    const int x0 = col * cell_w_;
    const int y0 = row * cell_h_;
    for (int y = 0; y < cell_h_; ++y) {
      for (int x = 0; x < cell_w_; ++x) Blend(x0 + x, y0 + y, bg, bg, 255);
    }
    if (ch == U'\u2502') {
      // The vertical bar is drawn as a line so that the bars join from row to row, as on
      // the PC, whatever the font's glyph leaves free above and below.
      const int x = x0 + cell_w_ / 2;
      for (int y = 0; y < cell_h_; ++y) Blend(x, y0 + y, fg, bg, 255);
      return;
    }
    if (ch == U' ' || ch == 0) return;
    if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) return;
    const FT_GlyphSlot g = face_->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned by = 0; by < bm.rows; ++by) {
      for (unsigned bx = 0; bx < bm.width; ++bx) {
        const int x = x0 + g->bitmap_left + static_cast<int>(bx);
        // bitmap_top is the height of the glyph's top row above the baseline: with ascent 15 and
        // bitmap_top 12 the glyph starts 3 rows below the cell's top.
        const int y = y0 + ascent_ - g->bitmap_top + static_cast<int>(by);
        // Clipped to the cell, so an overhanging glyph neither marks its neighbours nor writes
        // outside the buffer.
        if (x < x0 || x >= x0 + cell_w_ || y < y0 || y >= y0 + cell_h_) continue;
        // Each bitmap byte is the glyph's coverage of that pixel, 0 to 255, used as alpha. Rows
        // are pitch bytes apart, which can be more than the width.
        Blend(x, y, fg, bg, bm.buffer[by * static_cast<unsigned>(bm.pitch) + bx]);
      }
    }
  }

  void WritePng(const std::string& path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    // The stride of 0 tells libpng that the rows follow one another without padding, as they do in
    // pixels_.
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr) == 0) {
      throw std::runtime_error("cannot write " + path + ": " + image.message);
    }
  }

 private:
  // Mixes fg over the bg passed in, not over the stored pixel. Alpha 255 gives pure fg and 0 pure
  // bg; fg 170 on bg 0 at alpha 128 gives 21760 / 255 = 85.
  void Blend(int x, int y, Rgb fg, Rgb bg, unsigned alpha) {
    const auto mix = [alpha](Byte f, Byte b) {
      return static_cast<Byte>((f * alpha + b * (255 - alpha)) / 255);
    };
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           3;
    pixels_[at] = mix(fg.r, bg.r);
    pixels_[at + 1] = mix(fg.g, bg.g);
    pixels_[at + 2] = mix(fg.b, bg.b);
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int cell_w_ = 0, cell_h_ = 0, ascent_ = 0, width_ = 0, height_ = 0;
  std::vector<Byte> pixels_;
};

// Judges the whole row by its cell in column 21, counted from 0. Attribute 0x2F is white (15) on
// green (2).
bool Highlighted(const testsupport::VtermScreen& vt, int row) {
  return testsupport::PcAttr(vt.At(row, 21)) == 0x2F;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: screenshot DAT2TDT DRUCKER.DAT OUTPUT.png\n");
    return 2;
  }
  try {
    // Declared before the runner, as is the emulator its callback feeds, so both outlive it:
    // locals are destroyed in reverse order.
    const testsupport::TempDir dir;
    std::filesystem::copy_file(argv[2], dir.path() / "drucker.dat");

    testsupport::VtermScreen vt(kRows, kCols);
    testsupport::PtyOptions options;
    // The program runs in the scratch directory, so its path must not be relative.
    options.argv = {std::filesystem::absolute(argv[1]).string()};
    options.cwd = dir.path().string();
    testsupport::PtyRunner run(options, [&vt](std::string_view bytes) { vt.Feed(bytes); });

    // The list is up once its first line is highlighted; three Downs then move the highlight
    // to the fourth line, so the picture shows a list in use.
    if (!run.WaitFor([&] { return Highlighted(vt, 4) && !vt.CursorVisible(); }, kTimeout)) {
      throw std::runtime_error("the list did not appear");
    }
    // ESC [ B is the terminal's Down key, sent three times.
    run.Send("\x1b[B\x1b[B\x1b[B");
    // Asks for both rows, so that the picture is not taken while the old highlight is still
    // showing.
    if (!run.WaitFor([&] { return Highlighted(vt, 7) && !Highlighted(vt, 4); }, kTimeout)) {
      throw std::runtime_error("the list did not follow the keys");
    }

    Canvas canvas(FontFile());
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const auto cell = vt.At(row, col);
        const Byte attr = testsupport::PcAttr(cell);
        // The low four bits pick the foreground and bits 4 to 6 the background, so 0x2F gives
        // entries 15 and 2. Bit 7 is left out, which keeps backgrounds to the first eight colours.
        canvas.DrawCell(row, col, cell.ch, kPalette[attr & 0x0F], kPalette[attr >> 4 & 0x07]);
      }
    }
    canvas.WritePng(argv[3]);

    // The picture is already written when Escape asks the program to end; if it does not end in
    // time, the tool still returns 1.
    run.Send("\x1b");
    if (!run.Wait(kTimeout)) throw std::runtime_error("the program did not end");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screenshot: %s\n", e.what());
    return 1;
  }
  return 0;
}
