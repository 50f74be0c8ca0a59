#include "templates/template_editor_fields.h"

#include <algorithm>
#include <cctype>

#include "templates/style_template.h"

namespace wyl {

namespace {

using K = EditorFieldKind;
using Getter = std::function<EditorValueRef(CStyleTemplate&)>;

EditorValueRef Ref(int32_t& v) { EditorValueRef r; r.i = &v; return r; }
EditorValueRef Ref(float& v) { EditorValueRef r; r.f = &v; return r; }
EditorValueRef Ref(double& v) { EditorValueRef r; r.d = &v; return r; }
EditorValueRef Ref(std::string& v) { EditorValueRef r; r.s = &v; return r; }

// A member of the settings (M), of the style record (S), of the brush-engine
// block (B), of the flow-ink block (N) or of the template itself (T): its
// name and where it lives.
#define M(x) #x, [](CStyleTemplate& t) { return Ref(t.m_settings.x); }
#define MN(n, x) n, [](CStyleTemplate& t) { return Ref(t.m_settings.x); }
#define S(x) #x, [](CStyleTemplate& t) { return Ref(t.m_settings.m_style.x); }
#define SN(n, x) n, [](CStyleTemplate& t) { return Ref(t.m_settings.m_style.x); }
#define B(x) #x, [](CStyleTemplate& t) { return Ref(t.m_settings.m_style.m_brushEngine.x); }
#define N(x) #x, [](CStyleTemplate& t) { return Ref(t.m_settings.m_style.m_advSwitches.x); }
#define T(x) #x, [](CStyleTemplate& t) { return Ref(t.x); }

EditorField Edit(K kind, int id, std::string label, const char* name, Getter g) {
  EditorField f;
  f.kind = kind;
  f.id = id;
  f.label = std::move(label);
  f.name = name;
  f.ref = std::move(g);
  return f;
}
EditorField U(int id, std::string label, const char* name, Getter g) { return Edit(K::kUnsigned, id, std::move(label), name, std::move(g)); }
EditorField D(int id, std::string label, const char* name, Getter g) { return Edit(K::kSigned, id, std::move(label), name, std::move(g)); }
EditorField Rng(int id, std::string label, const char* name, Getter g, int lo, int hi) {
  EditorField f = Edit(K::kSigned, id, std::move(label), name, std::move(g));
  f.minValue = lo;
  f.maxValue = hi;
  f.checked = true;
  return f;
}
EditorField Real(int id, std::string label, const char* name, Getter g) { return Edit(K::kReal, id, std::move(label), name, std::move(g)); }
EditorField Txt(int id, std::string label, const char* name, Getter g) { return Edit(K::kText, id, std::move(label), name, std::move(g)); }
EditorField RO(int id, std::string label, const char* name, Getter g) { return Edit(K::kReadOnly, id, std::move(label), name, std::move(g)); }
EditorField C(int id, std::string label, const char* name, Getter g) { return Edit(K::kCheck, id, std::move(label), name, std::move(g)); }
EditorField Radio(std::vector<int> ids, std::vector<std::string> labels, const char* name, Getter g) {
  EditorField f = Edit(K::kRadio, ids.front(), "", name, std::move(g));
  f.choiceIds = std::move(ids);
  f.choices = std::move(labels);
  return f;
}
EditorField Combo(int id, std::string label, std::vector<std::string> rows, const char* name, Getter g) {
  EditorField f = Edit(K::kCombo, id, std::move(label), name, std::move(g));
  f.choices = std::move(rows);
  return f;
}
EditorField Slot(int id, const char* name, Getter g, std::string empty, int mainId, std::string search,
                 int slotIndex, int scale = 255, bool round = false) {
  EditorField f = Edit(K::kEffectSlot, id, "", name, std::move(g));
  f.emptyCaption = std::move(empty);
  f.scale = scale;
  f.mainId = mainId;
  f.searchWord = std::move(search);
  f.slotIndex = slotIndex;
  f.roundMain = round;
  return f;
}
// An edit whose number is clamped into its range when taken.
EditorField Sld(int id, std::string label, const char* name, Getter g, int lo, int hi) {
  EditorField f = Edit(K::kSlider, id, std::move(label), name, std::move(g));
  f.minValue = lo;
  f.maxValue = hi;
  return f;
}
EditorField Clp(int id, std::string label, const char* name, Getter g, int lo, int hi) {
  EditorField f = Edit(K::kSigned, id, std::move(label), name, std::move(g));
  f.minValue = lo;
  f.maxValue = hi;
  f.clamp = true;
  return f;
}

// A field whose label wraps onto `lines` text lines.
EditorField Tall(EditorField f, int lines) {
  f.lines = lines;
  return f;
}

EditorField Cmd(int id, std::string caption) {
  EditorField f;
  f.kind = K::kButton;
  f.id = id;
  f.label = std::move(caption);
  f.ref = [](CStyleTemplate&) { return EditorValueRef(); };
  return f;
}
EditorField Label(std::string text, int lines = 1, int id = -1) {
  EditorField f = Cmd(id, std::move(text));
  f.kind = K::kLabel;
  f.lines = lines;
  return f;
}
EditorField Grid(int id, int lines) {
  EditorField f = Cmd(id, "");
  f.kind = K::kGrid;
  f.lines = lines;
  return f;
}
EditorField Status(int id, std::string text) {
  EditorField f = Cmd(id, std::move(text));
  f.kind = K::kStatus;
  return f;
}

const char* kInternal = "Internal Effect";
const char* kNoEffect = "No Effect";

std::vector<EditorPage> BuildSheets() {
  std::vector<EditorPage> pages;
  // Sheet 1.
  pages.push_back({268, "Prep", {
      {1045, "Wylvora Settings", {
          Slot(1280, S(m_sFaithfullVEVEV), kInternal, 1213, "impression", kSlotFaithfull),
          U(1213, "Faithful/Impress (0-def,1...255)", S(m_nFaithfull)),
          Slot(1281, S(m_sRealVEVEV), kInternal, 1212, "surreal", kSlotReal),
          U(1212, "Wobbly Edge (0...255)", S(m_nSureal)),
      }, 1457, "wylvora"},
      {1044, "Palette and Paint Mixing", {
          Radio({1106, 1108}, {"Mix Color+Intensity (Default)", "Mix Color Only"}, M(nArtsyType)),
          U(1205, "Exp-Real (0...8)", M(m_nArtsy)),
          U(1217, "Offset <0...255>", M(nArtsyOffset)),
          U(1202, "Dry-Wet (0...8)", M(m_nWetDry)),
          Tall(D(1294, "Random Brush Opacity Load from", S(m_nOpacityMin)), 2),
          D(1295, "to <0...255>", S(m_nOpacityMax)),
          D(1296, "Color Jitter", S(m_nColorJitter)),
          C(1009, "Jitter Hue only", S(m_bColorJitterHUE)),
      }, 1453, "palette_mixing"},
      {1048, "Image Preparation", {
          U(1246, "Reduce Colors (0 = OFF)", M(nReduceColors)),
          U(1234, "Levels", M(nLevelsMin)),
          U(1235, "-", M(nLevelsMax)),
          U(1236, "Saturation <default 100>", M(nSaturation)),
          Slot(1284, S(m_sAddonAll), kNoEffect, 1215, "addon", kSlotAddonAll),
          D(1215, "Add-on Effect (0...255)", S(m_nAdditionalAllCycles)),
          C(1008, "Apply before all other effects", SN("m_bApplyAddonFirst", m_bVer6ApplyAddonFirst)),
      }, 1454, "image_prep"},
      {1050, "Underpaint Cycle", {
          Slot(1285, S(m_sAddonUnderpaint), kNoEffect, 1216, "addon", kSlotAddonUnderpaint),
          D(1216, "Add-on Effect (0...255)", S(m_nAdditionalUnderpaint)),
          C(1006, "Make Exclusion Mask", S(m_bMakeUnderpaintMask)),
          C(1347, "Invert", S(m_bMakeUnderpaintMaskInvert)),
      }, 1455, "underpaint_cycle"},
      {1049, "Detail Cycle", {
          Slot(1282, S(m_sOutlineVEVEV), kInternal, 1201, "outline", kSlotOutline, 5),
          D(1201, "Outlines (0...5)", S(m_nOulines)),
          Slot(1283, S(m_sAddonDetail), kNoEffect, 1214, "addon", kSlotAddonDetail),
          D(1214, "Add-on Effect (0...255)", S(m_nAdditionalDetail)),
          C(1007, "Make Exclusion Mask", S(m_bMakeDetailMask)),
          C(1348, "Invert", S(m_bMakeDetailMaskInvert)),
          Label("Auto Mask", 1, 1286),
          C(1022, "Quad Tree Mask (Wide)", S(m_bVer7AutogenDetailMask)),
          C(1147, "Structure Mask", S(m_bVer7StructAmplDetailMask)),
          C(1021, "Structure x 2", S(m_bVer7StructAmplDetailMaskX2)),
          C(1536, "Detail Field (V9)", S(m_bDetailField)),
          Rng(1537, "Detail field (0...255)", S(m_nDetailFieldThresh), 0, 255),
      }, 1456, "detail_cycle"},
  }});
  // Sheet 2.
  pages.push_back({269, "Reveal", {
      {1045, "*Legacy Input Prep", {
          C(1007, "Segmentation", M(m_bSegmentation)),
          U(1219, "Detail <0=off,..8>", MN("m_nSegDetail", m_nLegacyDetail[0])),
          U(1237, "Blur", MN("m_nSegBlur", m_nLegacyBlur[0])),
          U(1226, "Smooth", MN("m_nSegSmooth", m_nLegacySmooth[0])),
          U(1224, "Time", MN("m_nSegTime", m_nLegacyTime[0])),
          C(1008, "Simplify", M(m_bSimplify)),
          U(1221, "Detail <0=off,..8>", MN("m_nSimplifyDetail", m_nLegacyDetail[1])),
          U(1233, "Blur", MN("m_nSimplifyBlur", m_nLegacyBlur[1])),
          U(1227, "Smooth", MN("m_nSimplifySmooth", m_nLegacySmooth[1])),
          U(1225, "Time", MN("m_nSimplifyTime", m_nLegacyTime[1])),
      }, 1454, "legacy_prep"},
      {1038, "Dry Reveal (Before Detail Step)", {
          U(1228, "Detail <1...8>", M(nSmudgeFidelity)),
          U(1229, "Smooth", M(nSmudgeSmooth)),
          U(1230, "Time", M(nSmudgeTime)),
          U(1231, "Omit Border", M(nFocusRing)),
          Combo(1232, "Border", {"Normal Border ", "Lighten Border", "Darken Border"}, M(nSmudgeBorderType)),
          Radio({1107, 1042, 1043}, {"Only If Mask", "Require Mask", "Always"}, M(nUseSmudge)),
          Cmd(1015, "Visual Adjust"),
          Cmd(1321, "Last Used"),
      }, 1452, "dry_reveal_smudge"},
      {1275, "Portrait Mask", {
          U(1215, "Strength <0...255>", M(nSmudgeTransp)),
          U(1218, "Strength, Portrait Mask", M(nSmudgeTranspMask)),
          U(1216, "Overlay", M(nSmudgeOverlay)),
          U(1220, "Overlay, Portrait Mask", M(nSmudgeOverlayMask)),
          U(1239, "Darken", M(m_nSmudgeDarken)),
          U(1240, "Darken, Portrait Mask", M(m_nSmudgeDarkenMask)),
          U(1242, "Lighten", M(m_nSmudgeLighten)),
          U(1245, "Lighten, Portrait Mask", M(m_nSmudgeLightenMask)),
          U(1223, "Opacity <0...255>", M(nMaxDetail)),
          U(1222, "Opacity, Portrait Mask", M(nMinDetail)),
          C(1021, "Combine PM with Detail Mask", M(m_bProtectPortrait)),
          C(1023, "Dry Reveal outside of Portrait mask", M(bSmudgeOutside)),
      }, 1453, "portrait_mask", true},
      {1282, "Main Dry Reveal Method", {
          Radio({1040, 1048, 1041, 1044, 1047},
                {"Dry Reveal of PREP (as in v.3.x)", "Dry Reveal Fine", "Vortrel + Dry Reveal Fine",
                 "Vortrel of PREP", "Vortrel Fine"},
                S(m_nDryRevealVortrel)),
          Slot(1280, S(m_sDryRevealVEVEV), kNoEffect, 1001, "hq", kSlotDryReveal),
          D(1001, "Main Value <0...255>", S(m_nDryRevealVortrelValue)),
          D(1004, "DR/Vortrel <0...255>", S(m_nDryRevealVortrelStrength)),
      }, 1455, "main_dry_reveal"},
      {1283, "Dry Reveal Mask", {
          Slot(1281, S(m_sDryRevealMaskVEVEV), "Main Dry Reveal", 1002, "portrait", kSlotDryRevealMask),
          D(1002, "Value <0...255>", S(m_nDryRevealMaskValue)),
          D(1003, "Strength", S(m_nDryRevealMaskStrength)),
          Label("Negative Strength inverts mask"),
          C(1006, "Make Exclusion Mask", S(m_bMakeDryRevealMask)),
          C(1009, "P.Mask", S(m_bMakePortraitMask)),
      }, 1456, "dry_reveal_mask"},
  }});
  // Sheet 9.
  pages.push_back({354, "Ink", {
      {1488, "Flow Ink", {
          Label("Apply"),
          Radio({1491, 1492}, {"Before Underpaint", "At Detail Start"}, N(m_nTiming)),
          C(1531, "Edge Layer", N(m_bEdgeOn)),
          Clp(1493, "Strength", N(m_nEdgeStrength), 0, 100),
          Clp(1494, "Cutoff", N(m_nEdgeCutoff), 0, 100),
          Clp(1495, "Solid Point", N(m_nEdgeSolid), 0, 100),
          Combo(1496, "Ink", {"Black", "White", "Color"}, N(m_nEdgeInk)),
          Clp(1508, "Thickness (1-11)", N(m_nEdgeThick), 1, 11),
          Clp(1509, "Softness", N(m_nEdgeSoft), 0, 100),
          C(1540, "Sketch Lines", N(m_bEdgeSketch)),
          Clp(1511, "Overshoot", N(m_nEdgeOvershoot), 0, 150),
          Clp(1512, "Density", N(m_nSketchDens), 0, 150),
          C(1532, "Flow Lines", N(m_bLineOn)),
          Clp(1497, "Strength", N(m_nLineStrength), 0, 100),
          Clp(1498, "Density", N(m_nLineDensity), 0, 150),
          Clp(1499, "Smoothness", N(m_nLineSmooth), 0, 100),
          Clp(1500, "Thickness (1-10)", N(m_nLineThick), 1, 10),
          Clp(1501, "Richness", N(m_nLineRich), 20, 80),
          Combo(1503, "Ink", {"Black", "White", "Color"}, N(m_nLineInk)),
          Clp(1510, "Line Spread", N(m_nLineSpread), 0, 100),
          Clp(1504, "Boost Color", N(m_nColorBoost), 0, 100),
          Clp(1505, "Base Gamma x100", N(m_nBaseGamma), 50, 220),
      }, 1489, "flow_ink"},
      {0, "", {
          C(1519, "Sky Vortex", N(m_bSky)),
          Clp(1521, "Strength", N(m_nSkyStrength), 0, 100),
          Clp(1522, "Tone Band", N(m_nSkyBand), 0, 60),
          Clp(1523, "Palette Pull", N(m_nSkyPalette), 0, 100),
          Clp(1524, "Accents", N(m_nSkyGold), 0, 60),
          Clp(1525, "Stroke Length", N(m_nSkyLen), 20, 500),
          Clp(1533, "Stroke Width", N(m_nSkyWidth), 10, 600),
          Clp(1526, "Coverage", N(m_nSkyCoverage), 50, 1200),
          Clp(1527, "Soften", N(m_nSkySoften), 0, 8),
          Cmd(1528, "More..."),
      }, 0, "", true},
  }});
  // Sheet 3.
  pages.push_back({281, "Insert FX.", {
      {1034, "Process Output - After Underpaint", {
          Slot(1280, S(m_sVrelInsUnderpaintVEVEV), kNoEffect, 1214, "insert", kSlotVrelInsUnderpaint, 255, true),
          D(1214, "Effect Value (0...255)", S(m_nVrelInsUnderpaint)),
      }, 1453, "process_output"},
      {1036, "Process Output - After Dry Reveal", {
          Slot(1281, S(m_sVrelInsDryRevealVEVEV), kNoEffect, 1215, "insert", kSlotVrelInsDryReveal, 255, true),
          D(1215, "Effect Value (0...255)", S(m_nVrelInsDryReveal)),
      }},
      {1038, "Adjust Input for Detail Cycle", {
          Slot(1283, S(m_sVrelInsChangeInputVEVEV), kNoEffect, 1216, "insert", kSlotVrelInsChangeInput, 255, true),
          D(1216, "Effect Value (0...255)", S(m_nVrelInsChangeInput)),
      }},
      {1037, "Continuity", {
          // The check's text runs on over the line below it.
          C(1006, "Pause at the end of Dry Reveal -", S(m_bPauseDryReveal)),
          Label("      Display Manual Paint Message"),
          Radio({1040, 1041, 1107}, {"Never Stop", "Pause after", "Stop after"}, S(m_nPauseStop)),
          D(1009, "relative strokes in Detail cycle", S(m_nPauseDetailStrokes)),
          Label("(Relative strokes are multiplied by the size ratio)", 2),
          C(1008, "Speed over Precision", S(m_bStartHighSpeed)),
          Label("Speed of Painting (low numbers will negatively affect precision)", 2),
          Radio({1042, 1043, 1106, 1045}, {"Default Speed (4)", "Faster (2)", "LightSpeed (1)", "Precise (6)"},
                SN("m_nPaintSpeedOfLight", m_nVer6PaintSpeedOfLight)),
          C(1007, "Use Fastest Speed for Detail Brushes", SN("m_bLightSpeedDetails", m_bVer6LightSpeedDetails)),
      }, 1454, "continuity", true},
      {1035, "Vortrel effect during Detail Cycle / Overlay", {
          Slot(1282, S(m_sVrelInsDetailVEVEV), kNoEffect, 1001, "overlay", kSlotVrelInsDetail, 255, true),
          Combo(1013, "Effect Source",
                {"PREP Source", "Source 2X", "Output After DR", "Dry Reveal Only", "Dry Reveal -> Input"},
                S(m_nVrelInsDetailSource)),
          D(1001, "Effect Value <0...255>", S(m_nVrelInsDetail)),
          Combo(1012, "Mode",
                {"Normal", "Multiply", "Lighten", "Darken", "Soft Light", "Hard Light", "Overlay", "Screen",
                 "Color", "Luminosity"},
                S(m_nVrelInsDetailMode)),
          D(1002, "Strength <0...255>", S(m_nVrelInsDetailStrength)),
      }, 0, "", false, true},
  }});
  // Sheet 4.
  pages.push_back({294, "Post", {
      {1034, "Post Processing (After Stop)", {
          C(1006, "Apply Outline Preset", S(m_bApplyOutline)),
          RO(1319, "Outline preset", S(m_sOutlinePreset)),
          Grid(1195, 7),
          D(1009, "Strength (0-def,1...255)", S(m_nOverideOutlineStrength)),
          C(1007, "Apply Layer Preset", S(m_bApplyLayer)),
          RO(1320, "Layer preset", S(m_sLayerPreset)),
          Grid(1198, 7),
      }, 1451, "post_processing"},
      {1037, "Custom Outline Preset", {
          Cmd(1409, "Grab Current"),
          Status(1403, "none"),
      }},
      {1038, "Custom Layer Preset", {
          Cmd(1015, "Grab Current"),
          Status(1402, "none"),
      }},
      {1039, "Color Correction", {
          C(1008, "Apply Color Correction", S(m_bApplyColor)),
          D(1322, "Levels Min", S(m_nLevelsMin)),
          D(1323, "Levels Max", S(m_nLevelsMax)),
          Real(1001, "Micro Hue Shift", S(m_dHueShift)),
          D(1002, "Color Brilliance", S(m_nBrilliance)),
          Real(1003, "Sharpen Amount", S(m_dShAmount)),
          Real(1004, "Sharpen Radius", S(m_dShRadius)),
          Cmd(1321, "Use Current"),
      }, 1452, "color_correction", true},
  }});
  // Sheet 6.
  pages.push_back({306, "Art Tone", {
      {1045, "Brush Value Masking", {
          C(1006, "Enable Value Masking", S(m_bValueMaskingEnable)),
          Tall(C(1007, "Apply Value Masking for Details Cycle as well", S(m_bValueMaskingInDetails)), 2),
          Slot(1280, S(m_sDryRevealValueMask), "Default (Intensity)", 1001, "", kSlotValueMask),
          D(1001, "Effect Value", S(m_nValueMaskingEffValue)),
          Real(1340, "Mask Cut-off", S(m_dValueMaskingCutOff)),
          Combo(1013, "Apply Mask to Brush if:",
                {"Positive+Negative", "Negative (Dark Background)", "Positive (Light Background)"},
                S(m_nValueMaskingType)),
      }, 1447, "brush_value_mask"},
      {1046, "Art Tone", {
          Radio({1040, 1041, 1042, 1043, 1106},
                {"Disabled ", "Soft Match", "Full Color Match", "Histogram Match", "Deep Match"},
                SN("m_nArtToneMode", m_colorMatch.m_nForceColor)),
          Sld(1000, "Strength", SN("m_nArtToneStrength", m_colorMatch.m_nCMStrength), 0, 100),
          C(1008, "Keep Intensity (recommended)", SN("m_bKeepIntensity", m_colorMatch.m_bCMKeepIntensity)),
          C(1021, "Equalize", SN("m_bEqualize", m_colorMatch.m_bCMEqualize)),
          C(1539, "Use Art Tone Palette", S(m_bUseInputPalette)),
          Cmd(1044, "Load Original Artwork"),
          Cmd(1015, "Preview"),
          Grid(1354, 9),  // the artwork's thumbnail
      }, 1448, "art_tone"},
      {1380, "Color Stretch", {
          C(1361, "Color Stretch", SN("m_bColorStretch", m_hueStretch.m_bEnabled)),
          C(1363, "Apply After Pellix Randomizer", S(m_bColorStretchAfterPellix)),
          Sld(1359, "Anchor Point", SN("m_nHueCentre", m_hueStretch.m_nCentre), 0, 360),
          Sld(1360, "Hue Stretch", M(m_nHueFactorPos), -300, 300),
          Sld(1362, "Transition", M(m_nHueWidthPos), 0, 1000),
          Label("Input Colors"),
          Grid(1358, 2),
          Label("Output Colors"),
      }, 1450, "color_stretch", true},
      {1381, "Pellix Randomizer", {
          RO(1009, "Palette", S(m_sPellixRandomizer)),
          Cmd(1375, "..."),
          D(1011, "Strength", S(m_nPellixUnderpaintStrength)),
          D(1376, "Dry Reveal", S(m_nPellixStrength)),
          C(1147, "Kepp DR @ Max Rez", S(m_bPellixKeepFine)),
      }, 1449, "pellix"},
  }});
  // Sheet 7.
  pages.push_back({332, "Follow", {
      {1046, "Setup", {
          C(1006, "Follow Image Features", B(m_bTensorUse)),
          C(1484, "Coherent Angles (V9)", B(m_bCoherentDabAngles)),
          D(1001, "Brushes Angle Offset (degrees)", B(m_nInitialBrushOrientDegrees)),
          D(1009, "Feature Map Size (def=512)", B(m_nTensorMapSize)),
          D(1396, "Regularization", B(m_nRegularization)),
          D(1397, "Threshold (0-256)", B(m_nTensorThreshold)),
          C(1021, "Detail Threshold", B(m_bDetailCycleOverride)),
          D(1399, "Detail threshold value", B(m_nDCThreshold)),
          Cmd(1016, "Brush Angles"),
          Cmd(1398, "Preview"),
          Cmd(1020, "Update Prev."),
      }, 1444, "feature_follow"},
      {1047, "Flat Areas Stroke Direction", {
          Label("Flat Area Direction"),
          Radio({1040, 1041, 1107}, {"Random Angle", "Angle", "Vortex Engine"}, B(m_nTensorThreshType)),
          D(1011, "Angle", B(m_nThreshAngleDegrees)),
          D(1400, "Detail Angle", B(m_nDCThresholdAngle)),
      }, 1446, "brush_angles"},
      {1048, "Uniform Random Brush placement", {
          C(1007, "Use URB in Underpaint cycle", S(m_bSREunderpaint)),
          C(1008, "Use URB in Detail Cycle", S(m_bSREDetail)),
      }, 1445, "uniform_brush"},
      {1429, "Sweep (Curved Strokes)", {
          C(1427, "Sweep (Curved Strokes)", B(m_bSweepEnable)),
          Rng(1441, "Min Sweep Span (0-40)", B(m_nSweepMinSpan), 0, 40),
          D(1439, "Min Length (40-90)", B(m_nSweepMinLen)),
          D(1431, "End Caps (5-40)", B(m_nSweepCapFraction)),
          D(1432, "Curvature (20-120)", B(m_nSweepTurnLimit)),
          D(1434, "Chain (0-6)", B(m_nSweepMaxChain)),
          D(1511, "Chain Gap % (def 12)", B(m_nSweepChainGap)),
          D(1430, "Max Length (100-300)", B(m_nSweepStretchCeil)),
          D(1433, "Color Stop (20-150)", B(m_nSweepColorTol)),
          D(1438, "Smoothness 5-80 (0-Auto)", B(m_nSweepFieldSmooth)),
          C(1459, "Flowing Strokes", B(m_bSweepFlowing)),
          C(1435, "Underpaint Scoring", B(m_bSweepScoring)),
          Rng(1436, "Underpaint precision (0-150)", B(m_nSweepPrecision), 0, 150),
          C(1437, "Detail Scoring", B(m_bSweepScoring2)),
          Rng(1440, "Detail precision (0-150)", B(m_nSweepPrecision2), 0, 150),
      }, 1443, "sweep", true},
  }});
  // Sheet 8.
  pages.push_back({353, "V9", {
      {1045, "Advanced Switches for Fair Engine", {
          C(1461, "Low-frequency underpaint", B(m_bLowFreqUnderpaint)),
          C(1462, "Residual seeding", B(m_bResidualSeeding)),
          C(1463, "Coverage top-up", B(m_bCoverageTopUp)),
          C(1464, "Fair sweep scoring (v9)", B(m_bSweepFairScore)),
          C(1485, "Sample Color during Sweep", B(m_bSweepPathColor)),
          C(1487, "Force Stroke Chains in Underpaint", B(m_bLongUnderpaintStrokes)),
          C(1486, "Force Stroke Chains in Detail", B(m_bLongDetailStrokes)),
          C(1467, "Blend Flat Areas", B(m_bBlendFlatAreas)),
          Cmd(1468, "..."),  // at the check's right end
          C(1471, "Keep detail out of blended areas", B(m_bProtectBlended)),
      }, 1460, "advanced_switches"},
      {0, "", {
          Label("Vortex Engine (shared by Sky Vortex and Flat Area Direction = Vortex Engine)", 3),
          Cmd(1529, "Vortex Settings..."),
          Label("Pre-Blend (simplifies busy texture in the SOURCE, before every other feature reads it)", 3),
          C(1534, "Pre-Blend", B(m_bPreBlend)),
          Cmd(1535, "Pre-Blend Settings..."),
      }, 0, "", true},
  }});
  return pages;
}

EditorPage BuildMain() {
  return {228, "Template Editor", {
      {1037, "Brush Objects", {
          RO(1001, "Color Jpg", M(m_sColourMapPath)),
          Cmd(1188, "..."),
          RO(1002, "Alpha Jpg", M(m_sAlphaMapPath)),
          Cmd(1189, "..."),
          U(1009, "Objects", MN("m_nObjectCount", m_nObjectCount)),
          U(1011, "Min Size", MN("m_nMinZoom", m_nMinZoom)),
          U(1012, "Max Size", MN("m_nMaxZoom", m_nMaxZoom)),
          C(1006, "Mirrored", MN("m_nMirrored", m_nMirrored)),
          U(1238, "Fill Canvas with object", M(nFillCanvas)),
      }, 1458, "template_main"},
      {1036, "Painting", {
          Combo(1039, "Type",
                {"Normal Color Painting", "Grayscale Painting", "Watercolor (transparent, blurry)",
                 "Expressive Color Style", "Portrait with Simplify A (*Legacy)",
                 "Portrait with Simplify B (*Legacy)", "Portrait with Segmentation (*Legacy)",
                 "Dry Reveal Only"},
                M(m_nTemplateType)),
          U(1194, "Rel Strokes", M(m_nNumStrokes)),
          U(1195, "Details", M(m_nDetails)),
          Combo(1196, "Cycles",
                {"One Simple Cycle (WYL 2.0)", "UnderP 50, DR, Detail 50 (Default)",
                 "UnderP 40, Med 20, DR, Detail 40", "UnderP 50, DR, Detail All 100",
                 "UnderP 50, DR, Detail 50, every 2nd"},
                M(m_nCycles)),
          C(1007, "Natural Borders", M(m_bBorder)),
          C(1008, "Thick Paint", M(m_bCoverPaint)),
      }, 1451, "template_stroke"},
      {1035, "Ground", {
          Radio({1040, 1041, 1042}, {"Canvas", "Paper", "User"}, M(m_nGround)),
          C(1147, "Color", M(bBGColor)),
          C(1266, "Treat as white", M(bBGColorAsWhite)),
      }, 1448, "template_canvas"},
      {1034, "Description", {
          Txt(1005, "Description", T(m_sDescription)),
          Txt(1201, "Keywords", T(m_sKeywords)),
      }},
  }};
}

#undef M
#undef MN
#undef S
#undef SN
#undef B
#undef N
#undef T

}  // namespace

const EditorPage& TemplateEditorMainPage() {
  static const EditorPage page = BuildMain();
  return page;
}

const std::vector<EditorPage>& TemplateEditorSheets() {
  static const std::vector<EditorPage> pages = BuildSheets();
  return pages;
}

const EditorField* FindEditorField(const EditorPage& page, int id) {
  for (const auto& s : page.sections)
    for (const auto& f : s.fields) {
      if (f.id == id) return &f;
      for (int c : f.choiceIds)
        if (c == id) return &f;
    }
  return nullptr;
}

std::string GetEffectDisplayName(const std::string& path) {
  std::string s = path;
  if (auto slash = s.find_last_of("\\/"); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.find_last_of('.'); dot != std::string::npos && dot > 0) s = s.substr(0, dot);
  for (char& c : s)
    if (c == '_') c = ' ';
  bool start = true;
  for (char& c : s) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!space && start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = space;
  }
  return "Vortrel: " + s;
}

