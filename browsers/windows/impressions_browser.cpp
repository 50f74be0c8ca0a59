#include "browsers/windows/impressions_browser.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/text.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/gui_defs.h"

namespace wyl {

namespace fs = std::filesystem;

CProfileDlg::CProfileDlg(fs::path folder) : current(&m_ownCurrent), m_catalog(std::move(folder)) {}

bool CProfileDlg::CreateOverView(Window* view) {
  if (!Create(view, view->GetClientRect(), 0, "Match Palette Impressions")) return false;
  SetBackgroundColor(RGB(37, 37, 38));
  DragAcceptFiles(true);
  const Rect c = GetClientRect();
  m_list.CreateInRect(Rect(10, 30, std::max(11, c.right - 10), std::max(31, c.bottom - 10)), this);
  UpdateColumns();
  return true;
}

void CProfileDlg::UpdateColumns() {
  if (!m_list.IsCreated()) return;
  m_list.SetColumnCount(std::clamp(int(std::lround(m_list.GetClientRect().Width() / 200.0)), 1, 8));
  m_list.Invalidate();
}

void CProfileDlg::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  if (!m_list.IsCreated()) return;
  m_list.MoveWindow(Rect(10, 30, std::max(11, cx - 10), std::max(31, cy - 10)));
  UpdateColumns();
  Invalidate();
}

void CProfileDlg::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, RGB(37, 37, 38));
  dc.SelectFont(CMultipleSelector::CellFont(13, 600));
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(212, 212, 212));
  dc.DrawText("Match Palette Impressions", Rect(10, 6, c.right - 10, 24), dt::kCenter | dt::kVCenter | dt::kSingleLine);
  dc.FillSolidRect(Rect(10, 25, c.right - 10, 26), RGB(60, 60, 60));
}

void CProfileDlg::FillList(const std::string& filter, const CISImageEx* original) {
  m_lastFilter = filter;
  m_catalog.Fill(filter, original, current ? *current : std::string());
  m_list.RemoveAll();
  for (auto& e : m_catalog.items)
    m_list.AddItem(e->thumbnail.HasImage() ? &e->thumbnail : nullptr, e->name, "", "", -1);
  m_list.SetCurSel(m_catalog.selection);
  m_list.Invalidate();
}

void CProfileDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_list) return Window::OnScroll(o, code, pos, sender);
  std::string name;
  switch (m_catalog.Choose(pos, &name)) {
    case ImpressionsCatalog::Choice::kImpression: {
      if (current) *current = name;
      const CISImageEx& pic = m_catalog.items[size_t(pos)]->thumbnail;
      if (onImpressionPicture) onImpressionPicture(pic.HasImage() ? &pic : nullptr);
      if (!Application::IsKeyDown(vk::kControl)) SetTimer(kCloseTimer, 300);
      break;
    }
    case ImpressionsCatalog::Choice::kAllImpressions: FillList("*", nullptr); break;
    case ImpressionsCatalog::Choice::kNone: break;
  }
}

void CProfileDlg::OnTimer(int id) {
  if (id != kCloseTimer) return Window::OnTimer(id);
  KillTimer(kCloseTimer);
  if (m_list.IsCreated() && onClose) onClose();
}

bool CProfileDlg::WriteTest() {
  if (m_catalog.CanWrite()) return true;
  if (tell)
    tell("Permission Error\nFor this particular function you need write permission. The impressions folder is " +
         m_catalog.Folder().string() + ".");
  return false;
}

void CProfileDlg::AddImpression() {
  const std::string key = templateKey;
  if (!WriteTest()) return;
  CColorMatch cm;
  if (pickPicture) cm.BrowseSourceImpression(m_catalog.Folder(), key, pickPicture);
  FillList(key, nullptr);
}

void CProfileDlg::DeleteImpression() {
  const int sel = m_list.GetCurSel();
  if (!m_catalog.IsImpressionItem(sel)) return;
  const std::string entry = m_catalog.Table()[size_t(sel)];
  if (!WriteTest()) return;
  if (ask && !ask("Delete Impression\nDo you want to delete the impression '" + entry + "' ?")) return;
  std::error_code ec;
  fs::remove(m_catalog.Folder() / entry, ec);
  if (current) current->clear();
  FillList(templateKey, nullptr);
}

void CProfileDlg::ChangeThumbnail() {
  const int sel = m_list.GetCurSel();
  if (!m_catalog.IsImpressionItem(sel)) return;
  const std::string entry = m_catalog.Table()[size_t(sel)];
  if (ask && !ask("Change thumbnail\nChange thumbnail of the selected Impression?\n" + entry)) return;
  CColorMatch cm;
  if (pickPicture) cm.BrowseThumbnail(m_catalog.Folder() / entry, pickPicture);
  FillList(templateKey, nullptr);
}

bool CProfileDlg::AddDropped(const std::vector<fs::path>& files) {
  if (files.empty()) return false;
  const fs::path& file = files.front();
  std::string key = templateKey;
  if (askKey) {
    std::string edited = key;
    if (askKey(edited)) key = edited;
  }
  if (key.empty()) key = "all";
  const std::string s = file.string();
  const std::string tail = s.size() >= 4 ? ToLowerAscii(s.substr(s.size() - 4)) : std::string();
  if (tail != ".jpg" && tail != ".png" && tail != ".bmp") return false;
  CColorMatch cm;
  const bool made = cm.LoadDroppedReference(m_catalog.Folder(), key, file);
  FillList(key, nullptr);
  return made;
}

void CProfileDlg::OnDropFiles(const std::vector<fs::path>& files, Point) { AddDropped(files); }

bool CProfileDlg::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.keys & MK_CONTROL)) {
    if (m.vk == 'R') return true;
    if (m.vk == 'E') {
      ChangeThumbnail();
      return true;
    }
  }
  return Window::PreTranslateMessage(m);
}

}  // namespace wyl
