#include "engine/algo/octree_quantize.h"

#include <algorithm>
#include <new>

namespace wyl::engine {

COctreeNode* COctreeNodePool::New() {
  COctreeNode* n = m_pFree;
  if (n) {
    m_pFree = n->parent;
  } else {
    if (m_blocks.empty() || m_nUsedInLast == m_nLastSize) {
      const size_t i = m_blocks.size();
      if (i >= 64) throw std::bad_alloc();
      m_nLastSize = size_t{1} << (i / 2 + 6);
      m_blocks.emplace_back(new COctreeNode[m_nLastSize]);
      m_nUsedInLast = 0;
    }
    n = &m_blocks.back()[m_nUsedInLast++];
  }
  *n = COctreeNode();
  return n;
}

void COctreeNodePool::Free(COctreeNode* n) {
  n->parent = m_pFree;  // the free list runs through the parent field
  m_pFree = n;
}

namespace {

struct Colour {
  uint8_t r, g, b;
};

class Octree {
 public:
  explicit Octree(const uint8_t* px, int width) : m_px(px), m_width(width) {}

  COctreeNode* Build(int x0, int y0, int x1, int y1) {
    if (x1 - x0 == 1 && y1 - y0 == 1) {
      const uint8_t* p = m_px + (static_cast<size_t>(y0) * m_width + x0) * 4;
      COctreeNode* n = m_pool.New();
      n->keyRG = static_cast<uint16_t>((p[2] << 8) | p[1]);
      n->keyB = p[0];
      n->pixels = 1;
      n->sumR = p[2];
      n->sumG = p[1];
      n->sumB = p[0];
      n->leafCount = 1;
      return n;
    }
    COctreeNode *a, *b;
    if (x1 - x0 > y1 - y0) {
      const int xm = x0 + (x1 - x0) / 2;
      a = Build(x0, y0, xm, y1);
      b = Build(xm, y0, x1, y1);
    } else {
      const int ym = y0 + (y1 - y0) / 2;
      a = Build(x0, y0, x1, ym);
      b = Build(x0, ym, x1, y1);
    }
    COctreeNode* root = nullptr;
    Merge(a, b, nullptr, &root);
    return root;
  }

  // Prunes leaves of weight <= t; excess counts leaves above the wanted number.
  void Prune(COctreeNode** slot, uint64_t t, int64_t& excess) {
    COctreeNode* n = *slot;
    if (n->nChildren == 0) {
      if (n->weight == 0) n->weight = LeafWeight(n);
      if (n->weight <= t && n->parent) {
        *slot = nullptr;
        m_pool.Free(n);
        --excess;
      }
      return;
    }
    if (n->weight != 0 && n->weight > t) return;
    for (auto& c : n->child)
      if (c) Prune(&c, t, excess);
    unsigned count = 0;
    int leaves = 0;
    uint64_t minWeight = ~uint64_t{0};
    COctreeNode* only = nullptr;
    for (auto* c : n->child)
      if (c) {
        ++count;
        leaves += c->leafCount;
        minWeight = std::min(minWeight, c->weight);
        only = c;
      }
    if (count == 0) {
      MakeLeaf(n);
      ++excess;
    } else if (count == 1 && only->nChildren > 0) {
      only->parent = n->parent;
      only->slot = slot;
      *slot = only;
      m_pool.Free(n);
    } else if (count == 1) {
      for (auto& c : n->child) c = nullptr;
      m_pool.Free(only);
      MakeLeaf(n);
    } else {
      n->nChildren = count;
      n->leafCount = leaves;
      n->weight = minWeight;
    }
  }

  void Palette(const COctreeNode* n, std::vector<Colour>& out) const {
    if (n->nChildren == 0) {
      const uint64_t c = n->pixels ? n->pixels : 1;
      out.push_back({static_cast<uint8_t>(n->sumR / c), static_cast<uint8_t>(n->sumG / c),
                     static_cast<uint8_t>(n->sumB / c)});
      return;
    }
    for (const auto* c : n->child)
      if (c) Palette(c, out);
  }

 private:
  static int KeyR(const COctreeNode* n) { return n->keyRG >> 8; }
  static int KeyG(const COctreeNode* n) { return n->keyRG & 0xFF; }
  static int KeyB(const COctreeNode* n) { return n->keyB; }
  // The node's key shifted up to level L (L >= its level).
  static uint32_t KeyAt(const COctreeNode* n, int L) {
    const int s = L - n->level;
    return (static_cast<uint32_t>(KeyR(n) >> s) << 16) | (static_cast<uint32_t>(KeyG(n) >> s) << 8) |
           static_cast<uint32_t>(KeyB(n) >> s);
  }
  // The child slot of n inside a node of level L.
  static int SlotIn(const COctreeNode* n, int L) {
    const int p = L - n->level - 1;
    return (((KeyR(n) >> p) & 1) << 2) | (((KeyG(n) >> p) & 1) << 1) | ((KeyB(n) >> p) & 1);
  }
  static void Place(COctreeNode* n, COctreeNode* parent, COctreeNode** slot) {
    *slot = n;
    n->parent = parent;
    n->slot = slot;
  }
  static uint64_t LeafWeight(const COctreeNode* n) {
    return n->parent ? n->pixels << (2 * n->parent->level) : 0;
  }
  static void MakeLeaf(COctreeNode* n) {
    n->nChildren = 0;
    n->leafCount = 1;
    n->weight = LeafWeight(n);
  }
  static void AddCounts(COctreeNode* to, const COctreeNode* from) {
    to->pixels += from->pixels;
    to->sumR += from->sumR;
    to->sumG += from->sumG;
    to->sumB += from->sumB;
  }

