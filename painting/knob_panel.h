// The parameter registry: an ordered list of named painting parameters with
// running ids, typed getters and setters, modulators, randomizers, bypass
// switches, monitor thumbnails and a random generator of its own. The same
// class is the document's parameter catalogue and its knob panel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/rand_mt.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class Archive;
class CISImageEx;
struct KnobRangeProps;
struct KnobTextProps;

// Element type codes shared by the catalogue, the knob panel, its drawing
// and its files.
enum class KnobType : int32_t {
  Slider = 0,
  Knob = 1,
  Switch = 2,
  Label = 3,
  Text = 4,
  Level = 5,
  Selector = 6,
  SliderLog = 7,
  Effect = 8,
  Palette = 9,
  Monitor = 10,
  MainMonitor = 11,
  Color = 12,
  Mod = 13,
  Rnd = 14,
  Bypass = 15,
  GlobMod = 16,
  Divider = 100,
};

// An effect slot of a style: word 0 the main value 0..255 (-1 when unset),
// words 1 to 9 the effect's nine parameter values.
struct VEVevEffectSlot {
  int32_t words[10] = {};
  friend bool operator==(const VEVevEffectSlot&, const VEVevEffectSlot&) = default;
};

// A monitor thumbnail: top-down RGB, 3 bytes a pixel, no row gaps.
struct KnobMonitorImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool HasPixels() const { return width > 0 && height > 0 && !rgb.empty(); }
  void Free() { width = height = 0; rgb.clear(); }
};

// One registry entry or knob panel element, owned by its registry.
class CKnobItem {
 public:
  CKnobItem();

  double GetPosition();                 // value as a fraction of the range (clamps first)
  double SetPosition(double pos);       // sets the value from a fraction, returns it
  Rect GetRect(int x0, int y0, float scale) const;
  int GetDefaultWidth(int unit) const;
  int GetDefaultHeight(int unit) const;
  KnobType Type() const { return static_cast<KnobType>(m_nType); }

  void Serialize(Archive& ar);          // one element record of a panel file

  int32_t m_nX = 0, m_nY = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;
  float m_fMin = 0.0f, m_fMax = 255.0f;
  float m_fValue = 128.0f;
  int32_t m_nType = 0;
  int32_t m_nIntegral = 0;
  std::string m_sLongLabel;
  std::string m_sKey;
  std::string m_sShortLabel;
  std::string m_sChoice;
  std::string m_sFilter;
  std::string m_sLink;
  Colorref m_crBack;
  Colorref m_crFore;
  Colorref m_crText;
  VEVevEffectSlot m_slot;
  int32_t m_bBypassed = 0;
  int32_t m_nId = 0;
  Rect m_rcActive;
  KnobMonitorImage m_imgMonitor;
};

// Option n of a selector's "|"-separated short label.
std::string SelectorOption(const std::string& label, int n);

// The colour conversions used by modulators on colour targets. Hue is in
// degrees, -1 for greys; saturation and value 0..1.
void RGBToHSV(int r, int g, int b, double& hue, double& sat, double& val);
void HSVToRGB(double hue, double sat, double val, int& r, int& g, int& b);

// What the effect chooser is opened with and hands back.
struct KnobEffectChoice {
  std::string name;         // the current effect, "" for none
  std::string filter;       // search text of the effect list
  const CISImageEx* preview = nullptr;
  VEVevEffectSlot slot;     // word 0 the main value 0..255, words 1..9 the parameters
  double main = 0;          // the amount, 0..1
};

// The dialogs a press or a double-click on the knob panel opens; the knob
// panel window supplies them. Each returns true when the user confirmed.
class IKnobEditors {
 public:
  virtual ~IKnobEditors() = default;
  virtual bool ChooseColor(Colorref& colour) = 0;
  // true: `fileName` (with its extension) is assigned; false removes the palette.
  virtual bool ChoosePalette(std::string& fileName) = 0;
  virtual bool ChooseEffect(KnobEffectChoice& choice) = 0;
  virtual bool EditRange(KnobRangeProps& props) = 0;
  virtual bool EditText(KnobTextProps& props) = 0;
};

// The registry. Lookups run front to back and find the first item with a key;
// an empty key matches nothing. Ids are unique and never reused until
// RemoveAll. The registry's mutex guards the monitor thumbnails, which the
// painting worker replaces while the UI thread draws them; the worker's
// paint-start reads take it too (LockGuard).
class CKnobPanel {
 public:
  CKnobPanel();
  ~CKnobPanel();
  CKnobPanel(const CKnobPanel&) = delete;
  CKnobPanel& operator=(const CKnobPanel&) = delete;

  // Registration.
  int AddParam(const std::string& longLabel, const std::string& shortLabel, const std::string& key,
               double min, double max, int type, int x, int y, int integral);
  int AddDivider(const std::string& longLabel);
  int AddEffectParam(const std::string& longLabel, const std::string& shortLabel,
                     const std::string& key, const std::string& filter, const std::string& link);
  int AddItemCopy(const CKnobItem* source, int x, int y);
  int SetLink(const std::string& key, const std::string& link);

  // Removal.
  void RemoveAll();
  void DeleteSelected();

