#include "painting/style_material.h"

#include <system_error>

#include "platform/core/archive.h"

namespace wyl {

namespace {
constexpr int32_t kStyleBlockMagic = 0x4C544D53;  // "SMTL"
// Version 2 adds the thin paint of the small brushes and at small features,
// and the ground showing through thin paint; version 3 a drawing's pencil
// pressure; version 4 its darks at the small features, version 5 its lights
// there, version 6 whether only the enclosed darks count, version 7 the
// ground toned from the picture, version 8 the smoothness of a face's skin,
// version 9 the richness its colour may reach, version 10 the washes' margin,
// version 11 the dots' divided colour, version 12 whether the toned ground
// keeps the darks deep, version 13 the liner's thin lines, version 14 how
// much of a face the add-on spares, version 15 the top-up dots' divided
// colour, version 16 the relief kept in a face, version 17 the reach of the
// liner's lines and whether they are laid smooth.
constexpr int32_t kStyleBlockVersion = 17;
}  // namespace

StyleMaterial::StyleMaterial() {
  for (int i = 0; i < 256; ++i) heightCurve[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
}

void StyleMaterial::Write(Archive& ar) {
  light.Serialize(ar);
  // The pane's curve: its two end points and its table, then the closing 0.
  ar << int32_t{2} << int32_t{0} << int32_t{0} << int32_t{10000} << int32_t{10000};
  ar.WriteBytes(heightCurve.data(), heightCurve.size());
  ar << int32_t{0};
  ar << kStyleBlockMagic << kStyleBlockVersion << strokeHeight << groundRelief << groundStrength
     << light.m_nEffectChainPos;
  ar.WriteString(ground);
  ar << detailRise << featureRelief << groundShow;
  ar << pressureFrom << pressureTo << pressureLift;
  ar << featureDarks << featureDarksMost;
  ar << featureLights;
  ar << featureEnclosed;
  ar << tone.blur << tone.mix << tone.light;
  ar << faceSkin;
  ar << faceSkinCeiling;
  ar << marginBand << marginRagged << marginRim;
  ar << divideAmount;
  ar << tone.deep;
  ar << thinLines;
  ar << addonFaceKeep;
  ar << divideTopUp;
  ar << faceRelief;
  ar << thinLinesReach;
  ar << thinLinesSmooth;
}

void StyleMaterial::Read(Archive& ar) {
  light.Serialize(ar);
  int32_t points = 0;
  ar >> points;
  if (points < 0 || points > 256) throw ArchiveError("style material: bad curve");
  for (int32_t i = 0; i < 2 * points; ++i) {
    int32_t v = 0;
    ar >> v;
  }
  ar.ReadBytes(heightCurve.data(), heightCurve.size());
  int32_t zero = 0, magic = 0, version = 0, chain = 1;
  ar >> zero >> magic >> version;
  if (magic != kStyleBlockMagic || version < 1) throw ArchiveError("style material: no style block");
  ar >> strokeHeight >> groundRelief >> groundStrength >> chain;
  ground = ar.ReadString();
  detailRise = 0;
  featureRelief = 100;
  groundShow = 0;
  if (version >= 2) ar >> detailRise >> featureRelief >> groundShow;
  pressureFrom = 0;
  pressureTo = 255;
  pressureLift = 0;
  if (version >= 3) ar >> pressureFrom >> pressureTo >> pressureLift;
  featureDarks = 0;
  featureDarksMost = 100;
  if (version >= 4) ar >> featureDarks >> featureDarksMost;
  featureLights = 0;
  if (version >= 5) ar >> featureLights;
  featureEnclosed = 0;
  if (version >= 6) ar >> featureEnclosed;
  tone = GroundTone{};
  if (version >= 7) ar >> tone.blur >> tone.mix >> tone.light;
  faceSkin = 0;
  if (version >= 8) ar >> faceSkin;
  faceSkinCeiling = 0;
  if (version >= 9) ar >> faceSkinCeiling;
  marginBand = marginRagged = marginRim = 0;
  if (version >= 10) ar >> marginBand >> marginRagged >> marginRim;
  divideAmount = 0;
  if (version >= 11) ar >> divideAmount;
  if (version >= 12) ar >> tone.deep;
  thinLines = 0;
  if (version >= 13) ar >> thinLines;
  addonFaceKeep = 0;
  if (version >= 14) ar >> addonFaceKeep;
  // Before, the top-up's dots were divided as the strokes' were.
  divideTopUp = divideAmount;
  if (version >= 15) ar >> divideTopUp;
  faceRelief = 100;
  if (version >= 16) ar >> faceRelief;
  thinLinesReach = thinLinesSmooth = 0;
  if (version >= 17) ar >> thinLinesReach >> thinLinesSmooth;
  if (strokeHeight < 0 || strokeHeight > 255 || groundRelief < 0 || groundRelief > 1000 || groundStrength < 0 ||
      groundStrength > 1000 || chain < 0 || chain > 2 || detailRise < 0 || detailRise > 100 || featureRelief < 0 ||
      featureRelief > 100 || groundShow < 0 || groundShow > 100 || pressureFrom < 0 || pressureTo > 255 ||
      pressureFrom >= pressureTo || pressureLift < 0 || pressureLift > 100 || featureDarks < 0 ||
      featureDarks > 1000 || featureDarksMost < 0 || featureDarksMost > 100 || featureLights < 0 ||
      featureLights > 1000 || featureEnclosed < 0 || featureEnclosed > 1 || tone.blur < 0 || tone.blur > 400 ||
      tone.mix < 0 || tone.mix > 100 || tone.light < 0 || tone.light > 100 || faceSkin < 0 || faceSkin > 100 ||
      faceSkinCeiling < 0 || faceSkinCeiling > 255 || marginBand < 0 || marginBand > 250 || marginRagged < 0 ||
      marginRagged > 100 || marginRim < 0 || marginRim > 100 || divideAmount < 0 || divideAmount > 100 ||
      divideTopUp < 0 || divideTopUp > 100 || tone.deep < 0 || tone.deep > 1 || thinLines < 0 || thinLines > 100 ||
      thinLinesReach < 0 || thinLinesReach > 100 || thinLinesSmooth < 0 || thinLinesSmooth > 1 ||
      addonFaceKeep < 0 || addonFaceKeep > 100 || faceRelief < 0 || faceRelief > 100)
    throw ArchiveError("style material: value out of range");
  light.m_nEffectChainPos = chain;
  // A ground names a file below the program folder, never a place outside it.
  const std::filesystem::path g(ground);
  if (g.is_absolute() || ground.find("..") != std::string::npos) throw ArchiveError("style material: bad ground");
}

std::filesystem::path StyleMaterialPath(const std::filesystem::path& templatePath) {
  std::filesystem::path p = templatePath;
  p.replace_extension(".mat");
  return p;
}

bool LoadStyleMaterial(const std::filesystem::path& templatePath, StyleMaterial& out) {
  if (templatePath.empty()) return false;
  const std::filesystem::path path = StyleMaterialPath(templatePath);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto ar = Archive::OpenForLoading(path);
  if (!ar) return false;
  StyleMaterial m;
  try {
    m.Read(*ar);
  } catch (const std::exception&) {
    return false;
  }
  out.light.CopyFrom(m.light);
  out.heightCurve = m.heightCurve;
  out.strokeHeight = m.strokeHeight;
  out.groundRelief = m.groundRelief;
  out.ground = m.ground;
  out.groundStrength = m.groundStrength;
  out.detailRise = m.detailRise;
  out.featureRelief = m.featureRelief;
  out.faceRelief = m.faceRelief;
  out.groundShow = m.groundShow;
  out.pressureFrom = m.pressureFrom;
  out.pressureTo = m.pressureTo;
  out.pressureLift = m.pressureLift;
  out.featureDarks = m.featureDarks;
  out.featureDarksMost = m.featureDarksMost;
  out.featureLights = m.featureLights;
  out.featureEnclosed = m.featureEnclosed;
  out.tone = m.tone;
  out.faceSkin = m.faceSkin;
  out.marginBand = m.marginBand;
  out.marginRagged = m.marginRagged;
  out.marginRim = m.marginRim;
  out.divideAmount = m.divideAmount;
  out.divideTopUp = m.divideTopUp;
  out.thinLines = m.thinLines;
  out.thinLinesReach = m.thinLinesReach;
  out.thinLinesSmooth = m.thinLinesSmooth;
  out.faceSkinCeiling = m.faceSkinCeiling;
  out.addonFaceKeep = m.addonFaceKeep;
  return true;
}

}  // namespace wyl
