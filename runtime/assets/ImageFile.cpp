/*
 * Moves PNG pictures between files and pixel buffers through Cairo. Reading loads the whole file
 * under the image size cap and lets Cairo decode it from memory; writing opens the file first and
 * streams Cairo's output to its descriptor. DecodeImageFile and WriteImageFile sit on top of these
 * two and convert between Cairo's premultiplied 32-bit words and straight BGRA or grey bytes. The
 * caller of ReadPngSurface owns the surface, and the functions here destroy the ones they obtain
 * on their failure paths too.
 */
#include "runtime/assets/ImageFile.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "runtime/assets/DataFileRead.h"
#include "runtime/platform/RegularFile.h"

namespace {

struct PngBytes {
  const std::string* bytes;
  std::size_t at = 0;
};

// Cairo asks for exact lengths, so a request beyond the remaining bytes is an error, not a short
// read. `at` never passes the size, which keeps the unsigned subtraction from wrapping.
cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<PngBytes*>(closure);
  if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source->bytes->data() + source->at, length);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

struct PngTarget {
  int fd;
  int errorNumber = 0;
};

cairo_status_t WritePngBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* target = static_cast<PngTarget*>(closure);
  return WriteAll(target->fd, data, length, target->errorNumber) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

cairo_surface_t* ReadPngSurface(const std::filesystem::path& file, std::string& problem) {
  std::string bytes;
  if (!ReadDataFile(file, DataFileKind::Image, bytes, problem)) return nullptr;
  PngBytes source{&bytes};
  // Cairo reports failure through the status of the surface it returns, not through null, and an
  // error surface is still passed to destroy. `source` and `bytes` need to live only during this
  // call.
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(&ReadPngBytes, &source);
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) return image;
  problem = file.string() + ": not a PNG picture (" + cairo_status_to_string(cairo_surface_status(image)) + ")";
  cairo_surface_destroy(image);
  return nullptr;
}

bool WritePngSurface(cairo_surface_t* surface, const std::filesystem::path& file, std::string& problem) {
  FileDescriptor fd;
  const RegularFileResult opened = OpenRegularFileForWriting(file, fd);
  if (!opened) {
    problem = "cannot write " + file.string() + " (" + opened.Describe() + ")";
    return false;
  }
  PngTarget target{fd.Get()};
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, &WritePngBytes, &target);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  problem = "cannot write " + file.string() + " (" + cairo_status_to_string(status) + ")";
  return false;
}

// Divides each colour by alpha with rounding: alpha 128 and stored 64 give (64 * 255 + 64) / 128 =
// 128. Alpha 0 holds no colour to recover and gives 0; a stored colour above its alpha is held at
// 255.
void UnpremultiplyPixel(uint32_t pixel, uint8_t bgra[4]) {
  const uint32_t a = pixel >> 24;
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = (pixel >> (8 * c)) & 0xFF;
    bgra[c] = static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (v * 255 + a / 2) / a));
  }
  bgra[3] = static_cast<uint8_t>(a);
}

// The outputs are touched only after the picture has been read, so a false result leaves the
// caller's texels and sizes as they were.
bool DecodeImageFile(const std::filesystem::path& file, int32_t format, std::vector<uint8_t>& texels, int32_t& width,
                     int32_t& height) {
  if (format != kImageFormatGrey && format != kImageFormatBgra) return false;
  std::string problem;
  cairo_surface_t* image = ReadPngSurface(file, problem);
  if (!image) return false;
  // Cairo requires a flush before the pixel memory is accessed directly.
  cairo_surface_flush(image);
  width = cairo_image_surface_get_width(image);
  height = cairo_image_surface_get_height(image);
  // Rows are found by stride, since Cairo may pad them beyond width * 4 bytes.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const cairo_format_t pixelFormat = cairo_image_surface_get_format(image);
  texels.clear();
  texels.reserve(static_cast<size_t>(width) * height * (format == kImageFormatGrey ? 1 : 4));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // Cairo keeps premultiplied colour (an opaque format has no alpha byte); the file's colour
      // is recovered.
      const uint32_t pixel = pixelFormat == CAIRO_FORMAT_ARGB32 ? row[x] : (row[x] | 0xFF000000u);
      // With alpha forced to 255 the conversion leaves colours unchanged: (v * 255 + 127) / 255 is
      // v.
      uint8_t t[4];
      UnpremultiplyPixel(pixel, t);
      // The weights add up to 1000 and the 500 rounds. t is in B, G, R order, so pure red gives
      // (299 * 255 + 500) / 1000 = 76 and white stays 255.
      if (format == kImageFormatGrey) {
        texels.push_back(static_cast<uint8_t>((299 * t[2] + 587 * t[1] + 114 * t[0] + 500) / 1000));
      } else {
        texels.insert(texels.end(), {t[0], t[1], t[2], t[3]});
      }
    }
  }
  cairo_surface_destroy(image);
  return true;
}

bool WriteImageFile(const std::filesystem::path& file, int32_t width, int32_t height, const std::vector<uint8_t>& bgra) {
  // The exact size match is what keeps the texel indexing below inside bgra; widening to size_t
  // first avoids 32-bit overflow in the product.
  if (width <= 0 || height <= 0 || bgra.size() != static_cast<size_t>(width) * height * 4) return false;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return false;
  }
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint8_t* t = &bgra[(static_cast<size_t>(y) * width + x) * 4];
      const uint32_t a = t[3];
      // Rounded c * a / 255: colour 128 at alpha 128 is stored as 64, which UnpremultiplyPixel
      // turns back into 128. The result never exceeds alpha, as Cairo's format requires.
      auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premultiply(t[2]) << 16) | (premultiply(t[1]) << 8) | premultiply(t[0]);
    }
  }
  // Tells Cairo that the pixels were changed behind its back; this has to come before the surface
  // is written.
  cairo_surface_mark_dirty(image);
  // The reason for a failed write is dropped here; callers that need it use WritePngSurface.
  std::string problem;
  const bool written = WritePngSurface(image, file, problem);
  cairo_surface_destroy(image);
  return written;
}
