#include "app/splash_wnd.h"

#include <cmath>
#include <memory>

#include "app/ui_text.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "platform/gui/metrics.h"

namespace wyl {

namespace {
bool g_enabled = false;
// The one splash; a closed one is kept until the next is made (it cannot
// delete itself inside its own timer handler).
std::unique_ptr<CSplashWnd>& Slot() {
  static std::unique_ptr<CSplashWnd> slot;
  return slot;
}
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { g_enabled = enable; }

CSplashWnd* CSplashWnd::Current() {
  CSplashWnd* s = Slot().get();
  return s && s->IsCreated() ? s : nullptr;
}

void CSplashWnd::ShowSplashScreen(Window* parent) {
  if (!g_enabled || Current()) return;
  auto wnd = std::make_unique<CSplashWnd>();
  wnd->m_picture = SplashPicture();
  if (wnd->m_picture.IsEmpty()) return;
  const int w = wnd->m_picture.Width(), h = wnd->m_picture.Height();
  Rect area = parent && parent->IsWindowVisible() ? parent->GetWindowRect() : Metrics::WorkArea();
  if (parent && !parent->IsWindowVisible() && !parent->GetWindowRect().IsRectEmpty()) area = parent->GetWindowRect();
  const int x = area.left + (area.Width() - w) / 2, y = area.top + (area.Height() - h) / 2;
  if (!wnd->Create(nullptr, Rect(x, y, x + w, y + h), 0, {}, ws::kPopup | ws::kVisible)) return;
  wnd->SetTimer(kTimerClose, kCloseMs);
  wnd->BringToTop();
  wnd->UpdateWindow();
  Slot() = std::move(wnd);
}

void CSplashWnd::Release() { Slot().reset(); }

void CSplashWnd::HideSplashScreen() {
  KillTimer(kTimerClose);
  DestroyWindow();
  if (Application::Instance() && Application::Instance()->GetMainWindow())
    Application::Instance()->GetMainWindow()->UpdateWindow();
}

void CSplashWnd::OnTimer(int id) {
  if (id == kTimerClose) HideSplashScreen();
}

void CSplashWnd::OnPaint(Dc& dc) {
  dc.DrawBitmap(m_picture, Point(0, 0));
  dc.FrameRect(GetClientRect(), RGB(0, 0, 0));
}

Bitmap CSplashWnd::SplashPicture() {
  Bitmap bmp(kSide, kSide);
  Dc dc(bmp);
  {
    Graphics g(dc);
    g.SetSmoothing(true);
    g.FillGradient(RectF(0, 0, kSide, kSide), Argb(255, 45, 45, 48), Argb(255, 20, 20, 22));
    // Brush strokes across the picture: warm to cool, each a loose band of bristles.
    const Argb colours[] = {Argb(230, 240, 163, 60), Argb(220, 213, 84, 62), Argb(210, 170, 60, 90),
                            Argb(220, 14, 99, 156), Argb(200, 64, 156, 222)};
    for (int s = 0; s < 5; ++s) {
      const float y0 = 120.0f + s * 34.0f;
      for (int b = 0; b < 14; ++b) {
        const float o = b * 2.2f - 15.0f;
        const Argb c(std::max(60, colours[s].A() - b * 9), colours[s].R(), colours[s].G(), colours[s].B());
        g.DrawBezier(c, 2.2f, PointF{40, y0 + o + 40}, PointF{170, y0 + o - 60 - s * 6},
                     PointF{300, y0 + o + 90 - s * 4}, PointF{460, y0 + o - 10});
      }
    }
    g.FillRectangle(Argb(170, 20, 20, 22), RectF(0, 318, kSide, 182));
    DrawTextGdiplus(g, Rect(0, 330, kSide, 390), "Wylvora", 48, 700, RGB(255, 255, 255), uitext::kCenter | uitext::kVCenter);
    DrawTextGdiplus(g, Rect(0, 390, kSide, 416), "P R O", 16, 600, RGB(64, 156, 222), uitext::kCenter | uitext::kVCenter);
    DrawTextGdiplus(g, Rect(0, 426, kSide, 448), "Photos into paintings, stroke by stroke", 14, 400, RGB(170, 170, 176),
                    uitext::kCenter | uitext::kVCenter);
    DrawTextGdiplus(g, Rect(0, 466, kSide - 16, 490), "Version 0.1.0", 12, 400, RGB(110, 110, 116),
                    uitext::kRight | uitext::kVCenter);
  }
  return bmp;
}

}  // namespace wyl
