// The values of the Options dialog: taken from the painting settings and the
// document, every one brought into its range, and stored back in section
// "Settings" ("ResizeRadius" and "ResizeAmount" times 1000). The dry-reveal
// switch is the running program's only and is never stored.
#pragma once

namespace wyl {

class CWYLDoc;
class Profile;

struct OptionsValues {
  bool dryReveal = true;
  int crispLevel = 30;          // "CrispLevel" 0..100
  int crispLevelResize = 15;    // "CrispLevelResize" 0..100
  double resizeRadius = 1.5;    // "ResizeRadius" 0.1..20
  double resizeAmount = 1.0;    // "ResizeAmount" 0.01..10
  bool autoTablet = false;      // "AutoTablet"
  bool updatePreview = false;   // "Updatepreview"
  // The video export's frame intervals: a frame every n cycles (n >= 1).
  int videoDetailCycleSkip = 5;       // "VideoDetailCycleSkip"
  int videoDetailCycleSkipClick = 20; // "VideoDetailCycleSkipClick"
  int videoUnderCycleSkipClick = 3;   // "VideoUnderCycleSkipClick"

  static constexpr int kLevelMax = 100, kIntervalMax = 10000;
  static constexpr double kRadiusMin = 0.1, kRadiusMax = 20, kAmountMin = 0.01, kAmountMax = 10;

  // Every value into its range (a stored value out of range is taken at the nearest end).
  void Clamp();
  void Read(CWYLDoc& doc);
  // Into the settings and the document (in range), and stored.
  void Write(CWYLDoc& doc, Profile& profile) const;
  // Into the settings and the document (in range), not stored.
  void Apply(CWYLDoc& doc) const;
  // The three video values as the store holds them.
  void ReadVideo(const Profile& profile);
};

}  // namespace wyl