EffectButtonLook EffectSlotLook(const std::string& path, const std::string& emptyCaption, bool makesMask) {
  EffectButtonLook l;
  if (!path.empty()) {
    l.caption = GetEffectDisplayName(path);
    l.scheme = makesMask ? 2 : 1;
    l.highlighted = true;
  } else {
    l.caption = emptyCaption;
    l.scheme = 0;
    l.highlighted = emptyCaption == kInternal;  // the built-in processing runs
  }
  return l;
}

bool IsEditorControlEnabled(const CStyleTemplate& t, int page, int id) {
  const CMakeZefModel& m = t.m_settings;
  const StyleSettingsFields& s = m.m_style;
  const bool dryOnly = m.m_nTemplateType == 7;
  switch (page) {
    case 268:
      switch (id) {
        case 1285: case 1282: case 1283: case 1006: case 1007: case 1216: case 1201: case 1214: case 1536:
          return !dryOnly;
        case 1008:
          return !s.m_sAddonAll.empty();
        case 1347:
          return !dryOnly && s.m_bMakeUnderpaintMask != 0;
        case 1348:
          return !dryOnly && (s.m_bMakeDetailMask || s.m_bVer7AutogenDetailMask || s.m_bVer7StructAmplDetailMask ||
                              s.m_bVer7StructAmplDetailMaskX2);
        case 1537:
          return !dryOnly && s.m_bDetailField != 0;
        case 1022: case 1147: case 1021:
          if (!dryOnly && s.m_bDetailField) return false;
          return s.m_sAddonDetail.empty() || s.m_bMakeDetailMask == 0;
        default:
          return true;
      }
    case 269: {
      const int method = s.m_nDryRevealVortrel;
      switch (id) {
        case 1004: return method == 2;
        case 1280: case 1001: return method > 1;
        case 1281: case 1006: case 1003: case 1002: case 1231: case 1107: case 1042: case 1043:
        case 1215: case 1216: case 1239: case 1242: case 1232:
          return !dryOnly;
        case 1009: return !dryOnly && s.m_bMakeDryRevealMask != 0;
        case 1219: case 1237: case 1226: case 1224: return m.m_bSegmentation != 0;
        case 1221: case 1233: case 1227: case 1225: return m.m_bSimplify != 0;
        case 1218: case 1220: case 1240: case 1245:
          return !dryOnly && (s.m_bMakeDryRevealMask == 0 || s.m_bMakePortraitMask != 0);
        case 1228: case 1229: case 1230: return method < 3;
        default: return true;
      }
    }
    case 281:
      switch (id) {
        case 1280: case 1214: case 1282: case 1283: case 1216: case 1013: return !dryOnly;
        case 1012: return !dryOnly && s.m_nVrelInsDetailSource != 4;
        case 1002: return s.m_nVrelInsDetailSource != 4;
        default: return true;
      }
    case 294:
      switch (id) {
        case 1319: case 1009: case 1195: return s.m_bApplyOutline != 0;
        case 1320: case 1198: return s.m_bApplyLayer != 0;
        case 1001: case 1002: case 1003: case 1004: case 1322: case 1323: case 1321: return s.m_bApplyColor != 0;
        default: return true;
      }
    case 306: {
      const bool masking = s.m_bValueMaskingEnable != 0;
      const bool artwork = s.m_colorMatch.HasReference();
      switch (id) {
        case 1001: return masking && !s.m_sDryRevealValueMask.empty();
        case 1280: case 1340: case 1007: return masking;
        case 1021: return s.m_colorMatch.m_bCMKeepIntensity == 0;
        case 1363: case 1359: case 1360: case 1362: return s.m_hueStretch.m_bEnabled != 0;
        case 1041: case 1042: case 1043: case 1106: return artwork;
        case 1000: return artwork && s.m_colorMatch.m_nForceColor > 0;
        default: return true;
      }
    }
    case 332: {
      const CBrushEngineParams& b = s.m_brushEngine;
      const bool follow = b.m_bTensorUse != 0, sweep = follow && b.m_bSweepEnable != 0;
      switch (id) {
        case 1001: case 1009: case 1396: case 1397: case 1040: case 1041: case 1107: case 1021: case 1427: case 1484:
          return follow;
        case 1011: return follow && b.m_nTensorThreshType > 0;
        case 1399: return follow && b.m_bDetailCycleOverride != 0;
        case 1400: return follow && b.m_bDetailCycleOverride != 0 && b.m_nTensorThreshType == 1;
        case 1430: case 1431: case 1432: case 1433: case 1434: case 1511: case 1435: case 1437: case 1438: case 1439:
        case 1441: case 1459:
          return sweep;
        case 1436: return sweep && b.m_bSweepScoring != 0;
        case 1440: return sweep && b.m_bSweepScoring2 != 0;
        default: return true;
      }
    }
    case 354: {
      const CAdvancedSwitches& a = s.m_advSwitches;
      const bool edge = a.m_bEdgeOn != 0, line = a.m_bLineOn != 0, sky = a.m_bSky != 0;
      switch (id) {
        case 1493: case 1494: case 1495: case 1496: case 1508: case 1509: case 1540: return edge;
        case 1497: case 1498: case 1499: case 1500: case 1501: case 1502: case 1503: case 1510: return line;
        case 1511: case 1512: return edge && a.m_bEdgeSketch != 0;
        case 1505: return edge || line;
        case 1504: return (edge && a.m_nEdgeInk == 2) || (line && a.m_nLineInk == 2);
        case 1521: case 1522: case 1523: case 1524: case 1525: case 1526: case 1527: case 1533: return sky;
        case 1491: case 1492: return edge || line || sky;
        default: return true;
      }
    }
    case 228:
      if (id == 1266) return m.bBGColor != 0;
      return true;
    case 353:
      if (id == 1468 || id == 1471) return s.m_brushEngine.m_bBlendFlatAreas != 0;
      if (id == 1535) return s.m_brushEngine.m_bPreBlend != 0;
      return true;
    default:
      return true;
  }
}

