#pragma once
// Image files (PNG) as the program reads and writes them: decoding to one byte per texel (format
// 2: the luminance of each texel, alpha ignored) or to BGRA, and writing BGRA texels. Failures are
// results: false and nothing written.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

inline constexpr int32_t kImageFormatBgra = 1;
inline constexpr int32_t kImageFormatGrey = 2;

// The file's texels in row order: 1 byte each for kImageFormatGrey, 4 (B, G, R, A) for
// kImageFormatBgra. False for a file that is missing or no PNG, or another format code.
bool DecodeImageFile(const std::filesystem::path& file, int32_t format, std::vector<uint8_t>& texels, int32_t& width,
                     int32_t& height);
// One pixel of a Cairo ARGB32 image (premultiplied, in a native word) as straight B, G, R, A.
void UnpremultiplyPixel(uint32_t pixel, uint8_t bgra[4]);

// Writes width x height BGRA texels (row order) as a PNG; false when the sizes do not match the
// bytes or the file cannot be written.
bool WriteImageFile(const std::filesystem::path& file, int32_t width, int32_t height, const std::vector<uint8_t>& bgra);

// The PNG file as a Cairo image (the caller destroys it), read as DataFileKind::Image; null with
// problem ("<file>: ...") when it cannot be read or is no PNG.
cairo_surface_t* ReadPngSurface(const std::filesystem::path& file, std::string& problem);
// Writes the surface as a PNG to a regular file (made when missing): a pipe, a device or a folder
// is refused before anything blocks. False with problem ("cannot write <file> (<why>)") otherwise.
bool WritePngSurface(cairo_surface_t* surface, const std::filesystem::path& file, std::string& problem);
