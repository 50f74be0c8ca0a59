#pragma once
// Faces in a picture, found by a boosted cascade of multi-block local binary
// patterns: a classifier trained on small windows of frontal faces, read
// from its XML file. A portrait's face is then finished with a gentler hand
// than a cup's rim or an engine: the accents a painter adds to an object
// read as cracks and grime across skin.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

struct FaceBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// The cascade: stages of decision stumps on 3 x 3 block patterns inside a
// window of the size it was trained on. An empty cascade finds nothing.
class FaceCascade {
 public:
  // Reads the cascade from its XML text. A text that is not such a cascade,
  // or whose numbers do not fit together, leaves the cascade empty and says
  // why in `error`.
  bool Load(std::string_view xml, std::string* error);
  bool LoadFile(const std::filesystem::path& file, std::string* error);
  bool Empty() const { return m_stages.empty(); }

  // The faces in a grey picture (one byte a pixel, `stride` bytes a row), in
  // its own pixels. Faces smaller than about a twentieth of the picture's
  // long side are not looked for.
  std::vector<FaceBox> Find(const uint8_t* grey, int32_t width, int32_t height, uint32_t stride) const;

 private:
  // Whether the window of the cascade's size at (x, y) of an integral image
  // (`rowWords` words a row, a zero first row and column) passes every stage.
  bool Passes(const int32_t* integral, int32_t rowWords, int32_t x, int32_t y) const;

  struct Block {
    int32_t x = 0, y = 0, w = 0, h = 0;  // one of the nine blocks' size, the first one's corner
  };
  struct Stump {
    int32_t feature = 0;
    uint32_t subset[8] = {};  // the patterns that take the first leaf
    float leaf[2] = {};
  };
  struct Stage {
    float threshold = 0;
    size_t first = 0, count = 0;
  };
  int32_t m_width = 0, m_height = 0;
  std::vector<Block> m_features;
  std::vector<Stump> m_stumps;
  std::vector<Stage> m_stages;
};

// How far each place of a picture (width x height) lies within one of the
// faces, 0..1: an oval over each box, reaching a little above and below it
// (the forehead and the chin), soft toward its rim.
std::vector<float> FaceWeights(const std::vector<FaceBox>& faces, int32_t width, int32_t height);

// The weights of the faces in a colour picture, found in its grey as the eye
// sees it: red, green and blue are a pixel's first three bytes, of
// `pixelBytes` (3 or 4), and a row takes `rowBytes`. Empty when the cascade
// finds no face.
std::vector<float> FaceWeightsInColour(const FaceCascade& cascade, const uint8_t* pixels, int32_t width,
                                       int32_t height, size_t pixelBytes, size_t rowBytes);

// An effect laid over a whole picture spares its faces: each place takes
// back `percent` of its colour from `before` (the picture as it was, of the
// same size and layout as `after`), as far as it lies inside a face
// (`faces`, the weights at the picture's size). A posterising effect cuts a
// face's soft modelling into blotches, where on a wall or a sky the same
// flat shapes read as the style.
void SpareFaces(const uint8_t* before, uint8_t* after, const float* faces, int32_t width, int32_t height,
                size_t pixelBytes, size_t rowBytes, int32_t percent);

}  // namespace wyl
