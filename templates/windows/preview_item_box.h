// CPreviewItemBox: one preview item drawn as the template lists show it: a
// thumbnail at the left, the bold name, the info text and the path below,
// and a badge at the right when the item has a note. It only shows.
#pragma once

#include <string>

#include "platform/gui/bitmap.h"
#include "platform/gui/window.h"

namespace wyl {

class CPreviewItemBox : public Window {
 public:
  void SetItem(const Bitmap& thumb, const std::string& name, const std::string& info, const std::string& path,
               const std::string& note = {});
  void SetText(const std::string& name, const std::string& info, const std::string& path);
  const std::string& Name() const { return m_name; }
  const std::string& Info() const { return m_info; }
  const std::string& Path() const { return m_path; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;

 private:
  Bitmap m_thumb;
  std::string m_name, m_info, m_path, m_note;
};

// A picture file reduced to the lists' thumbnail width of 54 (height in
// proportion, 1 to 54); an empty bitmap when it does not load.
Bitmap LoadPreviewThumbnail(const std::filesystem::path& file);

}  // namespace wyl
