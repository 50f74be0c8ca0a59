#include "templates/template_editor_fields.h"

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
EditorField Slot(int id, const char* name, Getter g, std::string empty, int scale = 255) {
  EditorField f = Edit(K::kEffectSlot, id, "", name, std::move(g));
  f.emptyCaption = std::move(empty);
  f.scale = scale;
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

const char* kInternal = "Internal Effect";
const char* kNoEffect = "No Effect";

std::vector<EditorPage> BuildSheets() {
  std::vector<EditorPage> pages;
  // Sheet 1.
  pages.push_back({268, "Prep", {
      {1045, "Wylvora Settings", {
          Slot(1280, S(m_sFaithfullVEVEV), kInternal),
          U(1213, "Faithful/Impress", S(m_nFaithfull)),
          Slot(1281, S(m_sRealVEVEV), kInternal),
          U(1212, "Wobbly Edge", S(m_nSureal)),
      }},
      {1044, "Palette and Paint Mixing", {
          Radio({1106, 1108}, {"Mix Color+Intensity (Default)", "Mix Color Only"}, M(nArtsyType)),
          U(1205, "Exp-Real (0...8)", M(m_nArtsy)),
          U(1217, "Offset <0...255>", M(nArtsyOffset)),
          U(1202, "Dry-Wet (0...8)", M(m_nWetDry)),
          D(1294, "Random Brush Opacity Load from", S(m_nOpacityMin)),
          D(1295, "to <0...255>", S(m_nOpacityMax)),
          D(1296, "Color Jitter", S(m_nColorJitter)),
          C(1009, "Jitter Hue only", S(m_bColorJitterHUE)),
      }},
      {1048, "Image Preparation", {
          U(1246, "Reduce Colors (0 = OFF)", M(nReduceColors)),
          U(1234, "Levels", M(nLevelsMin)),
          U(1235, "-", M(nLevelsMax)),
          U(1236, "Saturation <default 100>", M(nSaturation)),
          Slot(1284, S(m_sAddonAll), kNoEffect),
          D(1215, "Add-on Effect (0...255)", S(m_nAdditionalAllCycles)),
          C(1008, "Apply before all other effects", SN("m_bApplyAddonFirst", m_bVer6ApplyAddonFirst)),
      }},
      {1050, "Underpaint Cycle", {
          Slot(1285, S(m_sAddonUnderpaint), kNoEffect),
          D(1216, "Add-on Effect (0...255)", S(m_nAdditionalUnderpaint)),
          C(1006, "Make Exclusion Mask", S(m_bMakeUnderpaintMask)),
          C(1347, "Invert", S(m_bMakeUnderpaintMaskInvert)),
      }},
      {1049, "Detail Cycle", {
          Slot(1282, S(m_sOutlineVEVEV), kInternal, 5),
          D(1201, "Outlines (0...5)", S(m_nOulines)),
          Slot(1283, S(m_sAddonDetail), kNoEffect),
          D(1214, "Add-on Effect (0...255)", S(m_nAdditionalDetail)),
          C(1007, "Make Exclusion Mask", S(m_bMakeDetailMask)),
          C(1348, "Invert", S(m_bMakeDetailMaskInvert)),
          C(1022, "Quad Tree Mask (Wide)", S(m_bVer7AutogenDetailMask)),
          C(1147, "Structure Mask", S(m_bVer7StructAmplDetailMask)),
          C(1021, "Structure x 2", S(m_bVer7StructAmplDetailMaskX2)),
          C(1536, "Detail Field (V9)", S(m_bDetailField)),
          Rng(1537, "Detail field (0...255)", S(m_nDetailFieldThresh), 0, 255),
      }},
  }});
  // Sheet 2.
  pages.push_back({269, "Reveal", {
      {1045, "*Legacy Input Prep", {
          U(1219, "Detail <0=off,..8>", MN("m_nSegDetail", m_nLegacyDetail[0])),
          U(1237, "Blur", MN("m_nSegBlur", m_nLegacyBlur[0])),
          U(1226, "Smooth", MN("m_nSegSmooth", m_nLegacySmooth[0])),
          U(1224, "Time", MN("m_nSegTime", m_nLegacyTime[0])),
          U(1221, "Detail <0=off,..8>", MN("m_nSimplifyDetail", m_nLegacyDetail[1])),
          U(1233, "Blur", MN("m_nSimplifyBlur", m_nLegacyBlur[1])),
          U(1227, "Smooth", MN("m_nSimplifySmooth", m_nLegacySmooth[1])),
          U(1225, "Time", MN("m_nSimplifyTime", m_nLegacyTime[1])),
      }},
      {1038, "Dry Reveal (Before Detail Step)", {
          U(1228, "Detail <1...8>", M(nSmudgeFidelity)),
          U(1229, "Smooth", M(nSmudgeSmooth)),
          U(1230, "Time", M(nSmudgeTime)),
          U(1231, "Omit Border", M(nFocusRing)),
          Combo(1232, "Border", {"Normal Border ", "Lighten Border", "Darken Border"}, M(nSmudgeBorderType)),
          Radio({1107, 1042, 1043}, {"Only If Mask", "Require Mask", "Always"}, M(nUseSmudge)),
      }},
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
      }},
      {1282, "Main Dry Reveal Method", {
          Radio({1040, 1048, 1041, 1044, 1047},
                {"Dry Reveal of PREP (as in v.3.x)", "Dry Reveal Fine", "Vortrel + Dry Reveal Fine",
                 "Vortrel of PREP", "Vortrel Fine"},
                S(m_nDryRevealVortrel)),
          Slot(1280, S(m_sDryRevealVEVEV), kNoEffect),
          D(1001, "Main Value <0...255>", S(m_nDryRevealVortrelValue)),
          D(1004, "DR/Vortrel <0...255>", S(m_nDryRevealVortrelStrength)),
      }},
      {1283, "Dry Reveal Mask", {
          Slot(1281, S(m_sDryRevealMaskVEVEV), "Main Dry Reveal"),
          D(1002, "Value <0...255>", S(m_nDryRevealMaskValue)),
          D(1003, "Strength", S(m_nDryRevealMaskStrength)),
          C(1006, "Make Exclusion Mask", S(m_bMakeDryRevealMask)),
          C(1009, "P.Mask", S(m_bMakePortraitMask)),
      }},
  }});
  // Sheet 9.
  pages.push_back({354, "Ink", {
      {1490, "Flow Ink", {
          Radio({1491, 1492}, {"Before Underpaint", "At Detail Start"}, N(m_nTiming)),
          C(1531, "Edge Layer", N(m_bEdgeOn)),
          Rng(1493, "Strength", N(m_nEdgeStrength), 0, 100),
          Rng(1494, "Cutoff", N(m_nEdgeCutoff), 0, 100),
          Rng(1495, "Solid Point", N(m_nEdgeSolid), 0, 100),
          Rng(1508, "Thickness (1-11)", N(m_nEdgeThick), 1, 11),
          C(1532, "Flow Lines", N(m_bLineOn)),
          Rng(1497, "Strength", N(m_nLineStrength), 0, 100),
          Rng(1498, "Density", N(m_nLineDensity), 0, 150),
          Rng(1504, "Boost Color", N(m_nColorBoost), 0, 100),
      }},
      {1518, "Sky Vortex", {
          C(1519, "Sky Vortex", N(m_bSky)),
          Rng(1521, "Strength", N(m_nSkyStrength), 0, 100),
          Rng(1522, "Tone Band", N(m_nSkyBand), 0, 60),
          Rng(1525, "Stroke Length", N(m_nSkyLen), 20, 500),
          Rng(1533, "Stroke Width", N(m_nSkyWidth), 10, 600),
          Rng(1526, "Coverage", N(m_nSkyCoverage), 50, 1200),
          Cmd(1528, "More..."),
      }},
  }});
  // Sheet 3.
  pages.push_back({281, "Insert FX.", {
      {1045, "Inserted Effects", {
          Slot(1280, S(m_sVrelInsUnderpaintVEVEV), kNoEffect),
          D(1214, "Effect Value (0...255)", S(m_nVrelInsUnderpaint)),
          Slot(1281, S(m_sVrelInsDryRevealVEVEV), kNoEffect),
          D(1215, "Effect Value (0...255)", S(m_nVrelInsDryReveal)),
          Slot(1283, S(m_sVrelInsChangeInputVEVEV), kNoEffect),
          D(1216, "Effect Value (0...255)", S(m_nVrelInsChangeInput)),
          Slot(1282, S(m_sVrelInsDetailVEVEV), kNoEffect),
          Combo(1013, "Effect Source",
                {"PREP Source", "Source 2X", "Output After DR", "Dry Reveal Only", "Dry Reveal -> Input"},
                S(m_nVrelInsDetailSource)),
          D(1001, "Effect Value <0...255>", S(m_nVrelInsDetail)),
          Combo(1012, "Mode",
                {"Normal", "Multiply", "Lighten", "Darken", "Soft Light", "Hard Light", "Overlay", "Screen",
                 "Color", "Luminosity"},
                S(m_nVrelInsDetailMode)),
          D(1002, "Strength <0...255>", S(m_nVrelInsDetailStrength)),
      }},
      {1048, "Continuity", {
          C(1006, "Pause at the end of Dry Reveal", S(m_bPauseDryReveal)),
          Radio({1040, 1041, 1107}, {"Never Stop", "Pause after", "Stop after"}, S(m_nPauseStop)),
          D(1009, "relative strokes in Detail cycle", S(m_nPauseDetailStrokes)),
          C(1008, "Speed over Precision", S(m_bStartHighSpeed)),
          Radio({1042, 1043, 1106, 1045}, {"Default Speed (4)", "Faster (2)", "LightSpeed (1)", "Precise (6)"},
                SN("m_nPaintSpeedOfLight", m_nVer6PaintSpeedOfLight)),
          C(1007, "Use Fastest Speed for Detail Brushes", SN("m_bLightSpeedDetails", m_bVer6LightSpeedDetails)),
      }},
  }});
  // Sheet 4.
  pages.push_back({294, "Post", {
      {1034, "Post Processing (After Stop)", {
          C(1006, "Apply Outline Preset", S(m_bApplyOutline)),
          RO(1319, "Outline preset", S(m_sOutlinePreset)),
          D(1009, "Strength (0-def,1...255)", S(m_nOverideOutlineStrength)),
          C(1007, "Apply Layer Preset", S(m_bApplyLayer)),
          RO(1320, "Layer preset", S(m_sLayerPreset)),
      }},
      {1039, "Color Correction", {
          C(1008, "Apply Color Correction", S(m_bApplyColor)),
          D(1322, "Levels Min", S(m_nLevelsMin)),
          D(1323, "Levels Max", S(m_nLevelsMax)),
          Real(1001, "Micro Hue Shift", S(m_dHueShift)),
          D(1002, "Color Brilliance", S(m_nBrilliance)),
          Real(1003, "Sharpen Amount", S(m_dShAmount)),
          Real(1004, "Sharpen Radius", S(m_dShRadius)),
      }},
  }});
  // Sheet 6.
  pages.push_back({306, "Art Tone", {
      {1045, "Value Masking", {
          C(1006, "Enable Value Masking", S(m_bValueMaskingEnable)),
          C(1007, "Apply Value Masking for Details Cycle as well", S(m_bValueMaskingInDetails)),
          Slot(1280, S(m_sDryRevealValueMask), kNoEffect),
          D(1001, "Effect Value", S(m_nValueMaskingEffValue)),
          Real(1340, "Mask Cut-off", S(m_dValueMaskingCutOff)),
          Combo(1013, "Apply Mask to Brush if:",
                {"Positive+Negative", "Negative (Dark Background)", "Positive (Light Background)"},
                S(m_nValueMaskingType)),
      }},
      {1044, "Art Tone", {
          Radio({1040, 1041, 1042, 1043, 1106},
                {"Disabled ", "Soft Match", "Full Color Match", "Histogram Match", "Deep Match"},
                SN("m_nArtToneMode", m_colorMatch.m_nForceColor)),
          C(1008, "Keep Intensity (recommended)", SN("m_bKeepIntensity", m_colorMatch.m_bCMKeepIntensity)),
          C(1021, "Equalize", SN("m_bEqualize", m_colorMatch.m_bCMEqualize)),
          C(1539, "Use Art Tone Palette", S(m_bUseInputPalette)),
      }},
      {1048, "Color Stretch and Pellix", {
          C(1361, "Color Stretch", SN("m_bColorStretch", m_hueStretch.m_bEnabled)),
          C(1363, "Apply After Pellix Randomizer", S(m_bColorStretchAfterPellix)),
          RO(1009, "Pellix Randomizer", S(m_sPellixRandomizer)),
          D(1011, "Strength", S(m_nPellixUnderpaintStrength)),
          D(1376, "Dry Reveal", S(m_nPellixStrength)),
          C(1147, "Kepp DR @ Max Rez", S(m_bPellixKeepFine)),
      }},
  }});
  // Sheet 7.
  pages.push_back({332, "Follow", {
      {1045, "Follow Image Features", {
          C(1006, "Follow Image Features", B(m_bTensorUse)),
          C(1484, "Coherent Angles (V9)", B(m_bCoherentDabAngles)),
          D(1001, "Brushes Angle Offset", B(m_nInitialBrushOrientDegrees)),
          D(1009, "Feature Map Size (def=512)", B(m_nTensorMapSize)),
          D(1396, "Regularization", B(m_nRegularization)),
          D(1397, "Threshold (0-256)", B(m_nTensorThreshold)),
          C(1021, "Detail Threshold", B(m_bDetailCycleOverride)),
          D(1399, "Detail threshold value", B(m_nDCThreshold)),
          Radio({1040, 1041, 1107}, {"Random Angle", "Angle", "Vortex Engine"}, B(m_nTensorThreshType)),
          D(1011, "Flat-area angle", B(m_nThreshAngleDegrees)),
          D(1400, "Detail Angle", B(m_nDCThresholdAngle)),
          C(1007, "Use URB in Underpaint cycle", S(m_bSREunderpaint)),
          C(1008, "Use URB in Detail Cycle", S(m_bSREDetail)),
      }},
      {1426, "Sweep (Curved Strokes)", {
          C(1427, "Sweep (Curved Strokes)", B(m_bSweepEnable)),
          Rng(1441, "Min Sweep Span (0-40)", B(m_nSweepMinSpan), 0, 40),
          D(1439, "Min Length (40-90)", B(m_nSweepMinLen)),
          D(1431, "End Caps (5-40)", B(m_nSweepCapFraction)),
          D(1432, "Curvature (20-120)", B(m_nSweepTurnLimit)),
          D(1434, "Chain (0-6)", B(m_nSweepMaxChain)),
          D(1430, "Max Length (100-300)", B(m_nSweepStretchCeil)),
          C(1459, "Flowing Strokes", B(m_bSweepFlowing)),
          Cmd(1016, "Brush Template Preview..."),
      }},
  }});
  // Sheet 8.
  pages.push_back({353, "V9", {
      {1460, "V9 Engine", {
          C(1461, "Low-frequency underpaint", B(m_bLowFreqUnderpaint)),
          C(1462, "Residual seeding", B(m_bResidualSeeding)),
          C(1463, "Coverage top-up", B(m_bCoverageTopUp)),
          C(1464, "Fair sweep scoring (v9)", B(m_bSweepFairScore)),
          C(1485, "Sample Color during Sweep", B(m_bSweepPathColor)),
          C(1487, "Force Stroke Chains in Underpaint", B(m_bLongUnderpaintStrokes)),
          C(1486, "Force Stroke Chains in Detail", B(m_bLongDetailStrokes)),
      }},
      {1466, "Flat Areas", {
          C(1467, "Blend Flat Areas", B(m_bBlendFlatAreas)),
          Cmd(1468, "Flat Area Blending..."),
          C(1471, "Keep detail out of blended areas", B(m_bProtectBlended)),
      }},
      {1530, "Vortex Engine and Pre-Blend", {
          Cmd(1529, "Vortex Settings..."),
          C(1534, "Pre-Blend", B(m_bPreBlend)),
          Cmd(1535, "Pre-Blend Settings..."),
      }},
  }});
  return pages;
}

EditorPage BuildMain() {
  return {228, "Template Editor", {
      {1037, "Brush Objects", {
          U(1009, "Objects", MN("m_nObjectCount", m_nObjectCount)),
          U(1011, "Min Size", MN("m_nMinZoom", m_nMinZoom)),
          U(1012, "Max Size", MN("m_nMaxZoom", m_nMaxZoom)),
          C(1006, "Mirrored", MN("m_nMirrored", m_nMirrored)),
          U(1238, "Fill Canvas with object", M(nFillCanvas)),
      }},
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
      }},
      {1035, "Ground", {
          Radio({1040, 1041, 1042}, {"Canvas", "Paper", "User"}, M(m_nGround)),
          C(1147, "Color", M(bBGColor)),
          C(1266, "Treat as white", M(bBGColorAsWhite)),
      }},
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
    l.highlighted = emptyCaption == kInternal;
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

}  // namespace wyl
