// The graphic-object layout model: a stack of numbered layers, each holding
// graphic objects (window, text, button, slider, combo) placed by fractions
// of the host window's client area, and their archive records, which
// together are the layout file ("wyl4.dat" of the full-screen edit mode).
// The window that shows a layout and the drawing build on this model.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class Archive;

// One graphic object. Geometry is in fractions of the client area; while the
// program is in portrait orientation an object with portrait geometry uses
// that set instead.
class CGraphicObject {
 public:
  enum Kind : int32_t { kWindow = 0, kText = 1, kButton = 2, kSlider = 3, kCombo = 5 };

  int32_t m_nKind = kWindow;
  int32_t m_nId = -1;
  std::string m_sName = "unknown";
  std::string m_sText;  // a text object's text; a combo's items separated by "\r\n"
  int32_t m_nValue = 0;
  double m_dX = 0, m_dY = 0, m_dWidth = 0, m_dHeight = 0;
  bool m_bHasPortrait = false;
  double m_dPortraitX = 0, m_dPortraitY = 0, m_dPortraitWidth = 0, m_dPortraitHeight = 0;
  double m_dRefWidth = 0, m_dRefHeight = 0;
  int32_t m_nReserved = 0;
  double m_dRefScale = 1.0;
  bool m_bHidden = false, m_bPassive = false, m_bToggle = false, m_bReservedFlag = false;
  bool m_bKeepAspect = true, m_bFill = false, m_bFrame = false, m_bShared = false;
  int32_t m_nBlendMode = 1, m_nPressedBlendMode = 1;
  int32_t m_nFontSize = 32, m_nPortraitFontSize = 32;
  Colorref m_crBase = 0;
  Colorref m_crColor1 = RGB(119, 119, 157);
  Colorref m_crColor2 = RGB(95, 95, 98);
  Colorref m_crColor3 = RGB(95, 95, 98);
  int32_t m_nReserved2 = 0;
  int32_t m_nOpacity = 255;
  Colorref m_crTint = 0xFFFFFF, m_crPressedTint = 0xFFFFFF;
  CQuickBitmap m_Source;  // the object's picture (buttons); stored last
  // Not stored.
  bool m_bDisabled = false;
  int32_t m_nState = 0;  // 0 normal, 1 pressed
  // The drawing caches: the picture scaled to the object's size and
  // recoloured for the normal, pressed and disabled states.
  CQuickBitmap m_Scaled, m_PressedImage, m_DisabledImage;
  // The geometry of an open combo list in pixels, kept for hit tests.
  int m_nListLeft = 0, m_nListTop = 0, m_nListPitch = 0, m_nListWidth = 0, m_nListHeight = 0, m_nListCount = 0;

  // The orientation of the whole program: true while the layout window is
  // taller than wide.
  static bool s_bPortrait;

  double GetX() const;
  double GetY() const;
  double GetWidth() const;
  double GetHeight() const;
  int32_t GetFontSize() const;
  Rect GetRect(int32_t cw, int32_t ch, int32_t dx = 0, int32_t dy = 0) const;
  void SetWidth(double fraction);
  void SetHeight(double fraction);
  void MakePortraitCopy();
  void SetPressed(int pressed);

  // The object record. Loading raises ArchiveError on a short or malformed
  // record.
  void Serialize(Archive& ar);
};

class CGraphicLayer {
 public:
  std::vector<std::unique_ptr<CGraphicObject>> m_Objects;  // drawing order, last on top
  int32_t m_nNextObjectId = 0;
  int32_t m_nId = 0;
  std::string m_sName = "LAYER_0";
  int32_t m_nDesignWidth = 1920, m_nDesignHeight = 1080;
  Colorref m_crBackground = RGB(37, 37, 38);
  bool m_bSeeThrough = false;
  bool m_bPressing = false;
  // The pointer state of the window showing the layer (not stored).
  int32_t m_nLastObjectId = 0;
  int32_t m_nLastCommand = 0;
  int32_t m_nOpenComboId = 0;
  bool m_bListOpen = false;
  bool m_bBubble = false;
  // The darkened picture of the window under an open combo list, taken at
  // the first paint after the list opened.
  CQuickBitmap m_Overlay;
  bool m_bOverlayDirty = false;

  CGraphicObject* FindObject(int32_t id) const;
  int32_t GetObjectValue(int32_t id) const;
  void RemoveAllObjects() { m_Objects.clear(); }
  CGraphicObject& AddObject();
  void Serialize(Archive& ar);
};

class CGraphicLayout {
 public:
  CGraphicLayout();

  Colorref m_crBackground = RGB(37, 37, 38);
  int32_t m_nDesignWidth = 1920, m_nDesignHeight = 1080;
  std::vector<std::unique_ptr<CGraphicLayer>> m_Layers;  // file order; the first is the base layer
  int32_t m_nNextLayerId = 0;
  int32_t m_nCurrentLayer = 0;

  void AddDefaultLayer();
  // Reads a layout file. A file that cannot be opened or is not a whole
  // layout returns false and leaves the layout as it was.
  bool Load(const std::filesystem::path& path);
  bool Save(const std::filesystem::path& path, std::string* error = nullptr);
  CGraphicLayer& GetBaseLayer();
  CGraphicLayer* FindLayer(int32_t id) const;
  CGraphicLayer* SelectLayer(int32_t id);
  void SetCurrentLayer(int32_t id) { m_nCurrentLayer = id; }
  CGraphicLayer& AddLayer(int32_t id, const std::string& name);
  CGraphicObject* FindObject(int32_t id) const;
  std::string GetObjectName(int32_t id) const;
  int32_t GetObjectValue(int32_t id) const;
  void SetObjectText(int32_t id, const std::string& text);
  void SetObjectDisabled(int32_t id, bool disabled);
  void SetObjectFrame(int32_t id, bool frame);
  void SetObjectVisible(int32_t id, bool visible);
  void SetObjectValue(int32_t id, int32_t value);
  void RemoveAllLayers() { m_Layers.clear(); }
  void Serialize(Archive& ar);
};

}  // namespace wyl
