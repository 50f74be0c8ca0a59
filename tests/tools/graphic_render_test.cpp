// The pixels and pointer rules of graphic objects: the recolouring of a
// picture by blend mode, tint and opacity into its three variants, the
// combo items and list placement, and the press, release and move answers
// of a layer.
#include <gtest/gtest.h>

#include <vector>

#include "tools/graphic_layout.h"
#include "tools/graphic_render.h"

using namespace wyl;

namespace {

// A 1 x 1 object picture of blue 40, green 100, red 200, alpha 128 on the
// base colour RGB(10, 20, 30).
void OnePixel(CGraphicObject& o) {
  o.m_nKind = CGraphicObject::kButton;
  o.m_Source.Create(1, 1);
  uint8_t* p = o.m_Source.GetData();
  p[0] = 40, p[1] = 100, p[2] = 200, p[3] = 128;
  o.m_dX = 0, o.m_dY = 0, o.m_dWidth = 1.0, o.m_dHeight = 1.0;
  o.m_crBase = RGB(10, 20, 30);
}

Colorref At(const CQuickBitmap& b) {
  const uint8_t* p = b.GetData();
  return RGB(p[2], p[1], p[0]);
}

struct BlendCase {
  int mode;
  int opacity;
  Colorref tint;
  Colorref expected;
};

TEST(GraphicRender, BlendModesTintsAndOpacityKeepTheWorkedNumbers) {
  const BlendCase cases[] = {
      {1, 255, 0xFFFFFF, RGB(210, 120, 70)},  // add
      {1, 0, 0xFFFFFF, RGB(10, 20, 30)},      // opacity 0: the base colour
      {1, 128, 0xFFFFFF, RGB(110, 70, 50)},   // faded by 128/255
      {2, 255, 0xFFFFFF, RGB(0, 0, 0)},       // subtract, clamped at 0
      {3, 255, 0xFFFFFF, RGB(105, 60, 35)},   // alpha over: a = 128/255
      {3, 0, 0xFFFFFF, RGB(10, 20, 30)},      // alpha over at opacity 0: the base everywhere
      {1, 255, RGB(255, 0, 0), RGB(123, 20, 30)},  // a red tint: 255 x lum (113/255) on red only
      {1, 255, 0xFEFFFF, RGB(123, 133, 142)},      // one step from white is a tint
      {7, 255, 0xFFFFFF, RGB(200, 100, 40)},       // another mode: as scaled
  };
  for (const BlendCase& c : cases) {
    CGraphicObject o;
    OnePixel(o);
    o.m_nBlendMode = c.mode;
    o.m_nOpacity = c.opacity;
    o.m_crTint = c.tint;
    PrepareGraphicObject(o, 1, 1);
    ASSERT_TRUE(o.m_Scaled.IsValid());
    EXPECT_EQ(At(o.m_Scaled), c.expected) << "mode " << c.mode << " opacity " << c.opacity << " tint " << c.tint;
    EXPECT_EQ(o.m_Scaled.GetData()[3], 128);  // the alpha byte is not changed
  }
}

TEST(GraphicRender, PressedAndDisabledVariantsAndStaleCaches) {
  CGraphicObject o;
  OnePixel(o);
  o.m_nBlendMode = 1;
  o.m_nPressedBlendMode = 1;
  o.m_crColor1 = RGB(100, 0, 0);
  o.m_bDisabled = true;
  PrepareGraphicObject(o, 1, 1);
  EXPECT_EQ(At(o.m_Scaled), RGB(210, 120, 70));
  // Disabled: a tenth of the grey (133) over nine tenths of the base.
  EXPECT_EQ(At(o.m_DisabledImage), RGB(22, 31, 40));
  // Pressed: the blended picture added to colour 1, alpha from the copy.
  EXPECT_EQ(At(o.m_PressedImage), RGB(255, 120, 70));
  EXPECT_EQ(o.m_PressedImage.GetData()[3], 128);
  // Colours changed later do not rebuild the caches of the same size.
  o.m_crBase = RGB(0, 0, 0);
  PrepareGraphicObject(o, 1, 1);
  EXPECT_EQ(At(o.m_Scaled), RGB(210, 120, 70));
  // A new size does (keep proportions: the width decides).
  o.m_Source.Create(4, 2);
  PrepareGraphicObject(o, 8, 8);
  EXPECT_EQ(o.m_Scaled.Width(), 8);
  // A passive object has no pressed picture; a button without a picture nothing.
  CGraphicObject passive;
  OnePixel(passive);
  passive.m_bPassive = true;
  PrepareGraphicObject(passive, 1, 1);
  EXPECT_FALSE(passive.m_PressedImage.IsValid());
  CGraphicObject empty;
  PrepareGraphicObject(empty, 100, 100);
  EXPECT_FALSE(empty.m_Scaled.IsValid());
}

TEST(GraphicRender, ComboItemsAndTheListPlacement) {
  using V = std::vector<std::string>;
  EXPECT_EQ(GraphicComboItems("Only", true), V{"Only"});
  EXPECT_EQ(GraphicComboItems("A\r\nB\r\n", true), (V{"A", "B"}));  // a trailing break adds nothing
  EXPECT_EQ(GraphicComboItems("A\r\nB\r\n", false), (V{"A", "B", ""}));
  EXPECT_EQ(GraphicComboItems("A\r\n  C  ", true), (V{"A", "C"}));
  CGraphicObject c;
  c.m_nKind = CGraphicObject::kCombo;
  c.m_sText = "One\r\nTwo\r\nThree";
  c.m_nValue = 7;
  EXPECT_EQ(GraphicComboFace(c), "Three");  // out of range: the last item
  c.m_nValue = 1;
  EXPECT_EQ(GraphicComboFace(c), "Two");
  c.m_dX = 0.1, c.m_dY = 0.5, c.m_dWidth = 0.2, c.m_dHeight = 0.05;
  PlaceGraphicList(c, 1000, 400, 0, 0);
  // w 200, h 20, pitch 36; left 200 x 1.1 + 100 = 320; top 200 + 10 - 54 = 156.
  EXPECT_EQ(c.m_nListLeft, 320);
  EXPECT_EQ(c.m_nListPitch, 36);
  EXPECT_EQ(c.m_nListTop, 156);
  EXPECT_EQ(GraphicListItemRect(c, 1, false), Rect(320, 192, 520, 212));
  EXPECT_EQ(GraphicListItemRect(c, 1, true), Rect(320, 192, 520, 228));
  EXPECT_TRUE(HitGraphicListItem(c, Point(330, 225)));  // within the pitch of item 1
  EXPECT_EQ(c.m_nValue, 1);
  EXPECT_FALSE(HitGraphicListItem(c, Point(10, 10)));
  // A list taller than the window: the bottom rule wins over the top margin.
  c.m_sText = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12";
  PlaceGraphicList(c, 1000, 400, 0, 0);
  EXPECT_EQ(c.m_nListTop, 400 - 36 * 12 - 10);
  EXPECT_LT(c.m_nListTop, 0);
}

struct LayerFixture : ::testing::Test {
  CGraphicLayer layer;
  CGraphicObject* button = nullptr;
  CGraphicObject* slider = nullptr;
  CGraphicObject* combo = nullptr;
  void SetUp() override {
    auto add = [&](int kind, int id, double x, double y, double w, double h) {
      CGraphicObject& o = layer.AddObject();
      o.m_nKind = kind, o.m_nId = id, o.m_dX = x, o.m_dY = y, o.m_dWidth = w, o.m_dHeight = h;
      return &o;
    };
    button = add(CGraphicObject::kButton, 5, 0.1, 0.1, 0.1, 0.1);
    slider = add(CGraphicObject::kSlider, 6, 0.1, 0.5, 0.5, 0.1);
    combo = add(CGraphicObject::kCombo, 7, 0.7, 0.1, 0.2, 0.1);
    combo->m_sText = "A\r\nB\r\nC";
  }
};

TEST_F(LayerFixture, PressReleaseAndMoveGiveTheDocumentedCommands) {
  const int cw = 1000, ch = 100;
  // Button: down -> 1 with the value 1, up -> 3 with the value 0.
  ASSERT_TRUE(GraphicLayerButtonDown(layer, Point(150, 15), cw, ch, false));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_CLICKED_ON);
  EXPECT_EQ(layer.m_nLastObjectId, 5);
  EXPECT_EQ(button->m_nValue, 1);
  ASSERT_TRUE(GraphicLayerButtonUp(layer));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_FINISHED);
  EXPECT_EQ(button->m_nValue, 0);
  // Releasing after pressing nothing: nothing; not see-through: a miss is nothing.
  EXPECT_FALSE(GraphicLayerButtonDown(layer, Point(990, 95), cw, ch, false));
  EXPECT_FALSE(GraphicLayerButtonUp(layer));
  // Slider: a press alone does not move it; moves past either end stay at 0 or 255.
  slider->m_nValue = 40;
  ASSERT_TRUE(GraphicLayerButtonDown(layer, Point(300, 55), cw, ch, false));
  EXPECT_EQ(slider->m_nValue, 40);
  ASSERT_TRUE(GraphicLayerMouseMove(layer, Point(350, 55), cw, ch));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_VALUE_CHANGING);
  EXPECT_EQ(slider->m_nValue, 127);  // (0.35 - 0.1) / 0.5 x 255
  EXPECT_TRUE(layer.m_bBubble);
  ASSERT_TRUE(GraphicLayerMouseMove(layer, Point(900, 55), cw, ch));
  EXPECT_EQ(slider->m_nValue, 255);
  EXPECT_FALSE(GraphicLayerMouseMove(layer, Point(990, 55), cw, ch));  // unchanged: no command 2
  ASSERT_TRUE(GraphicLayerButtonUp(layer));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_FINISHED);
  EXPECT_FALSE(layer.m_bBubble);
  // Combo: down 1 (list opens), up 2 (stays open), down on an item 3 with its index.
  ASSERT_TRUE(GraphicLayerButtonDown(layer, Point(750, 15), cw, ch, false));
  EXPECT_TRUE(layer.m_bListOpen);
  EXPECT_TRUE(layer.m_bOverlayDirty);
  ASSERT_TRUE(GraphicLayerButtonUp(layer));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_VALUE_CHANGING);
  PlaceGraphicList(*combo, cw, ch, 0, 0);
  const Rect item2 = GraphicListItemRect(*combo, 2, false);
  ASSERT_TRUE(GraphicLayerButtonDown(layer, Point(item2.left + 3, item2.top + 3), cw, ch, false));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_FINISHED);
  EXPECT_EQ(layer.m_nLastObjectId, 7);
  EXPECT_EQ(combo->m_nValue, 2);
  EXPECT_FALSE(layer.m_bListOpen);
  EXPECT_FALSE(GraphicLayerButtonUp(layer));
  // Open again and click beside the list: command 1 with object 0, closed.
  GraphicLayerButtonDown(layer, Point(750, 15), cw, ch, false);
  GraphicLayerButtonUp(layer);
  ASSERT_TRUE(GraphicLayerButtonDown(layer, Point(5, 95), cw, ch, false));
  EXPECT_EQ(layer.m_nLastCommand, COMMAND_CLICKED_ON);
  EXPECT_EQ(layer.m_nLastObjectId, 0);
  EXPECT_FALSE(layer.m_bListOpen);
}

