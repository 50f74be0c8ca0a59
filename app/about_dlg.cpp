#include "app/about_dlg.h"

#include <cctype>
#include <cstdio>
#include <system_error>

#include "imaging/is_image_ex.h"
#include "platform/core/known_folders.h"

namespace wyl {

DialogTemplate CAboutDlg::Template() {
  DialogTemplate t;
  t.id = 100;
  t.caption = "About Wylvora";
  // The dark base's caption takes 30 pixels above the layout of 371 x 154 units.
  t.size = Size(371, 176);
  using K = ControlKind;
  t.controls = {
      {K::StaticText, 1390, Rect(12, 10, 84, 22), "Wylvora PRO  ver."},
      {K::StaticText, 1351, Rect(86, 10, 200, 22), ""},
      {K::StaticText, 1049, Rect(12, 30, 222, 50), "No serious painters were harmed during the making of this software."},
      {K::StaticText, 1050, Rect(12, 56, 222, 66), ""},
      {K::StaticText, 1051, Rect(12, 70, 222, 80), ""},
      {K::StaticText, 1053, Rect(12, 84, 222, 94), ""},
      {K::StaticText, -1, Rect(12, 98, 222, 108), "Photos into paintings, stroke by stroke."},
      {K::StaticText, -1, Rect(12, 110, 222, 120), "Drag the cube to spin it; click it to play it again."},
      {K::Picture, kCubePlaceholder, Rect(230, 4, 362, 115), ""},
      {K::PushButton, IDOK, Rect(300, 156, 362, 172), "OK"},
  };
  return t;
}

CAboutDlg::CAboutDlg(Window* parent) : CBlackDlg(Template(), parent) {}

int CountTemplatesAndVariations() {
  int n = 0;
  std::error_code ec;
  for (const std::filesystem::path& root :
       {GetStockContentFolder() / "objectpacks", GetDocumentsFolder() / "WYL" / "objectpacks"}) {
    for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string ext = it->path().extension().string();
      const bool variation = ext.size() == 4 && std::isdigit(static_cast<unsigned char>(ext[1])) &&
                             std::isdigit(static_cast<unsigned char>(ext[2])) &&
                             std::isdigit(static_cast<unsigned char>(ext[3])) && ext != ".000";
      if (ext == ".zef" || ext == ".hdzef" || variation) ++n;
    }
  }
  return n;
}

bool CAboutDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  if (Window* w = GetControl(1050)) w->SetWindowText("64 bit build");
  if (Window* w = GetControl(1351)) w->SetWindowText("9.0.0");
  if (Window* ph = GetControl(kCubePlaceholder)) {
    const Rect r = ph->GetRectInParent();
    ph->ShowWindow(false);
    m_cube.CreateCube(this, r);
  }
  int face = 0;
  for (const char* name : {"image4.jpg", "image6.jpg", "image5.jpg", "image2.jpg", "image3.jpg", "image1.jpg",
                           "image7.jpg", "image8.jpg", "image9.jpg"}) {
    CISImageEx img;
    if (img.LoadFile(GetStockContentFolder() / "Help" / name) == 0 && img.HasImage()) m_cube.SetFaceImage(face++, img);
  }
  m_cube.Start();
  char text[80];
  std::snprintf(text, sizeof text, "Loaded Templates and Variations: %d", m_nTemplateCount);
  if (Window* w = GetControl(1051)) w->SetWindowText(text);
  return true;
}

}  // namespace wyl
