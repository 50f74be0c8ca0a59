#include "app/options_values.h"

#include <algorithm>

#include "document/settings/painter_profile.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

void OptionsValues::Clamp() {
  crispLevel = std::clamp(crispLevel, 0, kLevelMax);
  crispLevelResize = std::clamp(crispLevelResize, 0, kLevelMax);
  // A radius or amount of 0 or below, or a negative stored value read as a
  // huge one, would blur nothing or everything: both are kept in range.
  if (!(resizeRadius >= kRadiusMin)) resizeRadius = resizeRadius < kRadiusMin ? kRadiusMin : 1.5;
  if (!(resizeAmount >= kAmountMin)) resizeAmount = resizeAmount < kAmountMin ? kAmountMin : 1.0;
  resizeRadius = std::min(resizeRadius, kRadiusMax);
  resizeAmount = std::min(resizeAmount, kAmountMax);
  // The intervals divide the cycle count: never 0.
  videoDetailCycleSkip = std::clamp(videoDetailCycleSkip, 1, kIntervalMax);
  videoDetailCycleSkipClick = std::clamp(videoDetailCycleSkipClick, 1, kIntervalMax);
  videoUnderCycleSkipClick = std::clamp(videoUnderCycleSkipClick, 1, kIntervalMax);
}

void OptionsValues::Read(CWYLDoc& doc) {
  const PainterSettings& s = doc.App();
  dryReveal = s.m_bDryReveal != 0;
  crispLevel = s.m_nCrispLevel;
  crispLevelResize = s.m_nCrispLevelResize;
  resizeRadius = s.m_fResizeRadius;
  resizeAmount = s.m_fResizeAmount;
  autoTablet = s.m_bAutoTablet != 0;
  updatePreview = s.m_bUpdatePreview != 0;
  videoDetailCycleSkip = doc.VideoDetailCycleSkip();
  videoDetailCycleSkipClick = doc.VideoDetailCycleSkipClick();
  videoUnderCycleSkipClick = doc.VideoUnderCycleSkipClick();
  Clamp();
}

void OptionsValues::ReadVideo(const Profile& profile) {
  videoDetailCycleSkip = profile.GetProfileInt("Settings", "VideoDetailCycleSkip", 5);
  videoDetailCycleSkipClick = profile.GetProfileInt("Settings", "VideoDetailCycleSkipClick", 20);
  videoUnderCycleSkipClick = profile.GetProfileInt("Settings", "VideoUnderCycleSkipClick", 3);
  Clamp();
}

void OptionsValues::Apply(CWYLDoc& doc) const {
  OptionsValues v = *this;
  v.Clamp();
  PainterSettings& s = doc.App();
  s.m_bDryReveal = v.dryReveal ? 1 : 0;
  s.m_nCrispLevel = v.crispLevel;
  s.m_nCrispLevelResize = v.crispLevelResize;
  s.m_fResizeRadius = static_cast<float>(v.resizeRadius);
  s.m_fResizeAmount = static_cast<float>(v.resizeAmount);
  s.m_bAutoTablet = v.autoTablet ? 1 : 0;
  s.m_bUpdatePreview = v.updatePreview ? 1 : 0;
  doc.SetVideoCycleSkips(v.videoDetailCycleSkip, v.videoDetailCycleSkipClick, v.videoUnderCycleSkipClick);
}


void OptionsValues::Write(CWYLDoc& doc, Profile& profile) const {
  OptionsValues v = *this;
  v.Clamp();
  v.Apply(doc);
  const PainterSettings& s = doc.App();
  const ProfileBatch batch(profile);
  SavePainterSettings(profile, s, PainterSettingsWriter::kOptions);
  profile.WriteProfileInt("Settings", "VideoDetailCycleSkip", v.videoDetailCycleSkip);
  profile.WriteProfileInt("Settings", "VideoDetailCycleSkipClick", v.videoDetailCycleSkipClick);
  profile.WriteProfileInt("Settings", "VideoUnderCycleSkipClick", v.videoUnderCycleSkipClick);
}

}  // namespace wyl