TEST_F(LayerFixture, SeeThroughSharedAndDisabledObjects) {
  const int cw = 1000, ch = 100;
  layer.m_bSeeThrough = true;
  // An empty part of a see-through layer: command 1 with object 0.
  ASSERT_TRUE(GraphicLayerButtonDown(layer, Point(990, 95), cw, ch, false));
  EXPECT_EQ(layer.m_nLastObjectId, 0);
  EXPECT_FALSE(GraphicLayerButtonUp(layer));
  // A disabled object swallows the press without a command.
  button->m_bDisabled = true;
  EXPECT_FALSE(GraphicLayerButtonDown(layer, Point(150, 15), cw, ch, false));
  button->m_bDisabled = false;
  // Shared only: the unshared button does not answer, a shared one does.
  EXPECT_FALSE(GraphicLayerButtonDown(layer, Point(150, 15), cw, ch, true));
  button->m_bShared = true;
  EXPECT_TRUE(GraphicLayerButtonDown(layer, Point(150, 15), cw, ch, true));
  EXPECT_EQ(layer.m_nLastObjectId, 5);
  std::vector<uint8_t> px = {100, 100, 100, 0};
  DarkenGraphicSnapshot(px.data(), 1);
  EXPECT_EQ(px, (std::vector<uint8_t>{(100 * 80 + 350) >> 8, (100 * 80 + 175) >> 8, (100 * 80) >> 8, 0}));
}

