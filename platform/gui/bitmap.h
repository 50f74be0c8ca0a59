// Bitmap: an off-screen 32-bit image that a Dc can draw into and that reads
// back as bytes: rows top-down, each pixel blue, green, red, alpha. It also
// converts to and from the program's own pixel rows, which are bottom-up
// 32-bit BGRA (row 0 is the bottom of the picture).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class Bitmap {
 public:
  Bitmap();
  Bitmap(int width, int height);  // filled with transparent black
  Bitmap(const Bitmap&);
  Bitmap& operator=(const Bitmap&);
  Bitmap(Bitmap&&) noexcept;
  Bitmap& operator=(Bitmap&&) noexcept;
  ~Bitmap();

  // Replaces the contents by a width x height image of transparent black.
  // Non-positive sizes give an empty bitmap. Throws std::bad_alloc.
  void Create(int width, int height);
  void Reset();
  bool IsEmpty() const;
  int Width() const;
  int Height() const;
  Size GetSize() const { return {Width(), Height()}; }
  int Stride() const;  // bytes per row

  // Top-down rows of B, G, R, A bytes.
  uint8_t* Bits();
  const uint8_t* Bits() const;
  uint8_t* Row(int y);
  const uint8_t* Row(int y) const;

  // One pixel as 0xAARRGGBB; outside the image 0.
  uint32_t GetPixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t argb);
  // The colour of a pixel as a Colorref (alpha dropped).
  Colorref GetColor(int x, int y) const;
  void Fill(uint32_t argb);
  // Sets every alpha byte to 255.
  void MakeOpaque();

  // From/to the program's bottom-up 32-bit BGRA rows. `stride` is the byte
  // distance between rows (at least width * 4); returns false and changes
  // nothing when a size or the stride does not fit.
  bool FromBottomUpRows(const uint8_t* rows, int width, int height, int stride);
  bool ToBottomUpRows(uint8_t* rows, int stride) const;
  // Top-down 32-bit BGRA rows (a copy).
  bool FromTopDownRows(const uint8_t* rows, int width, int height, int stride);

  // PNG (and the other formats the toolkit reads) in and out.
  bool Load(const std::filesystem::path& file);
  bool SavePng(const std::filesystem::path& file) const;

  // A scaled copy (smooth or nearest neighbour).
  Bitmap Scaled(int width, int height, bool smooth = true) const;
  Bitmap Copy(const Rect& r) const;

  struct Impl;

 private:
  friend struct LayerAccess;  // the layer's own sources reach the toolkit object through it
  Impl* impl() const { return impl_.get(); }
  std::unique_ptr<Impl> impl_;
};

}  // namespace wyl
