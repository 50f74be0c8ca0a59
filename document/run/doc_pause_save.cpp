// Saves around a paused run: the painting as laid so far, written by the
// paused worker on request ("Save (Paused)..." and the final pane's quick
// save), the quick-save base name, the double-size save of the output, and
// the stop point's pause with its beep and the panes' notice.
#include <cstring>
#include <memory>
#include <new>

#include "document/run/run_helpers.h"
#include "document/wyl_doc.h"
#include "platform/core/profile.h"

namespace wyl {

bool CPaintingRun::AskSavePath(const SaveDialogRequest& request, std::filesystem::path& chosen) {
  Profile& profile = m_doc.DocProfile();
  SaveDialogRequest r = request;
  const bool fixedFolder = m_doc.App().m_nSaveType == 1 && !m_doc.App().m_sSavePath.empty();
  r.startFolder = fixedFolder ? m_doc.App().m_sSavePath
                              : std::filesystem::path(profile.GetProfileString("Document", "outPath", ""));
  std::filesystem::path target;
  if (!m_doc.Host().SaveDialog(r, target) || target.empty()) return false;
  if (!fixedFolder && target.has_parent_path())
    profile.WriteProfileString("Document", "outPath", target.parent_path().string());
  chosen = target;
  return true;
}

void CPaintingRun::RequestPausedSave(const std::string& path) {
  m_sPausedSavePath.Set(path);
  m_bSaveWhilePausedRequest = 1;
}

void CPaintingRun::OnSavePaused() {
  if (!m_doc.IsPainting() || !m_doc.App().m_bPaused.load()) return;
  RequestPausedSave(std::string());
}

DocStatus CPaintingRun::QuickSave(const std::filesystem::path& path) {
  if (m_doc.IsPainting()) {
    if (!m_doc.App().m_bPaused.load()) return DocStatus::Refused();
    RequestPausedSave(path.string());
    return DocStatus::Ok();
  }
  if (!m_doc.m_output.HasImage()) return DocStatus::Refused();
  if (DocStatus written = m_doc.WriteOutputFile(path, 0); !written) return written;
  UpdateQuickSaveName();
  return DocStatus::Ok();
}

std::string CPaintingRun::UpdateQuickSaveName() {
  std::string title = m_doc.m_sDocTitle;
  const size_t cut = title.find_first_of(" #%;/\\");
  if (cut != std::string::npos) title.resize(cut);
  std::string templ = m_doc.App().m_sTemplatePath.string();
  const size_t slash = templ.find_last_of("/\\");
  if (slash != std::string::npos) templ.erase(0, slash + 1);
  const size_t tdot = templ.rfind('.');
  if (tdot != std::string::npos) templ.resize(tdot);
  const size_t dot = title.rfind('.');
  if (dot != std::string::npos) title = title.substr(0, dot) + "_WYL_" + templ;
  m_sQuickSaveName = title;
  m_doc.Host().OnQuickSaveName(title);
  return title;
}

bool CPaintingRun::SavePausedImage(const std::string& path, int slot, const CISImageEx* texture, int32_t level,
                              const CISImageEx* overlay) {
  std::filesystem::path target = path;
  if (target.empty()) {
    SaveDialogRequest request;
    request.title = "Save image (Paused)";
    request.proposedName = m_doc.ProposedSaveName(kSavePaused, m_nTotalStrokes - 1);
    if (!AskSavePath(request, target)) return false;  // cancelled: nothing written, nothing told
  }
  ImageSlot* s = m_doc.Canvas().GetImageSlot(slot);
  if (s && s->pixels() && s->width > 0 && s->height > 0) {
    std::string error;
    bool written = false;
    int dpi = 0;
    if (DocStatus checked = m_doc.CheckSaveTarget(target, &dpi); !checked) {
      error = checked.Message();
    } else {
      // The canvas texture goes onto the slot itself for the write; the copy
      // puts the painting back exactly as it was, so the run goes on from it.
      const size_t n = static_cast<size_t>(s->width) * s->height;
      std::unique_ptr<uint32_t[]> kept(new (std::nothrow) uint32_t[n]);
      CISImageEx image;
      bool made = false;
      if (kept) {
        std::memcpy(kept.get(), s->pixels(), n * 4);
        try {
          m_doc.Canvas().ApplyCanvasToImageSlot(slot, texture, level, true, overlay);
          made = SlotToImage(*s, image);
        } catch (const std::bad_alloc&) {
          made = false;
        }
        std::memcpy(s->pixels(), kept.get(), n * 4);
      }
      if (!made) {
        error = "Error\nNot enough memory to save the paused painting.";
      } else {
        image.m_nJPGQuality = 92;
        const DocStatus saved = CWYLDoc::SaveImageFileAtomically(image, target);
        written = saved.IsOk();
        if (!written) error = saved.Message();
      }
    }
    if (!written) {
      // The pane keeps its quick-save name: that file was not written.
      ReportWorker(kWorkerMessageText, 0, error);
      return false;
    }
    ReportWorker(kWorkerQuickSaveName);
    return true;
  }
  ReportWorker(kWorkerQuickSaveName);
  return false;
}

void CPaintingRun::ServePausedSaveRequest() {
  if (!m_bSaveWhilePausedRequest.load()) return;
  const std::string path = m_sPausedSavePath.Get();
  SavePausedImage(path, 1110, m_pCanvasTexture, m_nCanvasLevel,
                  m_imgCanvasOverlay.HasImage() ? &m_imgCanvasOverlay : nullptr);
  m_bSaveWhilePausedRequest = 0;
}

bool CPaintingRun::OnSaveDoubleSize() {
  if (m_doc.IsPainting() || !m_doc.App().m_bIdle.load() || !m_doc.m_output.HasImage()) return false;
  SaveDialogRequest request;
  request.proposedName = m_doc.ProposedSaveName(kSaveDouble);
  std::filesystem::path target;
  if (!AskSavePath(request, target)) return false;
  m_doc.Host().WaitCursor();
  const DocStatus written = m_doc.WriteDoubleSizeOutput(target);
  if (!written && written.HasMessage()) m_doc.Host().MessageBox(written.Message());
  return written.IsOk();
}

void CPaintingRun::BeepQuestion() {
  m_doc.Host().OnBeep(kBeepQuestion);
}

void CPaintingRun::PauseAtStopPoint() {
  m_doc.App().m_bPaused = 1;
  BeepQuestion();
  m_doc.Host().OnNotifyPause(1);
}

}  // namespace wyl
