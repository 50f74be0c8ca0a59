// The step pictures of the step tool: where the graphs leave them, how they
// are gathered, and the export's numbered files.
#include "effects_bridge/zozodi_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {
constexpr int32_t kPngType = 6;
}

fs::path CZOzodiSteps::StepFolder() {
  // The graphs save through the engine library, which takes an absolute
  // $XDG_DOCUMENTS_DIR first and, without a documents entry, ~/Documents
  // where it exists; the tool must look where they write.
  const char* env = std::getenv("XDG_DOCUMENTS_DIR");
  if (env && *env == '/') return fs::path(env);
  const fs::path docs = GetDocumentsFolder();
  std::error_code ec;
  if (docs == GetHomeFolder() && fs::is_directory(docs / "Documents", ec)) return docs / "Documents";
  return docs;
}

fs::path CZOzodiSteps::StepFilePath(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "step%04d.png", n);
  return StepFolder() / name;
}

void CZOzodiSteps::DeleteStepFiles() {
  std::error_code ec;
  for (int n = 1; n <= kMaxStepFiles; ++n) {
    const fs::path p = StepFilePath(n);
    if (FileExists(p)) fs::remove(p, ec);
  }
}

void CZOzodiSteps::Clear() {
  for (CISImageEx& s : m_Steps) s.Free();
  m_nCount = 0;
}

int CZOzodiSteps::CollectSteps() {
  Clear();
  for (int n = 1; n <= kMaxStepFiles && m_nCount < kMaxSteps; ++n) {
    const fs::path p = StepFilePath(n);
    if (!FileExists(p)) break;
    CISImageEx& s = m_Steps[size_t(m_nCount)];
    s.m_bWantRGBA = 1;
    if (s.LoadFile(p) != kISOk || !s.HasImage() || (s.m_nBits != 32 && s.ConvertToRGBA() != kISOk)) {
      s.Free();
      continue;  // an unreadable picture is passed over; later steps still count
    }
    if (m_nCount > 0 && (s.m_nWidth != m_Steps[0].m_nWidth || s.m_nHeight != m_Steps[0].m_nHeight)) {
      s.Free();
      continue;
    }
    ++m_nCount;
  }
  return m_nCount;
}

std::vector<CISImageEx*> CZOzodiSteps::Held() {
  std::vector<CISImageEx*> out;
  for (int i = 0; i < m_nCount; ++i) out.push_back(&m_Steps[size_t(i)]);
  return out;
}

int CZOzodiSteps::ClampExportWidth(int w) { return std::clamp(w, kMinExportWidth, kMaxExportWidth); }

std::vector<fs::path> CZOzodiSteps::ExportNames(const fs::path& chosen, int count) {
  std::vector<fs::path> out;
  const fs::path folder = chosen.parent_path();
  const std::string base = chosen.stem().string();
  for (int i = 1; i <= count; ++i) {
    char tail[16];
    std::snprintf(tail, sizeof tail, "%04d.png", i);
    out.push_back(folder / (base + tail));
  }
  return out;
}

int CZOzodiSteps::ExportSteps(const fs::path& chosen, bool transparent,
                              const std::function<void(const std::string&)>& saving) const {
  const std::vector<fs::path> names = ExportNames(chosen, m_nCount);
  int written = 0;
  for (int i = 0; i < m_nCount; ++i) {
    if (saving) saving("Saving " + names[size_t(i)].filename().string());
    const CISImageEx& s = m_Steps[size_t(i)];
    if (!s.HasImage()) continue;
    const fs::path part = names[size_t(i)].string() + ".part.png";
    bool ok = false;
    if (transparent) {
      ok = s.SaveRGBAPNG(part);
    } else {
      CISImageEx rgb;
      ok = s.ConvertToRGBInto(rgb) == kISOk && rgb.SaveFile(part, kPngType) == kISOk;
    }
    std::error_code ec;
    if (ok) fs::rename(part, names[size_t(i)], ec);
    if (!ok || ec) {
      fs::remove(part, ec);
      continue;
    }
    ++written;
  }
  return written;
}

}  // namespace wyl