double HueFactorFromSlider(int p) {
  if (p < 0) return 1.0 / std::max(0.001, 1.0 - p / 100.0);
  if (p > 0) return 1.0 + p / 100.0;
  return 1.0;
}

int HueSliderFromFactor(double x) {
  if (x > 1.0) return int((x - 1.0) * 100.0);
  if (x < 1.0) return int(-(1.0 / std::max(0.001, x) - 1.0) * 100.0);
  return 0;
}

void PrepareEditorMirrors(CStyleTemplate& t) {
  CMakeZefModel& m = t.m_settings;
  const CHueStretch& h = m.m_style.m_hueStretch;
  m.m_nHueFactorPos = m.m_nHueFactorShown = HueSliderFromFactor(h.m_dFactor);
  m.m_nHueWidthPos = m.m_nHueWidthShown = int(h.m_dWidth * 1000.0);
}

void TakeEditorMirrors(CStyleTemplate& t) {
  CMakeZefModel& m = t.m_settings;
  CHueStretch& h = m.m_style.m_hueStretch;
  if (m.m_nHueFactorPos != m.m_nHueFactorShown) {
    h.m_dFactor = HueFactorFromSlider(m.m_nHueFactorPos);
    m.m_nHueFactorShown = m.m_nHueFactorPos;
  }
  if (m.m_nHueWidthPos != m.m_nHueWidthShown) {
    h.m_dWidth = m.m_nHueWidthPos / 1000.0;
    m.m_nHueWidthShown = m.m_nHueWidthPos;
  }
}