  // Merges two trees into *slot (whose parent is parent); returns the leaf
  // count of the result.
  int Merge(COctreeNode* a, COctreeNode* b, COctreeNode* parent, COctreeNode** slot) {
    if (!a && !b) return 0;
    if (!*slot && parent) ++parent->nChildren;
    if (!a || !b) {
      COctreeNode* n = a ? a : b;
      Place(n, parent, slot);
      return n->leafCount;
    }
    if (a->level < b->level) std::swap(a, b);
    if (a->level > b->level && KeyAt(b, a->level) == KeyAt(a, a->level)) {
      Place(a, parent, slot);
      AddCounts(a, b);
      a->weight = 0;
      const int s = SlotIn(b, a->level);
      const int before = a->child[s] ? a->child[s]->leafCount : 0;
      const int after = Merge(a->child[s], b, a, &a->child[s]);
      a->leafCount += after - before;
      return a->leafCount;
    }
    COctreeNode* n = m_pool.New();
    AddCounts(n, a);
    AddCounts(n, b);
    if (a->level == b->level && a->keyRG == b->keyRG && a->keyB == b->keyB) {
      n->level = a->level;
      n->keyRG = a->keyRG;
      n->keyB = a->keyB;
      Place(n, parent, slot);
      if (a->nChildren == 0 && b->nChildren == 0) {
        n->leafCount = 1;
      } else {
        int leaves = 0;
        for (int s = 0; s < 8; ++s)
          if (a->child[s] || b->child[s]) leaves += Merge(a->child[s], b->child[s], n, &n->child[s]);
        n->leafCount = leaves;
      }
      m_pool.Free(a);
      m_pool.Free(b);
      return n->leafCount;
    }
    int L = a->level;
    while (KeyAt(a, L) != KeyAt(b, L)) ++L;
    const uint32_t k = KeyAt(a, L);
    n->level = L;
    n->keyRG = static_cast<uint16_t>(((k >> 16) << 8) | ((k >> 8) & 0xFF));
    n->keyB = static_cast<uint8_t>(k & 0xFF);
    Place(n, parent, slot);
    Place(a, n, &n->child[SlotIn(a, L)]);
    Place(b, n, &n->child[SlotIn(b, L)]);
    n->nChildren = 2;
    n->leafCount = a->leafCount + b->leafCount;
    return n->leafCount;
  }

  const uint8_t* m_px;
  int m_width;
  COctreeNodePool m_pool;
};

}  // namespace

void OctreeQuantize(uint8_t* pixels, int width, int height, int colours) {
  if (!pixels || width <= 0 || height <= 0 || colours < 1) return;
  Octree tree(pixels, width);
  COctreeNode* root = tree.Build(0, 0, width, height);
  int64_t excess = static_cast<int64_t>(root->leafCount) - colours;
  // The first round (threshold 0) only computes the weights; every later
  // round frees at least the lightest leaf. A round always completes, so the
  // result can hold fewer leaves than wanted.
  for (int round = 0; excess > 0; ++round) {
    const int64_t before = excess;
    const uint64_t t = root->nChildren ? root->weight : 0;
    tree.Prune(&root, t, excess);
    if (root->nChildren == 0 || (round > 0 && excess == before)) break;
  }
  std::vector<Colour> palette;
  palette.reserve(static_cast<size_t>(colours));
  tree.Palette(root, palette);
  std::stable_sort(palette.begin(), palette.end(), [](const Colour& a, const Colour& b) {
    return a.r + a.g + a.b < b.r + b.g + b.b;
  });
  // Nearest palette colour by squared RGB distance, the earlier on ties.
  // A small cache of colours already mapped spares the search on flat areas.
  struct CacheEntry {
    uint32_t rgb = 0xFFFFFFFF;
    int index = 0;
  };
  std::vector<CacheEntry> cache(1 << 15);
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = pixels + i * 4;
    const uint32_t rgb = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    CacheEntry& e = cache[((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3)];
    if (e.rgb != rgb) {
      int best = 0;
      int bestD = 1 << 30;
      for (size_t k = 0; k < palette.size(); ++k) {
        const int dr = palette[k].r - p[2], dg = palette[k].g - p[1], db = palette[k].b - p[0];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
          bestD = d;
          best = static_cast<int>(k);
        }
      }
      e.rgb = rgb;
      e.index = best;
    }
    const Colour& c = palette[e.index];
    p[2] = c.r;
    p[1] = c.g;
    p[0] = c.b;
  }
}

}  // namespace wyl::engine
