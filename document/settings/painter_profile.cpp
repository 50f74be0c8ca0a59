// The stored painting settings, declared once in read order with their
// default, range and writer; the start-up read and every writer walk the
// same table.
#include "document/settings/painter_profile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace wyl {

namespace {

enum class Form {
  kInteger,      // held to [lo, hi]
  kSwitch,       // any non-zero value is 1
  kResolution,   // the output size index: below 0 gives 2, above 6 gives 6
  kThousandths,  // a float stored times 1000, read as unsigned
  kPath,         // a folder, as text
};

struct StoredValue {
  const char* section;
  const char* key;
  Form form;
  int32_t PainterSettings::*number;
  float PainterSettings::*real;
  std::filesystem::path PainterSettings::*path;
  int32_t def, lo, hi;
  PainterSettingsWriter writer;
};

using W = PainterSettingsWriter;
using S = PainterSettings;

constexpr StoredValue Int(const char* section, const char* key, int32_t S::*f, int32_t def, int32_t lo, int32_t hi,
                          W writer) {
  return {section, key, Form::kInteger, f, nullptr, nullptr, def, lo, hi, writer};
}
constexpr StoredValue Switch(const char* section, const char* key, int32_t S::*f, int32_t def, W writer) {
  return {section, key, Form::kSwitch, f, nullptr, nullptr, def, 0, 1, writer};
}
constexpr StoredValue Thousandths(const char* key, float S::*f, int32_t def, W writer) {
  return {"Settings", key, Form::kThousandths, nullptr, f, nullptr, def, 0, 0, writer};
}

// "ThickBorder" is read but never written: no control of the program stores it.
constexpr W kNever = static_cast<W>(-1);

// The read order of the start. The ranges are those of the controls that set
// the values (the Sharpen slider 0..255) or what their readers can take: the
// high-frequency boost saturates at 100, and the canvas and border sizes go
// into integer products that a stored 2^31 would overflow.
const StoredValue kStoredValues[] = {
    Int("Settings", "Sharpen", &S::m_nSharpen, 128, 0, 255, W::kPainterPane),
    Int("Settings", "Border", &S::m_nBorderSize, 120, 0, 1000, W::kPainterPane),
    Int("Settings", "CanvasStrength", &S::m_nCanvasStrength, 100, 0, 1000, W::kAdvancedPane),
    Switch("Settings", "Crisp", &S::m_bCrisp, 0, W::kAdvancedPane),
    Int("Settings", "CrispLevel", &S::m_nCrispLevel, 30, 0, 100, W::kOptions),
    Int("Settings", "CrispLevelResize", &S::m_nCrispLevelResize, 15, 0, 100, W::kOptions),
    Thousandths("ResizeRadius", &S::m_fResizeRadius, 1500, W::kOptions),
    Thousandths("ResizeAmount", &S::m_fResizeAmount, 1000, W::kOptions),
    Switch("Settings", "AutoTablet", &S::m_bAutoTablet, 0, W::kOptions),
    Switch("Settings", "Updatepreview", &S::m_bUpdatePreview, 0, W::kOptions),
    Switch("Settings", "ThickBorder", &S::m_bThickBorder, 1, kNever),
    {"Settings", "Resolution", Form::kResolution, &S::m_nResolution, nullptr, nullptr, 2, 0, 6, W::kPainterPane},
    Switch("Settings", "ScaleWithResolution", &S::m_bScaleBr, 0, W::kPainterPane),
    Switch("Backup", "DoBackup", &S::m_bDoBackup, 0, W::kBackup),
    Int("Settings", "savetype", &S::m_nSaveType, 0, INT32_MIN, INT32_MAX, W::kExit),
    {"Settings", "savepath", Form::kPath, nullptr, nullptr, &S::m_sSavePath, 0, 0, 0, W::kExit},
};

int32_t Bring(const StoredValue& v, int32_t stored) {
  switch (v.form) {
    case Form::kSwitch:
      return stored != 0 ? 1 : 0;
    case Form::kResolution:
      return stored < 0 ? 2 : std::min(stored, v.hi);
    default:
      return std::clamp(stored, v.lo, v.hi);
  }
}

void Write(Profile& profile, const StoredValue& v, const PainterSettings& s) {
  switch (v.form) {
    case Form::kThousandths: {
      // Truncated, as the Options dialog stores it (1.5 is 1500). The float
      // product falls a hair short of whole thousandths (1.234f x 1000 is
      // 1233.99996), which plain truncation would lose at every save; a
      // margin of one float step keeps stored values as they were.
      const double x = static_cast<double>(s.*v.real) * 1000.0;
      profile.WriteProfileInt(v.section, v.key, static_cast<int>(static_cast<int64_t>(x + std::fabs(x) * 1.2e-7)));
      break;
    }
    case Form::kPath:
      profile.WriteProfileString(v.section, v.key, (s.*v.path).string());
      break;
    case Form::kResolution:
      profile.WriteProfileInt(v.section, v.key, s.*v.number < 0 ? 1 : s.*v.number);
      break;
    default:
      profile.WriteProfileInt(v.section, v.key, s.*v.number);
      break;
  }
}

}  // namespace

void LoadPainterSettings(const Profile& profile, PainterSettings& s) {
  for (const StoredValue& v : kStoredValues) {
    switch (v.form) {
      case Form::kThousandths: {
        const int stored = profile.GetProfileInt(v.section, v.key, v.def);
        s.*v.real = static_cast<float>(static_cast<uint32_t>(stored) / 1000.0);
        break;
      }
      case Form::kPath:
        s.*v.path = std::filesystem::path(profile.GetProfileString(v.section, v.key, ""));
        break;
      default:
        s.*v.number = Bring(v, profile.GetProfileInt(v.section, v.key, v.def));
        break;
    }
  }
  // Fixed at every start: the parallel stroke search, painting non-stop and
  // the dry reveal cycle (which the Options dialog can switch off only until
  // the program ends).
  s.m_bMultithreading = 1;
  s.m_bNonStop = 1;
  s.m_bDryReveal = 1;
}

bool SavePainterSettings(Profile& profile, const PainterSettings& s, PainterSettingsWriter writer) {
  {
    const ProfileBatch batch(profile);
    for (const StoredValue& v : kStoredValues)
      if (v.writer == writer) Write(profile, v, s);
  }
  // One save for the group; false when it failed.
  return profile.Flush();
}

}  // namespace wyl
