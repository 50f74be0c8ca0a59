// The catalogue table. Keys are the vocabulary through which painting settings
// cross subsystems: templates, knob panel files, value loading and variation
// writing all name parameters by exactly these strings (typos included).
#include "painting/param_catalogue.h"

#include <algorithm>
#include <utility>

namespace wyl {

namespace {

using E = ParamCatalogueEntry;
constexpr E::Kind kDivider = E::kDivider;
constexpr E::Kind kParam = E::kParam;
constexpr E::Kind kEffect = E::kEffect;
constexpr E::Kind kLink = E::kLink;

// clang-format off
constexpr ParamCatalogueEntry kTable[] = {
    {kDivider, "", "", "General", 100, 0, 0, 0, "", ""},
    {kParam, "m_nNumStrokes", "Base Stroke Count", "Base Number of Strokes", 7, 500, 10000, 0, "", ""},
    {kParam, "m_nDetails", "Detail Brushes Time", "Underpaint/Detail Brushes Time", 5, 1, 7, 0, "", ""},
    {kParam, "m_nQuality", "Speed/Quality", "Speed/Quality", 5, 1, 7, 0, "", ""},
    {kDivider, "", "", "Canvas", 100, 0, 0, 0, "", ""},
    {kParam, "m_bCoverPaint", "Thick Paint", "Thick Paint", 2, 0, 1, 0, "", ""},
    {kParam, "m_bRealCanvas", "Real Canvas", "Real Canvas", 2, 0, 1, 0, "", ""},
    {kParam, "m_bClearCanvas", "Clear Canvas", "Clear Canvas", 2, 0, 1, 0, "", ""},
    {kParam, "m_bBorder", "Natural Borders", "Natural Borders", 2, 0, 1, 0, "", ""},
    {kParam, "m_bScaleBr", "Scale Brushes", "Scale Detail Brushes with Canvas", 2, 0, 1, 0, "", ""},
    {kParam, "bBGColor", "Canvas Color", "Use Canvas Color", 2, 0, 1, 0, "", ""},
    {kParam, "cBGColor", "Canvas Color", "Canvas Color", 12, 0, 1, 0, "", ""},
    {kLink, "cBGColor", "", "", 0, 0, 0, 0, "", "bBGColor"},
    {kParam, "bBGColorAsWhite", "BG As White", "Pretend BG Color is White", 2, 0, 1, 0, "", ""},
    {kParam, "nFillCanvas", "Fill Canvas With Brush Nr.", "Initial Fill with brush", 0, 0, 100, 0, "", ""},
    {kDivider, "", "", "Brush Settings", 100, 0, 0, 0, "", ""},
    {kParam, "m_nMinZoom", "Min Brush Size", "Min Size", 0, 50, 1000, 0, "", ""},
    {kParam, "m_nMaxZoom", "Max Brush Size", "Max Size", 0, 50, 1000, 0, "", ""},
    {kParam, "m_bBrushSmartSize", "Brush Smart Sz", "Smart Size", 2, 0, 1, 0, "", ""},
    {kParam, "opack.reflection", "Brush Mirrored", "Use Mirrored", 2, 0, 1, 0, "", ""},
    {kParam, "bDisableRotate", "Dis. Rotate", "Disable Brush Rotate", 2, 0, 1, 0, "", ""},
    {kParam, "bDisableSize", "Dis. Size", "Disable Brush Size", 2, 0, 1, 0, "", ""},
    {kParam, "m_nEnableMosaic", "Mosaic OFF|Mosaic ON|Mosaic U:ON, D:OFF|Mosaic U:OFF, D:ON|Mosaic Reset after U", "Mosaic Engine", 6, 0, 4, 0, "", ""},
    {kParam, "m_nBrushLimitAngle", "Brush Angle MAX", "Brush Angle Max", 1, 0, 360, 0, "", ""},
    {kParam, "m_nBrushLimitAngleOffset", "Brush Angle Ofset", "Brush Angle Offset", 1, -180, 180, 0, "", ""},
    {kDivider, "", "", "Wylvora Settings", 100, 0, 0, 0, "", ""},
    {kParam, "m_nSureal", "Wobbly Edge", "Wobbly Edge", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sRealVEVEV", "Wobbly Edge Vortrel", "Wobbly Vortrel", 8, 0, 0, 0, "surreal", "m_nSureal"},
    {kParam, "m_nDynamic", "Faithful/Impress", "Faithfull/Impress Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sFaithfullVEVEV", "Faithful/Impress", "F/I Vortrel", 8, 0, 0, 0, "impression", "m_nDynamic"},
    {kDivider, "", "", "Palette and Color Mixing", 100, 0, 0, 0, "", ""},
    {kParam, "m_nArtsy", "Color Mix Exp/Real", "Expressive/Realisitic", 5, 0, 8, 0, "", ""},
    {kParam, "nArtsyOffset", "Color Mix Offset", "Exp/Real Offset", 0, 0, 64, 1, "", ""},
    {kParam, "nArtsyType", "Mix Color+Intensity|Mix Color only", "Exp/Real Type", 6, 0, 1, 0, "", ""},
    {kParam, "m_nWetDry", "Dry/Wet", "Dry/Wet", 5, 0, 8, 0, "", ""},
    {kParam, "m_nOpacityMin", "MIN Random Brush Opacity", "Random Brush Opacity (MIN)", 1, 0, 255, 0, "", ""},
    {kParam, "m_nOpacityMax", "MAX Random Brush Opacity", "Random Brush Opacity (MAX)", 1, 0, 255, 0, "", ""},
    {kParam, "m_nColorJitter", "Color Jitter", "Color Jitter", 1, 0, 255, 0, "", ""},
    {kParam, "m_bColorJitterHUE", "HUE Jitter", "HUE Jitter", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Image PREP", 100, 0, 0, 0, "", ""},
    {kParam, "nReduceColors", "PREP Reduce Colors", "Reduce Colors", 1, 0, 64, 1, "", ""},
    {kParam, "nSaturation", "PREP Saturation", "Saturation", 1, 0, 150, 0, "", ""},
    {kParam, "m_nAdditionalAllCycles", "PREP Addon Effect Value", "Addon Effect Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sAddonAll", "PREP Vortrel", "Addon Effect Vortrel", 8, 0, 0, 0, "addon", "m_nAdditionalAllCycles"},
    {kParam, "m_bVer6ApplyAddonFirst", "PREP First", "Apply First", 2, 0, 1, 0, "", ""},
    {kParam, "nLevelsMin", "PREP Levels Min", "Levels MIN", 1, 0, 255, 0, "", ""},
    {kParam, "nLevelsMax", "PREP Levels MAX", "Levels MAX", 1, 0, 255, 0, "", ""},
    {kDivider, "", "", "Underpaint Cycle", 100, 0, 0, 0, "", ""},
    {kParam, "m_nAdditionalUnderpaint", "UNDER Addon", "Addon Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sAddonUnderpaint", "Underpaint Vortrel", "Underpaint Vortrel", 8, 0, 0, 0, "addon", "m_nAdditionalUnderpaint"},
    {kParam, "m_bMakeUnderpaintMask", "U Excl Maks", "Exclusion mask", 2, 0, 1, 0, "", ""},
    {kParam, "m_bMakeUnderpaintMaskInvert", "U Mask INV", "Exclusion mask Invert", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Detail Cycle", 100, 0, 0, 0, "", ""},
    {kParam, "m_nOutline", "Outline", "Outline", 5, 0, 5, 0, "", ""},
    {kEffect, "m_sOutlineVEVEV", "Outline Vortrel", "Outline Vortrel", 8, 0, 0, 0, "outline", "m_nOutline"},
    {kParam, "m_nAdditionalDetail", "DETAIL Addon", "Addon Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sAddonDetail", "Detail Addon Vortrel", "Addon Vortrel", 8, 0, 0, 0, "addon", "m_nAdditionalDetail"},
    {kParam, "m_bMakeDetailMask", "D Excl Maks", "Exclusion mask", 2, 0, 1, 0, "", ""},
    {kParam, "m_bMakeDetailMaskInvert", "D Mask INV", "Exclusion mask Invert", 2, 0, 1, 0, "", ""},
    {kParam, "m_bVer7AutogenDetailMask", "QT Mask (W)", "Auto Quad Tree Mask (Wide)", 2, 0, 1, 0, "", ""},
    {kParam, "m_bVer7StructAmplDetailMask", "Struct Mask", "Auto Structure Mask", 2, 0, 1, 0, "", ""},
    {kParam, "m_bVer7StructAmplDetailMaskX2", "Struct Mask x2", "Auto Structure Mask (X2)", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Dry Reveal Settings", 100, 0, 0, 0, "", ""},
    {kParam, "nUseSmudge", "Dry Reveal Only If Mask|Dry Reveal Require Mask|Dry Reveal Always", "Condition", 6, 0, 2, 0, "", ""},
    {kParam, "nSmudgeFidelity", "Dry Reveal Detail", "Detail", 5, 1, 8, 0, "", ""},
    {kParam, "nSmudgeSmooth", "Dry Reveal Smooth", "Smooth", 1, 0, 255, 0, "", ""},
    {kParam, "nSmudgeTime", "Dry Reveal Time", "Time", 1, 0, 255, 0, "", ""},
    {kParam, "nFocusRing", "Dry Reveal Border", "Omit Border", 1, 0, 255, 0, "", ""},
    {kParam, "nSmudgeBorderType", "Dry Reveal Normal Border|Dry Reveal Lighten Border|Dry Reveal Darken Border", "Border Type", 6, 0, 2, 0, "", ""},
    {kDivider, "", "", "Dry Reveal Normal", 100, 0, 0, 0, "", ""},
    {kParam, "nSmudgeOverlay", "Dry Reveal Overlay", "Overlay", 0, 0, 255, 0, "", ""},
    {kParam, "m_nSmudgeDarken", "Dry Reveal Darken", "Darken", 0, 0, 255, 0, "", ""},
    {kParam, "m_nSmudgeLighten", "Dry Reveal Lighten", "Lighten", 0, 0, 255, 0, "", ""},
    {kParam, "nSmudgeTransp", "Dry Reveal Strength", "Strength", 0, 0, 255, 0, "", ""},
    {kDivider, "", "", "Dry Reveal w/ Portrait Mask", 100, 0, 0, 0, "", ""},
    {kParam, "nSmudgeOverlayMask", "Dry Reveal Overlay PM", "Overlay", 0, 0, 255, 0, "", ""},
    {kParam, "m_nSmudgeDarkenMask", "Dry Reveal Darken PM", "Darken", 0, 0, 255, 0, "", ""},
    {kParam, "m_nSmudgeLightenMask", "Dry Reveal Lighten PM", "Lighten", 0, 0, 255, 0, "", ""},
    {kParam, "nSmudgeTranspMask", "Dry Reveal Strength PM", "Strength", 0, 0, 255, 0, "", ""},
    {kDivider, "", "", "Portrait Mask", 100, 0, 0, 0, "", ""},
    {kParam, "m_bProtectPortrait", "PM + Detail", "Combine PM with Detail", 2, 0, 1, 0, "", ""},
    {kParam, "bSmudgeOutside", "DR Outside PM", "Portrait mask DR Outside Mask", 2, 0, 1, 0, "", ""},
    {kParam, "nMaxDetail", "Opacity PM Normal", "Portrait mask Normal Opacity", 0, 0, 255, 0, "", ""},
    {kParam, "nMinDetail", "Opacity PM Mask", "Portrait mask PM Opacity", 0, 0, 255, 0, "", ""},
    {kDivider, "", "", "Main Dry Reveal Method", 100, 0, 0, 0, "", ""},
    {kParam, "m_nDryRevealVortrel", "Dry Reveal PREP|Dry Reveal FINE|Dry Reveal Vortrel+FINE|Dry Reveal Vortrel PREP|Dry Reveal Vortrel FINE", "DR Method", 6, 0, 4, 0, "", ""},
    {kParam, "m_nDryRevealVortrelStrength", "Dry Reveal DR/Vortrel", "DR/Vortrel", 1, 0, 255, 0, "", ""},
    {kParam, "m_nDryRevealVortrelValue", "Dry Reveal Main Value", "DR Main Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sDryRevealVEVEV", "Dry Reveal Vortrel", "DR Vortrel", 8, 0, 0, 0, "dryreveal", "m_nDryRevealVortrelValue"},
    {kDivider, "", "", "Dry Reveal MAsk/Portrait Mask", 100, 0, 0, 0, "", ""},
    {kParam, "m_nDryRevealMaskStrength", "DR Mask Strength", "Strength", 1, 0, 255, 0, "", ""},
    {kParam, "m_nDryRevealMaskValue", "DR Mask Value", "Mask Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sDryRevealMaskVEVEV", "Dry Reveal Vortrel", "DR Vortrel", 8, 0, 0, 0, "portrait", "m_nDryRevealMaskValue"},
    {kParam, "m_bMakeDryRevealMask", "DR Exclusion Mask", "Make Exclusion Mask", 2, 0, 1, 0, "", ""},
    {kParam, "m_bMakePortraitMask", "DR Portrait Mask", "Make Portrait Mask", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Insert Effect After Underpaint", 100, 0, 0, 0, "", ""},
    {kParam, "m_nVrelInsUnderpaint", "After UNDER", "Main Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sVrelInsUnderpaintVEVEV", "Insert Effect After Underpaint", "Vortrel", 8, 0, 0, 0, "insert", "m_nVrelInsUnderpaint"},
    {kDivider, "", "", "Insert Effect After Dry Reveal", 100, 0, 0, 0, "", ""},
    {kParam, "m_nVrelInsDryReveal", "After DR", "Main Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sVrelInsDryRevealVEVEV", "Insert Effect After Dry Reveal", "Vortrel", 8, 0, 0, 0, "insert", "m_nVrelInsDryReveal"},
    {kDivider, "", "", "Adjust Input for Detail Cycle", 100, 0, 0, 0, "", ""},
    {kParam, "m_nVrelInsChangeInput", "Adjust Input", "Main Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sVrelInsChangeInputVEVEV", "Adjust Input for Detail", "Vortrel", 8, 0, 0, 0, "insert", "m_nVrelInsChangeInput"},
    {kDivider, "", "", "Vortrel Effect during Detail Cycle", 100, 0, 0, 0, "", ""},
    {kParam, "m_nVrelInsDetailSource", "PREP Source|Source 2X|Output After DR|Dry Reveal Only|Dry Reveal -> Input", "Effect Source", 6, 0, 4, 0, "", ""},
    {kParam, "m_nVrelInsDetail", "Detail FX", "Effect Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sVrelInsDetailVEVEV", "Detail Cycle Effect Overlay", "Vortrel", 8, 0, 0, 0, "insert", "m_nVrelInsDetail"},
    {kParam, "m_nVrelInsDetailStrength", "Detail FX Strength", "Strength", 1, 0, 255, 0, "", ""},
    {kParam, "m_nVrelInsDetailMode", "Normal|Multiply|Lighten|Darken|Soft Light|Hard Light|Overlay|Screen|Color|Luminosity", "Mode", 6, 0, 9, 0, "", ""},
    {kDivider, "", "", "Continuity", 100, 0, 0, 0, "", ""},
    {kParam, "m_bPauseDryReveal", "DR Pause", "Pause at the end of Dry Reveal", 2, 0, 1, 0, "", ""},
    {kParam, "m_nPauseStop", "Non-Stop|Pause After|Stop After", "End Action Non-Stop/Pause/Stop", 6, 0, 2, 0, "", ""},
    {kParam, "m_nPauseDetailStrokes", "End Action Stokes", "End Action Strokes", 7, 1000, 50000, 0, "", ""},
    {kParam, "m_bStartHighSpeed", "Speed", "Speed over Precision", 2, 0, 1, 0, "", ""},
    {kParam, "m_bVer6LightSpeedDetails", "Detail Speed", "Light Speed at Detail", 2, 0, 1, 0, "", ""},
    {kParam, "m_nVer6PaintSpeedOfLight", "Default|Faster|Light Speed|Precise", "General Speed of Painting", 6, 0, 3, 0, "", ""},
    {kDivider, "", "", "Brush Value Masking", 100, 0, 0, 0, "", ""},
    {kParam, "m_bValueMaskingEnable", "Value Masking", "Enable Value Masking", 2, 0, 1, 0, "", ""},
    {kParam, "m_bValueMaskingInDetails", "DC Value Masking", "Apply Value Masking in Detail Cycle", 2, 0, 1, 0, "", ""},
    {kParam, "m_nValueMaskingEffValue", "Value Masking", "Effect Value", 1, 0, 255, 0, "", ""},
    {kEffect, "m_sDryRevealValueMask", "Value Masking Vortrel", "Vortrel", 8, 0, 0, 0, "insert", "m_nValueMaskingEffValue"},
    {kParam, "m_dValueMaskingCutOff", "VM Cut-off", "Masking Cut-off", 1, 0, 2, 0, "", ""},
    {kParam, "m_nValueMaskingType", "Positive+Negative|Negative (Dark Background)|Positive (Light Background)", "Apply Mask to Brush if", 6, 0, 2, 0, "", ""},
    {kDivider, "", "", "Art Tone", 100, 0, 0, 0, "", ""},
    {kParam, "m_nForceColor", "Disabled|Soft Match|Full Color Match|Histogram Match|Deep Match", "Color Match Type", 6, 0, 4, 0, "", ""},
    {kParam, "m_bCMKeepIntensity", "AT Intensity", "Keep intensity", 2, 0, 1, 0, "", ""},
    {kParam, "m_bCMEqualize", "AT Equalize", "Equalize", 2, 0, 1, 0, "", ""},
    {kParam, "m_nCMStrength", "Color Match Strength", "Color Match Strength", 0, 0, 100, 0, "", ""},
    {kParam, "m_bEnableFalseColors", "Color Stretch", "Color Stretch", 2, 0, 1, 0, "", ""},
    {kParam, "m_bColorStretchAfterPellix", "AT After Pellix", "Apply After Pellix", 2, 0, 1, 0, "", ""},
    {kParam, "m_nPivotPoint", "Color Tone Anchor Point", "Anchor Point", 0, 0, 360, 0, "", ""},
    {kParam, "m_dStretchHue", "Color Tone Stretch Hue", "Stretch Hue", 0, -300, 300, 0, "", ""},
    {kParam, "m_dSoftBorder", "Color Tone Transition", "Transition", 0, 0, 1, 0, "", ""},
    {kDivider, "", "", "Pellix Randomizer", 100, 0, 0, 0, "", ""},
    {kParam, "m_sPellixRandomizer", "Pellix Randomizer Palette", "Randomizer Palette", 9, 0, 0, 0, "", ""},
    {kParam, "m_nPellixUnderpaintStrength", "Pellix Underpaint/Detail Strength", "Underpaint/Detail Strength", 0, 0, 255, 0, "", ""},
    {kParam, "m_nPellixStrength", "Pellix Dry Reveal Strength", "Dry Reveal Strength", 0, 0, 255, 0, "", ""},
    {kParam, "m_bPellixKeepFine", "Pellix Max Rez", "Keep DR at Max Rez", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Flow Ink", 100, 0, 0, 0, "", ""},
    {kParam, "m_bEdgeOn", "Flow Ink Edge Layer", "Edge Layer", 2, 0, 1, 0, "", ""},
    {kParam, "m_bLineOn", "Flow Ink Lines Layer", "Flow Lines", 2, 0, 1, 0, "", ""},
    {kParam, "m_nInkTiming", "Before Underpaint|At Detail Start", "Ink Timing", 6, 0, 1, 0, "", ""},
    {kParam, "m_nInkEdgeStrength", "Flow Ink Edge Strength", "Edge Strength", 0, 0, 100, 0, "", ""},
    {kParam, "m_nInkLineStrength", "Flow Ink Line Strength", "Line Strength", 0, 0, 100, 0, "", ""},
    {kParam, "m_bSky", "Sky Vortex", "Sky Vortex", 2, 0, 1, 0, "", ""},
    {kParam, "m_nSkyStrength", "Sky Vortex Strength", "Sky Strength", 0, 0, 100, 0, "", ""},
    {kDivider, "", "", "Feature Follow", 100, 0, 0, 0, "", ""},
    {kParam, "m_bTensorUse", "FF Enable", "Follow Features Enable", 2, 0, 1, 0, "", ""},
    {kParam, "m_nInitialBrushOrientDegrees", "FF Angle Offset", "Brusshed Angle Offset", 1, 0, 90, 0, "", ""},
    {kParam, "m_nTensorMapSize", "FF Map Size", "Tensor Map Size", 1, 50, 1500, 0, "", ""},
    {kParam, "m_nRegularization", "FF Regularization", "Regularization", 1, 0, 40, 0, "", ""},
    {kParam, "m_nTensorThreshType", "Random Angle|Default Angle|Vortex Engine", "Above Threshold Type", 6, 0, 2, 0, "", ""},
    {kParam, "m_nTensorThreshold", "FF Threshold", "Threshold", 1, 0, 256, 0, "", ""},
    {kParam, "m_nThreshAngleDegrees", "FF Angle", "Default Angle", 1, 0, 180, 0, "", ""},
    {kParam, "m_bDetailCycleOverride", "FF Detail Ovr", "Detail Cycle Override", 2, 0, 1, 0, "", ""},
    {kParam, "m_nDCThreshold", "FF DC Threshold", "DC Threshold", 1, 0, 40, 0, "", ""},
    {kParam, "m_nDCThresholdAngle", "FF DC Angle", "DC Default Angle", 1, 0, 180, 0, "", ""},
    {kDivider, "", "", "Uniform Random Brushes", 100, 0, 0, 0, "", ""},
    {kParam, "m_bSREunderpaint", "URB Underpaint", "Use URB in Underpaint Cycle", 2, 0, 1, 0, "", ""},
    {kParam, "m_bSREDetail", "URB Detail", "Use URB in Detail Cycle", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Curved Strokes", 100, 0, 0, 0, "", ""},
    {kParam, "m_bSweepEnable", "Sweep Enable", "Enable Sweep", 2, 0, 1, 0, "", ""},
    {kParam, "m_nSweepStretchCeil", "Sweep MaxLen", "Max Length", 1, 100, 300, 1, "", ""},
    {kParam, "m_nSweepCapFraction", "Sweep Caps", "End Caps", 1, 5, 40, 1, "", ""},
    {kParam, "m_nSweepTurnLimit", "Sweep Curve", "Curvature", 1, 20, 120, 1, "", ""},
    {kParam, "m_nSweepColorTol", "Sweep ColorStop", "Color Stop", 1, 20, 150, 1, "", ""},
    {kParam, "m_nSweepMaxChain", "Sweep Chain", "Chain", 1, 0, 6, 1, "", ""},
    {kParam, "m_nSweepChainGap", "Sweep ChainGap", "Chain Gap", 1, -100, 100, 1, "", ""},
    {kParam, "m_nSweepFieldSmooth", "Sweep Smooth", "Field Smoothness", 1, 5, 80, 1, "", ""},
    {kParam, "m_nSweepMinLen", "Sweep MinLen", "Min Length", 1, 40, 90, 1, "", ""},
    {kParam, "m_nSweepMinSpan", "Sweep MinSpan", "Min Span", 1, 0, 40, 1, "", ""},
    {kParam, "m_bSweepScoring", "Sweep Scoring", "Underpaint Scoring", 2, 0, 1, 0, "", ""},
    {kParam, "m_nSweepPrecision", "Sweep Precision", "Underpaint Precision", 1, 0, 150, 1, "", ""},
    {kParam, "m_bSweepScoring2", "Sweep Scoring2", "Detail Scoring", 2, 0, 1, 0, "", ""},
    {kParam, "m_nSweepPrecision2", "Sweep Precision2", "Detail Precision", 1, 0, 150, 1, "", ""},
    {kParam, "m_bSweepFlowing", "Sweep Flowing", "Flowing Strokes", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Flat Areas", 100, 0, 0, 0, "", ""},
    {kParam, "m_bBlendFlatAreas", "Blend Flat", "Blend Flat Areas", 2, 0, 1, 0, "", ""},
    {kParam, "m_bProtectBlended", "Protect Blended", "Keep Detail Out of Blended", 2, 0, 1, 0, "", ""},
    {kParam, "m_bPreBlend", "Pre-Blend", "Pre-Blend", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Post Processing", 100, 0, 0, 0, "", ""},
    {kParam, "m_bApplyColor", "PP Colors", "Apply Color Correction", 2, 0, 1, 0, "", ""},
    {kParam, "m_bApplyOutline", "PP Outline", "Apply Outline", 2, 0, 1, 0, "", ""},
    {kParam, "m_bApplyLayer", "PP Layers", "Apply Layers", 2, 0, 1, 0, "", ""},
    {kDivider, "", "", "Text", 100, 0, 0, 0, "", ""},
    {kParam, "TEXT", "Double-click to change", "Text", 4, 1, 3, 0, "", ""},
    {kParam, "LABEL", "Double-click to change", "Label", 3, 1, 3, 0, "", ""},
    {kDivider, "", "", "Monitors", 100, 0, 0, 0, "", ""},
    {kParam, "MONITORDETAILM", "Detail Mask", "Detail Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORDETAILCOMM", "Detail Addon Mask", "Detail Addon Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORPORTM", "Portrait Mask", "Portrait Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORUNDER", "Underpaint Mask", "Underpaint Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORVALUEM", "Value Mask", "Value Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORPREP", "Input after PREP", "Input PREP", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORDRYREV", "Dry Reveal Source", "Dry Reveal Source", 10, 0, 8, 0, "", ""},
    {kParam, "MONITOROVERLAY", "Detail Overlay Image", "Detail Overlay Image", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORTENSANG", "Feature Follow Angles", "Feature Follow Angles", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORTENSAMPL", "Feature Follow Amplitude", "Feature Follow Amplitude", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORPORSMARTBR", "Smart Brush Size", "Smart Brush Size", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORFLATBLEND", "Flat Blend Mask", "Flat Blend Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORPREBLEND", "Pre-Blend Mask", "Pre-Blend Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORSTRUCT", "Structure Map", "Structure Map", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORDETAILFIELD", "Detail Field", "Detail Field", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORSWIRL", "Vortex Field", "Vortex Field", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORSKY", "Sky Mask", "Sky Mask", 10, 0, 8, 0, "", ""},
    {kParam, "MONITORPOROUT", "Main Preview", "Main Preview", 11, 0, 8, 0, "", ""},
    {kDivider, "", "", "Modulation", 100, 0, 0, 0, "", ""},
    {kParam, "MOD", "Parameter Modulator", "Parameter Modulator", 13, 0, 100, 0, "", ""},
    {kParam, "RND", "Random", "Parameter Randomizer", 14, 0, 100, 0, "", ""},
    {kParam, "BYPASS", "Bypass", "Parameter Bypass", 15, 0, 1, 0, "", ""},
    {kParam, "GLOBMOD", "Modulate %", "Modulate Dial", 16, 0, 100, 0, "", ""},
};
// clang-format on

}  // namespace

std::span<const ParamCatalogueEntry> ParamCatalogueTable() { return kTable; }

const ParamCatalogueEntry* FindCatalogueEntry(std::string_view key) {
  if (key.empty()) return nullptr;
  for (const ParamCatalogueEntry& e : kTable)
    if (e.kind == E::kParam && key == e.key) return &e;
  return nullptr;
}

bool HoldsRangedValue(int type) {
  switch (static_cast<KnobType>(type)) {
    case KnobType::Slider: case KnobType::Knob: case KnobType::Switch: case KnobType::Level:
    case KnobType::Selector: case KnobType::SliderLog: case KnobType::Color: case KnobType::Mod:
    case KnobType::Rnd: case KnobType::Bypass: case KnobType::GlobMod:
      return true;
    default:
      return false;
  }
}

void BoundKnobItem(CKnobItem& item) {
  // Far beyond every catalogue range (the largest is 10000) and still exact
  // as a float, so that any integer made of it is defined.
  constexpr float kFar = 1e7f;
  float lo = std::clamp(item.m_fMin, -kFar, kFar), hi = std::clamp(item.m_fMax, -kFar, kFar);
  if (lo > hi) std::swap(lo, hi);
  if (const ParamCatalogueEntry* c = FindCatalogueEntry(item.m_sKey)) {
    // Switches register with 0..1 whatever their row says (AddParam).
    const bool switchLike = c->type == static_cast<int>(KnobType::Switch) || c->type == static_cast<int>(KnobType::Bypass);
    const float cl = switchLike ? 0.0f : static_cast<float>(c->min);
    const float ch = switchLike ? 1.0f : static_cast<float>(c->max);
    if (cl < ch) {
      lo = std::clamp(lo, cl, ch);
      hi = std::clamp(hi, cl, ch);
    }
  }
  item.m_fMin = lo;
  item.m_fMax = hi;
  item.m_fValue = HoldsRangedValue(item.m_nType) ? std::clamp(item.m_fValue, lo, hi)
                                                : std::clamp(item.m_fValue, -kFar, kFar);
  // Panel positions and sizes, far beyond any screen, so that the drawing's
  // sums of them stay defined.
  for (int32_t* p : {&item.m_nX, &item.m_nY, &item.m_nWidth, &item.m_nHeight})
    *p = std::clamp(*p, -1000000, 1000000);
  // The main value of an effect slot is a byte, or -1 when unset.
  item.m_slot.words[0] = std::clamp(item.m_slot.words[0], -1, 255);
}

void BuildParamCatalogue(CKnobPanel& catalogue) {
  for (const ParamCatalogueEntry& e : kTable) {
    switch (e.kind) {
      case E::kDivider: catalogue.AddDivider(e.longLabel); break;
      case E::kParam:
        catalogue.AddParam(e.longLabel, e.shortLabel, e.key, e.min, e.max, e.type, 0, 0,
                           e.integral);
        break;
      case E::kEffect:
        catalogue.AddEffectParam(e.longLabel, e.shortLabel, e.key, e.filter, e.link);
        break;
      case E::kLink: catalogue.SetLink(e.key, e.link); break;
    }
  }
}

}  // namespace wyl