// A page over the base layer: where the page is empty, the base layer's
// shared objects (drawn under it) take the press; the page's own objects
// and its empty-part answer come first everywhere else.
TEST_F(LayerFixture, APressOnASeeThroughPageReachesTheSharedObjectsUnderIt) {
  const int cw = 1000, ch = 100;
  CGraphicLayer page;
  CGraphicObject& own = page.AddObject();
  own.m_nKind = CGraphicObject::kButton, own.m_nId = 40, own.m_dX = 0.4, own.m_dY = 0.4, own.m_dWidth = 0.1,
  own.m_dHeight = 0.1;
  button->m_bShared = true;
  slider->m_bShared = false;
  const struct {
    bool seeThrough;
    Point pt;
    CGraphicLayer* layer;
    int id;
  } cases[] = {
      {true, Point(150, 15), &layer, 5},   // the shared button under an empty part
      {true, Point(450, 45), &page, 40},   // the page's own button
      {true, Point(300, 55), &page, 0},    // an unshared base object: the empty-part answer
      {true, Point(990, 95), &page, 0},    // nothing anywhere
      {false, Point(150, 15), &layer, 5},  // an opaque page: the shared button
      {false, Point(990, 95), nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seeThrough << " " << c.pt.x << "," << c.pt.y);
    page.m_bSeeThrough = c.seeThrough;
    CGraphicLayer* hit = GraphicPressTarget(page, layer, c.pt, cw, ch);
    ASSERT_EQ(hit, c.layer);
    if (hit) {
      EXPECT_EQ(hit->m_nLastCommand, COMMAND_CLICKED_ON);
      EXPECT_EQ(hit->m_nLastObjectId, c.id);
    }
    if (hit == &layer) {
      EXPECT_EQ(page.m_nLastCommand, NOP);
    }
    GraphicLayerButtonUp(page);
    GraphicLayerButtonUp(layer);
  }
  // On the base layer itself everything is its own.
  layer.m_bSeeThrough = true;
  EXPECT_EQ(GraphicPressTarget(layer, layer, Point(990, 95), cw, ch), &layer);
  EXPECT_EQ(layer.m_nLastObjectId, 0);
}

}  // namespace
