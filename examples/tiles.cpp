// Draws a small image through the write slots, samples it far beyond its edges under each address
// mode that colours the outside, with both filters, and saves the tiles as one PNG.
//
// Only 128-bit vectors cross the boundary here, so this one file can call any build.
#include "host/host.hpp"

#include <cmath>
#include <iostream>
#include <png.h>
#include <stdexcept>
#include <vector>

using namespace uint16_rgba;

namespace {

constexpr int side = 12;  // of the image
constexpr int tile = 216; // shows the image and one more on every side
constexpr int gap = 8;

constexpr std::array address_modes{AddressMode::clamp, AddressMode::clamp_edge,
                                   AddressMode::clamp_repeat, AddressMode::clamp_mirrored_repeat};
constexpr std::array filters{FilterMode::nearest, FilterMode::linear};

constexpr int picture_width = gap + int(address_modes.size()) * (tile + gap);
constexpr int picture_height = gap + int(filters.size()) * (tile + gap);

// A colour ramp row by row, then a white F, which shows any mirroring, pixel by pixel.
void draw(const host::Tables& tables, const ImageDescriptor& image) {
  for (int y = 0; y < side; ++y) {
    Float4 row[side];
    for (int x = 0; x < side; ++x)
      row[x] = Float4{float(x) / side, float(y) / side, 0.9F - 0.6F * float(x) / side, 1} * 65535;
    tables.element->write_array_2d_fi(&image, 0, y, side, row);
  }
  const UInt4 white{65535, 65535, 65535, 65535};
  for (int i = 0; i < 8; ++i) tables.transposed->write_2d_ui(&image, white, Int4{3, 2 + i});
  for (int i = 0; i < 5; ++i) tables.transposed->write_2d_ui(&image, white, Int4{4 + i, 2});
  for (int i = 0; i < 3; ++i) tables.transposed->write_2d_ui(&image, white, Int4{4 + i, 5});
}

// Samples normalized coordinates from -1 to 2. Channels come back as 0 to 65535.
void sample_tile(const host::Tables& tables, const ImageDescriptor& image, Sampler sampler,
                 std::vector<png_byte>& picture, int left, int top) {
  const auto read = tables.transposed->read_2d_ff[sampler];
  for (int y = 0; y < tile; ++y)
    for (int x = 0; x < tile; ++x) {
      const Float4 colour = read(&image, (Float4{float(x), float(y)} + 0.5F) * 3 / tile - 1);
      const int place = (top + y) * picture_width + left + x;
      for (int c = 0; c < 3; ++c) picture[3 * place + c] = png_byte(std::lround(colour[c] / 257));
    }
}

void save(const std::vector<png_byte>& picture, const char* path) {
  png_image file{};
  file.version = PNG_IMAGE_VERSION;
  file.width = picture_width;
  file.height = picture_height;
  file.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&file, path, 0, picture.data(), 0, nullptr) == 0)
    throw std::runtime_error(std::string("cannot write ") + path + ": " + file.message);
}

} // namespace

int main(int argc, char** argv) try {
  if (argc != 3) throw std::runtime_error("usage: tiles MODULE.so PICTURE.png");
  const host::Module loaded(argv[1]);
  const host::Build build = host::best_build();
  const host::Tables tables = loaded.tables(build);

  std::uint16_t pixels[side][side][4];
  const ImageDescriptor image = host::describe(pixels, {side, side});
  draw(tables, image);

  std::vector<png_byte> picture(std::size_t{3} * picture_width * picture_height, 255);
  for (int row = 0; row < int(filters.size()); ++row)
    for (int column = 0; column < int(address_modes.size()); ++column)
      sample_tile(tables, image, {CoordinateMode::normalized, filters[row], address_modes[column]},
                  picture, gap + column * (tile + gap), gap + row * (tile + gap));
  save(picture, argv[2]);
  std::cout << "Wrote " << argv[2] << " with the " << host::name_of(build) << " build.\n";
  return 0;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