void ResetModelToVanilla(CMakeZefModel& m) {
  StyleSettingsFields& s = m.m_style;
  // The main page.
  m.m_nMirrored = 1;
  m.m_nMinZoom = 300;
  m.m_nMaxZoom = 800;
  m.m_nTemplateType = 0;
  m.m_nNumStrokes = 0;
  m.m_nDetails = 0;
  m.m_nCycles = 1;
  m.m_bBorder = 0;
  m.m_nGround = 0;
  m.m_bCoverPaint = 0;
  m.nFillCanvas = 0;
  m.bDisableRotate = m.bDisableSize = 0;
  m.m_nGridX = m.m_nGridY = 0;
  s.m_nEnableMosaic = 0;
  s.m_nBrushLimitAngle = 360;
  s.m_nBrushLimitAngleOffset = 0;
  // "Prep".
  m.nArtsyType = 0;
  m.m_nArtsy = 4;
  m.nArtsyOffset = 0;
  m.m_nWetDry = 0;
  m.nReduceColors = 0;
  m.nLevelsMin = 0;
  m.nLevelsMax = 255;
  m.nSaturation = 100;
  s.m_nSureal = 0;
  s.m_nFaithfull = 128;
  s.m_nOulines = 0;
  s.m_nAdditionalAllCycles = s.m_nAdditionalUnderpaint = s.m_nAdditionalDetail = 128;
  s.m_nOpacityMin = s.m_nOpacityMax = 255;
  s.m_bMakeUnderpaintMask = s.m_bMakeDetailMask = 0;
  s.m_nColorJitter = s.m_bColorJitterHUE = 0;
  s.m_bMakeUnderpaintMaskInvert = s.m_bMakeDetailMaskInvert = 0;
  s.m_bVer6ApplyAddonFirst = 0;
  s.m_bVer7AutogenDetailMask = s.m_bVer7StructAmplDetailMask = s.m_bVer7StructAmplDetailMaskX2 = 0;
  s.m_bDetailField = 0;
  s.m_nDetailFieldThresh = 77;
  for (std::string* p : {&s.m_sFaithfullVEVEV, &s.m_sRealVEVEV, &s.m_sOutlineVEVEV, &s.m_sAddonDetail, &s.m_sAddonAll,
                         &s.m_sAddonUnderpaint})
    p->clear();
  // "Reveal" (its two slot records keep their values).
  for (int i = 0; i < 2; ++i) {
    m.m_nLegacyDetail[i] = m.m_nLegacyBlur[i] = 0;
    m.m_nLegacySmooth[i] = m.m_nLegacyTime[i] = 100;
  }
  m.nSmudgeBorderType = 0;
  m.nSmudgeFidelity = 6;
  m.nSmudgeSmooth = m.nSmudgeTime = 100;
  m.nFocusRing = 0;
  m.nUseSmudge = 2;
  m.m_bProtectPortrait = 0;
  m.bSmudgeOutside = 1;
  m.nMinDetail = 0;
  m.nMaxDetail = 255;
  m.nSmudgeTransp = 128;
  m.nSmudgeTranspMask = 220;
  m.nSmudgeOverlay = 10;
  m.nSmudgeOverlayMask = 30;
  m.m_nSmudgeDarken = m.m_nSmudgeDarkenMask = m.m_nSmudgeLighten = m.m_nSmudgeLightenMask = 0;
  s.m_nDryRevealVortrel = 0;
  s.m_nDryRevealVortrelValue = s.m_nDryRevealMaskValue = s.m_nDryRevealMaskStrength = 128;
  s.m_nDryRevealVortrelStrength = 128;
  s.m_bMakeDryRevealMask = s.m_bMakePortraitMask = 0;
  s.m_sDryRevealVEVEV.clear();
  s.m_sDryRevealMaskVEVEV.clear();
  // "Insert FX.".
  s.m_sVrelInsUnderpaintVEVEV.clear();
  s.m_sVrelInsDryRevealVEVEV.clear();
  s.m_sVrelInsChangeInputVEVEV.clear();
  s.m_sVrelInsDetailVEVEV.clear();
  s.m_nVrelInsUnderpaint = s.m_nVrelInsDryReveal = s.m_nVrelInsChangeInput = s.m_nVrelInsDetail = 128;
  s.m_nVrelInsDetailSource = 1;
  s.m_nVrelInsDetailMode = 0;
  s.m_nVrelInsDetailStrength = 128;
  s.m_bPauseDryReveal = s.m_bStartHighSpeed = s.m_nPauseStop = 0;
  s.m_nVer6PaintSpeedOfLight = s.m_bVer6LightSpeedDetails = 0;
  s.m_nPauseDetailStrokes = 2000;
  // "Post".
  s.m_bApplyOutline = s.m_bApplyLayer = s.m_bApplyColor = 0;
  s.m_sOutlinePreset.clear();
  s.m_sLayerPreset.clear();
  s.m_dHueShift = 0;
  s.m_nBrilliance = 0;
  s.m_dShAmount = 0;
  s.m_dShRadius = 1.5f;
  s.m_nLevelsMin = 0;
  s.m_nLevelsMax = 255;
  s.m_nOverideOutlineStrength = 0;
  // "Art Tone".
  s.m_bValueMaskingEnable = 0;
  s.m_bValueMaskingInDetails = 1;
  s.m_sDryRevealValueMask.clear();
  s.m_nValueMaskingEffValue = 128;
  s.m_dValueMaskingCutOff = 1.0;
  s.m_nValueMaskingType = 0;
  s.m_colorMatch.Reset();
  s.m_bUseInputPalette = 0;
  s.m_hueStretch.Reset();
  s.m_bColorStretchAfterPellix = 0;
  s.m_sPellixRandomizer.clear();
  s.m_nPellixUnderpaintStrength = 128;
  s.m_nPellixStrength = 255;
  s.m_bPellixKeepFine = 0;
  // The slot records of "Prep", "Insert FX." and "Art Tone" are unset.
  for (int slot : {kSlotFaithfull, kSlotReal, kSlotOutline, kSlotAddonDetail, kSlotAddonAll, kSlotAddonUnderpaint,
                   kSlotVrelInsUnderpaint, kSlotVrelInsDryReveal, kSlotVrelInsDetail, kSlotVrelInsChangeInput,
                   kSlotValueMask})
    for (auto& w : s.m_slots[slot].words) w = -1;
  // "Follow": the block's defaults, but what "V9" shows stays.
  const CBrushEngineParams before = s.m_brushEngine;
  CBrushEngineParams& b = s.m_brushEngine;
  b.SetDefaults();
  b.m_bLowFreqUnderpaint = before.m_bLowFreqUnderpaint;
  b.m_bResidualSeeding = before.m_bResidualSeeding;
  b.m_bCoverageTopUp = before.m_bCoverageTopUp;
  b.m_bSweepFairScore = before.m_bSweepFairScore;
  b.m_bBlendFlatAreas = before.m_bBlendFlatAreas;
  b.m_nBlendStrength = before.m_nBlendStrength;
  b.m_nBlendLength = before.m_nBlendLength;
  b.m_nBlendEdgeProtect = before.m_nBlendEdgeProtect;
  b.m_nBlendCover = before.m_nBlendCover;
  b.m_bProtectBlended = before.m_bProtectBlended;
  b.m_bSweepPathColor = before.m_bSweepPathColor;
  b.m_bLongUnderpaintStrokes = before.m_bLongUnderpaintStrokes;
  b.m_bLongDetailStrokes = before.m_bLongDetailStrokes;
  b.m_nSwirlRadius = before.m_nSwirlRadius;
  b.m_nSwirlSpiral = before.m_nSwirlSpiral;
  b.m_nSwirlJitter = before.m_nSwirlJitter;
  b.m_nSwirlCore = before.m_nSwirlCore;
  b.m_nSwirlDriftW = before.m_nSwirlDriftW;
  b.m_nSwirlDrift = before.m_nSwirlDrift;
  b.m_nSwirlSpin = before.m_nSwirlSpin;
  b.m_nSwirlFalloff = before.m_nSwirlFalloff;
  b.m_nSwirlCount = before.m_nSwirlCount;
  b.m_nSwirlSeed = before.m_nSwirlSeed;
  b.m_nSwirlMapSize = before.m_nSwirlMapSize;
  b.m_nSwirlAnchor = before.m_nSwirlAnchor;
  b.m_nSwirlAnchorN = before.m_nSwirlAnchorN;
  b.m_nSwirlFlatThresh = before.m_nSwirlFlatThresh;
  b.m_nSwirlFlatBlur = before.m_nSwirlFlatBlur;
  b.m_nSwirlResidual = before.m_nSwirlResidual;
  b.m_nSwirlBake = before.m_nSwirlBake;
  b.m_bPreBlend = before.m_bPreBlend;
  b.m_nPreBlendStrength = before.m_nPreBlendStrength;
  b.m_nPreBlendLength = before.m_nPreBlendLength;
  b.m_nPreBlendEdge = before.m_nPreBlendEdge;
  b.m_nPreBlendCover = before.m_nPreBlendCover;
  b.m_nPreBlendStructure = before.m_nPreBlendStructure;
  b.m_nPreBlendDetail = before.m_nPreBlendDetail;
  b.m_nPreBlendDir = before.m_nPreBlendDir;
  s.m_bSREunderpaint = s.m_bSREDetail = 0;
  // "Ink".
  s.m_advSwitches.SetDefaults();
  // A brand new template: no file, no variation.
  m.m_sVariationDescription.clear();
  m.m_sVariationFileName.clear();
  m.m_sVariationNumber = "000";
}

