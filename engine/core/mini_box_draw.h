// CMiniBoxDraw: the small question box the graph draws on its canvas, between
// the nodes, in place of a dialog ("Add object to the Group?", "Object has no
// parameters", "No Suitable Bind found.\nConnect anyway?"). The graph owns
// one; a host that handles canvas clicks reads the button rectangles, acts on
// the question code and context values, and hides it again.
#pragma once

#include <string>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl::engine {

class GraphPainter;

class CMiniBoxDraw {
 public:
  CMiniBoxDraw() = default;
  virtual ~CMiniBoxDraw() = default;

  void Show(const std::string& question, const std::string& first_button, const std::string& second_button,
            int x, int y, int context1, int context2, int code);
  void Hide() { m_bShown = 0; }
  void Draw(GraphPainter& dc, int ox, int oy, float zoom);

  int m_bShown = 0;
  std::string m_sQuestion = "Default Question ?";
  std::string m_sFirst = "No";
  std::string m_sSecond = "Yes";
  int m_nX = 0, m_nY = 0;
  Rect m_rcFirst;
  Rect m_rcSecond;
  int m_nContext1 = 0, m_nContext2 = 0, m_nCode = 0;
  Colorref m_crBox = RGB(218, 183, 101);
  Colorref m_crButton = RGB(53, 113, 202);
  int m_nAnswer = 0;

 private:
  void DrawButton(GraphPainter& dc, const std::string& text, int cx, int cy, int ox, int oy, float z, Rect& out);
};

}  // namespace wyl::engine
