// CProfileDlg: the impressions browser laid over the canvas view under the
// heading "Match Palette Impressions": "Original", the impressions of one
// template (or all), and "All Impressions" as a thumbnail grid. Choosing an
// item makes it the current impression and closes the browser 300 ms later
// (Ctrl held keeps it open); impressions are added from a picture (picked or
// dropped), deleted after a question, and given a new thumbnail (Ctrl+E).
#pragma once

#include <functional>
#include <string>

#include "browsers/impressions_catalog.h"
#include "browsers/windows/multiple_selector.h"
#include "imaging/color_match.h"
#include "platform/gui/window.h"

namespace wyl {

class CProfileDlg : public Window {
 public:
  static constexpr int kCloseTimer = 20;

  explicit CProfileDlg(std::filesystem::path folder = {});
  bool CreateOverView(Window* view);
  void FillList(const std::string& filter, const CISImageEx* original);
  void UpdateColumns();
  // The current template's key (set by the owner).
  std::string templateKey;
  // The application's current impression ("_original_", "" or a file name).
  std::string* current = nullptr;
  // The owner's side: the chosen item's picture (null: none), closing, and
  // questions and pickers (tests answer them).
  std::function<void(const CISImageEx*)> onImpressionPicture;
  std::function<void()> onClose;
  std::function<bool(const std::string& text)> ask;
  std::function<void(const std::string& text)> tell;
  PickPictureFn pickPicture;
  std::function<bool(std::string& key)> askKey;  // the name dialog of a drop

  void AddImpression();
  void DeleteImpression();
  void ChangeThumbnail();
  bool AddDropped(const std::vector<std::filesystem::path>& files);
  ImpressionsCatalog& Catalog() { return m_catalog; }
  CMultipleSelector& List() { return m_list; }
  bool CloseRequested() const { return HasTimer(kCloseTimer); }

 protected:
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  void OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  bool WriteTest();
  std::string m_ownCurrent;
  ImpressionsCatalog m_catalog;
  CMultipleSelector m_list;
  std::string m_lastFilter = "*";
};

}  // namespace wyl