void ResetEditorToVanilla(CStyleTemplate& t) {
  ResetModelToVanilla(t.m_settings);
  t.m_sDescription = "A clever description";
}

EffectButtonLook EditorSlotLook(const CStyleTemplate& t, int page, const EditorField& slot) {
  const StyleSettingsFields& s = t.m_settings.m_style;
  EditorValueRef v = slot.ref(const_cast<CStyleTemplate&>(t));
  std::string path = v.s ? *v.s : std::string();
  bool mask = false;
  if (page == 268 && slot.id == 1283) mask = s.m_bMakeDetailMask != 0;
  if (page == 268 && slot.id == 1285) mask = s.m_bMakeUnderpaintMask != 0;
  if (page == 269 && slot.id == 1281) mask = s.m_bMakeDryRevealMask != 0;
  // The main dry reveal's effect is only used by the methods that run one.
  if (page == 269 && slot.id == 1280 && s.m_nDryRevealVortrel <= 1) path.clear();
  return EffectSlotLook(path, slot.emptyCaption, mask);
}

std::string EditorSlotSearchWord(const CStyleTemplate& t, int page, const EditorField& slot) {
  if (page == 269 && slot.id == 1280) return t.m_settings.m_style.m_nDryRevealVortrel == 1 ? "dryreveal" : "hq";
  return slot.searchWord;
}

}  // namespace wyl
