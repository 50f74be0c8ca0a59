// PainterSettings: the application's values that a painting run reads (and
// the few it writes). The application object owns one set and hands it to
// the document, so that a run can be driven and tested without windows.
// Values that the worker and the UI thread both touch while a run goes are
// SharedInt32 (atomic); the rest are set before a run starts and only read
// by the worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace wyl {

// An int32 flag shared between threads: atomic loads and stores, copyable as
// its current value so that settings snapshots can still copy the set.
class SharedInt32 {
 public:
  SharedInt32(int32_t v = 0) : m_v(v) {}
  SharedInt32(const SharedInt32& o) : m_v(o.load()) {}
  SharedInt32& operator=(const SharedInt32& o) { store(o.load()); return *this; }
  SharedInt32& operator=(int32_t v) { store(v); return *this; }
  operator int32_t() const { return load(); }
  int32_t load() const { return m_v.load(std::memory_order_acquire); }
  void store(int32_t v) { m_v.store(v, std::memory_order_release); }
  int32_t exchange(int32_t v) { return m_v.exchange(v, std::memory_order_acq_rel); }

 private:
  std::atomic<int32_t> m_v;
};

// A mutex that a copy of the settings does not share: copies get their own.
struct SettingsLock {
  SettingsLock() = default;
  SettingsLock(const SettingsLock&) {}
  SettingsLock& operator=(const SettingsLock&) { return *this; }
  void lock() { m.lock(); }
  void unlock() { m.unlock(); }
  std::mutex m;
};

struct PainterSettings {
  // The 17 painting settings, named by their catalogue keys.
  int32_t m_nNumStrokes = 2500, m_nSureal = 0, m_nDynamic = 0, m_nDetails = 4, m_nQuality = 4,
          m_nOutline = 0, m_bCoverPaint = 0, m_bRealCanvas = 0, m_bClearCanvas = 1, m_bBorder = 0,
          m_bScaleBr = 0, m_nMinZoom = 100, m_nMaxZoom = 500, m_nArtsy = 4, m_nWetDry = 4,
          m_bProtectPortrait = 0, m_bBrushSmartSize = 0;
  // Further Painter values that settings snapshots store.
  int32_t m_nSharpen = 0, m_nBorderSize = 0, m_bWatercolorBorders = 0, m_nCanvasTexture = 0,
          m_nColorShift = 0, m_nPaintingTypeOverride = 0, m_nResolution = 0, m_nPaletteIndex = 0;
  std::string m_sImpression;
  // The current preset.
  std::filesystem::path m_sTemplatePath;   // may be empty
  std::filesystem::path m_sVariationPath;  // empty when none
  std::string m_sPresetFileName;           // with its extension
  std::string m_sVariationName;
  // 1 while no painting runs. The UI side sets it to 1 to ask a running
  // painting to stop; only the worker's very last step sets it back to 1
  // after a run, once everything the run writes is written.
  SharedInt32 m_bIdle = 1;
  // The template overlay's current relative sub folder ("\\Portraits"; empty
  // at the root) and the resize sharpening (registry values / 1000).
  std::string m_sTemplateRelativeFolder;
  float m_fResizeRadius = 0.6f;
  float m_fResizeAmount = 0.5f;

  // --- the painting run --------------------------------------------------------
  SharedInt32 m_bPaused = 0;          // the worker holds at its next stroke while 1
  SharedInt32 m_bNonStop = 0;         // "Paint Non-Stop" (the pane's "NS"): no stop points; stored with the settings
  int32_t m_bMultithreading = 1;      // parallel candidate searches and stamp rows
  int32_t m_nThreads = 0;             // parallel loop limit of a run; 0 = all
  uint32_t m_nRunSeed = 0;            // added to the run's generator seeds (0 = the standard run)
  int32_t m_nCustomDPI = 92;          // "Settings"/"CustomDPI"
  int32_t m_nSaveType = 0;            // 1 = fixed save folder m_sSavePath
  std::filesystem::path m_sSavePath;
  std::filesystem::path m_sProgramFolder;  // the stock content folder (share/wylvora)
  std::filesystem::path m_sUserFolder;     // the user content folder (may be empty)
  // The UI holds it while it changes the template, palette, impression,
  // Faithful/Impress, Smooth/Wobbly, Color Shift or brush hue during a run;
  // the paused worker holds it while it compares them.
  SettingsLock m_changeLock;
  int32_t m_nBrushHue = 0;            // hue rotation of the brush sheets, degrees
  int32_t m_bThickBorder = 1;         // "Settings"/"ThickBorder"
  int32_t m_bSizeGraph = 0, m_bSizeGraphTied = 0;
  uint8_t m_pSizeGraph[256] = {};     // brush-size graph over the run
  int32_t m_nTemplatePortraitMode = 0;  // 1: the loaded template paints with a portrait mask
  int32_t m_bDryReveal = 0;           // the dry reveal step of the detail entry (the pane switches it on)
  // High-frequency boost: "Settings"/"Crisp" switches it on at the end of a
  // run with the amount "CrispLevel"; the enlarging saves use "CrispLevelResize".
  int32_t m_bCrisp = 0, m_nCrispLevel = 30, m_nCrispLevelResize = 15;

  // --- further stored application values (document/settings/painter_profile.h) --------
  int32_t m_nCanvasStrength = 100;    // "Settings"/"CanvasStrength": canvas texture strength, percent
  int32_t m_bAutoTablet = 0;          // "Settings"/"AutoTablet": full-screen editing in slate posture
  int32_t m_bUpdatePreview = 0;       // "Settings"/"Updatepreview": a finished run renews the preset's preview
  int32_t m_bDoBackup = 0;            // "Backup"/"DoBackup": a finished run makes the auto-backup
};

}  // namespace wyl