  // Lookup.
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CKnobItem* GetItem(int index) const;
  CKnobItem* FindById(int id) const;
  CKnobItem* FindByKey(const std::string& key) const;
  int IndexOfKey(const std::string& key) const;
  int HasKey(const std::string& key) const;
  int HasKeyAlt(const std::string& key) const;
  CKnobItem* GetLinkedItem(int index) const;
  int IsItemType(int index, KnobType type) const;
  int CountValueItems() const;
  int CountModulators() const;
  int CountRandomizers() const;
  int IsActive() const { return m_bActive; }
  void SetMessage(const std::string& text) { m_sMessage = text; }
  int GetItemRectByKey(const std::string& key, int x0, int y0, Rect& rect, int& bypassed) const;

  // Setters: 1 when an item was found, else 0 and nothing changes.
  // SetValue holds the value inside the item's range (when it holds a ranged
  // number) and refuses a value that is not finite (0, nothing changes).
  int SetValue(const std::string& key, double v);
  int SetValueColor(const std::string& key, Colorref colour, int on);
  int SetValueVEVEV(const std::string& key, const std::string& name, const VEVevEffectSlot* slot,
                    int main);
  int SetEffectSlot(const std::string& key, const std::string& name, const VEVevEffectSlot* slot);
  int SetPositionByKey(const std::string& key, double pos);
  void CopyValuesFrom(const CKnobPanel& source);

  // Typed getters: write only when the first item with the key exists and is
  // not bypassed; otherwise the caller's variable keeps its value.
  void GetIntValue(const std::string& key, int& out) const;
  void GetUIntValue(const std::string& key, unsigned& out) const;
  void GetBoolValue(const std::string& key, int& out) const;
  void GetDoubleValue(const std::string& key, double& out) const;
  int TryGetDoubleValue(const std::string& key, double& out) const;
  void GetColorValue(const std::string& key, Colorref& out) const;
  void GetEffectValue(const std::string& key, std::string& name, VEVevEffectSlot* slot,
                      int& main) const;

  // Untyped reads, which ignore the bypass flag.
  double GetValueOr(const std::string& key, double deflt) const;
  double GetValueWithFallback(const std::string& key, const CKnobPanel* other, double deflt) const;
  double GetPositionByKey(const std::string& key) const;
  int GetIntValueOr(const std::string& key, int deflt) const;

  // Modulators, randomizers and bypass.
  void ApplyModulation(double fraction, const std::string& key);
  void SetBypass(int on, const std::string& key);
  void ModulateAll(double phase);
  void Randomize();

  // Monitors: channels 1 grey, 3 top-down RGB, 4 bottom-up BGRA.
  int SetMonitorImage(const std::string& key, const uint8_t* data, int width, int height,
                      int channels, int keepAspect);
  // Copies the thumbnail of the first item with the key under the lock.
  bool CopyMonitorImage(const std::string& key, KnobMonitorImage& out) const;
  std::unique_lock<std::mutex> LockGuard() const { return std::unique_lock<std::mutex>(m_lock); }

  // Random numbers: MT19937 draws accumulated into a running sum.
  void SeedRandom(uint32_t seed);
  uint32_t NextRandom();

  // Panel files: 1 on success, 0 when the file cannot be opened or is not a
  // complete panel file (the panel is then unchanged; *error says why). Every
  // element read is brought inside its range (BoundKnobItem); a number that
  // is not finite refuses the file.
  int LoadFile(const std::filesystem::path& path, std::string* error = nullptr);
  int SaveFile(const std::filesystem::path& path) const;
  // Reads or writes the whole panel. A failed read throws and leaves the panel
  // as it was.
  void Serialize(Archive& ar);
  void Store(Archive& ar) const;

  // Mouse handling of the knob panel window: points are window points, the
  // origin (ox, oy) is what the window adds to panel coordinates, band is the
  // height of the label band (the window's unit), live is 0 while a painting
  // runs (elements can then only be moved).
  int OnLButtonDown(Point pt, int ox, int oy, int band, int live);
  int OnMouseMove(Point pt, int ox, int oy, int band, int live);
  int OnLButtonUp(Point pt, int live);
  int OnLButtonDblClk(Point pt, int ox, int oy, int live);
  int HitTest(Point p) const;  // panel coordinates; the last element containing p, or -1
  int SetValueFromPoint(int id, int x, int y, int band, int click);
  void BeginMove(int id);
  void MoveItem(int id, int dx, int dy);
  int EditProperties(int id);
  IKnobEditors* m_pEditors = nullptr;  // not owned; null opens no dialog
  int32_t m_nOriginX = 0;  // the horizontal origin of the press under way

  // Mouse and panel state (the knob panel window uses these).
  Point m_ptDown;
  int32_t m_bMouseDown = 0;
  int32_t m_nPressedId = -1;
  int32_t m_bMoving = 0;
  int32_t m_bChanged = 0;
  int32_t m_nSelectedId = -1;
  int32_t m_nDropTargetId = -1;
  int32_t m_bButtonHeld = 0;
  int32_t m_bActive = 0;
  CISImageEx* m_pPreviewImage = nullptr;  // the document's input image, not owned
  std::string m_sMessage;
  Rect m_rcMoveStart;
  int32_t m_nPendingAction = -1;

 private:
  CKnobItem* NewItem();
  static void TraceMissingKey(const std::string& key, const char* setter);

  std::vector<std::unique_ptr<CKnobItem>> m_items;
  int32_t m_nNextId = 0;
  CRandMT m_mt;  // a generator never seeded seeds itself with 5489
  uint32_t m_nRandSum = 0;
  mutable std::mutex m_lock;

 public:
  int32_t NextId() const { return m_nNextId; }
};

}  // namespace wyl
