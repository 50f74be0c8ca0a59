// Math nodes: Math (34), eleven float functions over the three colour
// channels, and Math Expression (93), which maps every channel value through a
// THEN or an ELSE table chosen by an IF test, the tables built from two
// expressions of a small language (PIXEL, VAR1, VAR2, RND, ABS, SIN, COS,
// MIN, MAX) by a recursive-descent evaluator.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_channel_names.h"
#include "engine/nodes/graph_math.h"
#include "engine/nodes/node_types.h"
#include "imaging/float_img.h"
#include "platform/core/crt_rand.h"

namespace wyl::engine {

// --- Math ----------------------------------------------------------------------------

class CGraphMath : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    static const char* kNames[11] = {"sqr", "sqrt", "exp", "Lower", "Upper", "sin",
                                     "cos", "mult", "add", "subtr", "norm"};
    m_sName = kNames[std::max(0, static_cast<int>(GetParam(1))) % 11];
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "Math";
  }

 protected:
  int Apply(const CQuickBitmap&) override {
    const unsigned w = static_cast<unsigned>(m_Output.GetWidth()), h = static_cast<unsigned>(m_Output.GetHeight());
    CFloatImg f;
    f.AssignFromBGRA(m_Output.GetData(), w, h);
    if (f.IsEmpty()) return 1;
    const int F = static_cast<int>(GetParam(1));
    const float V = static_cast<float>(GetParam(2));
    const double pi = 3.141592653589793;
    switch (F) {
      case 0: f.Sqr().Normalize(0, 255); break;
      case 1: f.Sqrt().Normalize(0, 255); break;
      case 2: f.Normalize(0, V).Exp().Normalize(0, 255); break;
      case 3: f.CutPercent(0, static_cast<float>(50.0 * V)).Normalize(0, 255); break;
      case 4: f.CutPercent(static_cast<float>(50.0 * V), 100).Normalize(0, 255); break;
      case 5: f.Normalize(0, static_cast<float>(pi * V)).Sin().Normalize(0, 255); break;
      case 6: f.Normalize(0, static_cast<float>(pi * V)).Cos().Normalize(0, 255); break;
      case 7: f.MulScalar(V).Cut(0, 255); break;
      case 8: f.AddScalar(static_cast<float>(128.0 * V)); break;
      case 9: f.SubScalar(static_cast<float>(128.0 * V)); break;
      case 10: f.Normalize(0, static_cast<float>(255.0 * V)); break;
      default: break;
    }
    f.CopyToBGRA(m_Output.GetData(), w, h);
    return 1;
  }
};

// --- the expression evaluator ----------------------------------------------------------

static const char* const kTooDeep = "Expression nested too deeply";

void CExpressionEvaluator::SetText(const std::string& text) { m_Tok.SetText(text); }

float CExpressionEvaluator::Evaluate(float pixel) {
  if (m_sError == kTooDeep) m_sError.clear();
  m_fPixel = pixel;
  m_nDepth = 0;
  m_Tok.Reset(0);
  return Expression();
}

void CExpressionEvaluator::Fail(const std::string& text) {
  // Once the nesting limit is hit, the errors of the unwinding are noise.
  if (m_sError == kTooDeep) return;
  m_sError = text;
}

float CExpressionEvaluator::Expression() {
  float v = Term();
  for (;;) {
    const int t = m_Tok.NextToken();
    if (t == '+') v += Term();
    else if (t == '-') v -= Term();
    else {
      m_Tok.PushBack();
      return v;
    }
  }
}

float CExpressionEvaluator::Term() {
  float v = Power();
  for (;;) {
    const int t = m_Tok.NextToken();
    if (t == '*') {
      v *= Power();
    } else if (t == '/') {
      const float d = Power();
      if (d == 0) Fail("Divizion by zero");
      else v /= d;
    } else if (t == '%') {
      const float d = Power();
      v = d == 0 ? v : std::fmod(v, d);
    } else {
      m_Tok.PushBack();
      return v;
    }
  }
}

float CExpressionEvaluator::Power() {
  float v = Factor();
  for (;;) {
    const int t = m_Tok.NextToken();
    if (t != '^') {
      m_Tok.PushBack();
      return v;
    }
    v = std::pow(v, Factor());
  }
}

float CExpressionEvaluator::Factor() {
  // Deeply nested text from an effect file must not exhaust the stack.
  if (++m_nDepth > kMaxDepth) {
    Fail(kTooDeep);
    --m_nDepth;
    return 0;
  }
  float v;
  const int t = m_Tok.NextToken();
  if (t == '(') {
    v = Expression();
    if (m_Tok.NextToken() != ')') Fail("Missing matching ')' !");
  } else {
    m_Tok.PushBack();
    v = Primary();
  }
  --m_nDepth;
  return v;
}

float CExpressionEvaluator::Primary() {
  const int t = m_Tok.NextToken();
  if (t == CStringTokenizer::kInteger) {
    const double n = m_Tok.GetNumber();
    const int32_t i = n >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(n);
    return static_cast<float>(i);
  }
  if (t == CStringTokenizer::kDecimal) return static_cast<float>(m_Tok.GetNumber());
  if (t == CStringTokenizer::kWord) {
    std::string name = m_Tok.GetTokenText();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == "PIXEL") return m_fPixel;
    if (name == "VAR1") return static_cast<float>(m_dVar1);
    if (name == "VAR2") return static_cast<float>(m_dVar2);
    int count = 0;
    if (name == "RND" || name == "ABS" || name == "SIN" || name == "COS") count = 1;
    else if (name == "MIN" || name == "MAX") count = 2;
    if (count > 0) {
      float a[4] = {0, 0, 0, 0};
      Arguments(count, a);
      if (name == "RND") return static_cast<float>(crt_rand() * static_cast<double>(a[0]) / 32767.0);
      if (name == "ABS") return std::fabs(a[0]);
      if (name == "SIN") return std::sin(a[0]);
      if (name == "COS") return std::cos(a[0]);
      if (name == "MIN") return a[0] < a[1] ? a[0] : a[1];
      return a[0] > a[1] ? a[0] : a[1];
    }
  }
  Fail("Syntax error. Expecting number or string: " + m_Tok.ToString());
  return 0;
}

void CExpressionEvaluator::Arguments(int count, float* out) {
  if (m_Tok.NextToken() != '(') {
    Fail("Expecting '(' after function call: " + m_Tok.ToString());
    return;
  }
  for (int i = 0; i < count; ++i) {
    out[i] = Expression();
    if (i + 1 < count) {
      if (m_Tok.NextToken() != ',') {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Expecting ','\nThis function needs %d parameters", count);
        Fail(buf);
        m_Tok.PushBack();
        break;
      }
    }
  }
  if (m_Tok.NextToken() != ')') Fail("Missing end of function ')' !");
}

// --- Math Expression -----------------------------------------------------------------------

class CGraphMathCond : public CEffectNode {
 public:
  explicit CGraphMathCond(const NodeTypeInfo& info) : CEffectNode(info) {
    for (int i = 0; i < 256; ++i) m_Then[i] = m_Else[i] = static_cast<uint8_t>(i);
  }
  void UpdateParams(int) override { m_bValid = 0; }
  void Draw(GraphPainter& dc, int ox, int oy, int sel, float zoom) override {
    m_sName = "Expression";
    DrawWithIcon(dc, ox, oy, sel, zoom);
    m_sName = "Math Expression";
  }

 protected:
  int Apply(const CQuickBitmap& in) override {
    int C;
    CGraphParameter& p = Params();
    if (in.GetTag2() >= 1) {
      p.SetLabel(0, ChannelLetter(in.GetTag1(), in.GetTag2()) + " Channel");
      SetParamRange(0, 0, 0);
      p.SetValue(0, 0);
      C = 0;
    } else {
      p.SetLabel(0, GetChannelNames(in.GetTag1(), true, false) + "|Alpha Channel");
      SetParamRange(0, 0, 4);
      C = static_cast<int>(GetParam(0));
    }
    if (static_cast<int>(GetParam(3)) != m_nA || static_cast<int>(GetParam(6)) != m_nB ||
        GetParam(12) != m_dVar1 || GetParam(13) != m_dVar2)
      m_bValid = 0;
    if (!m_bValid) BuildTables();
    auto test = [&](int v) {
      bool t1 = false;
      switch (m_nO1) {
        case 0: t1 = true; break;
        case 1: t1 = v == m_nA; break;
        case 2: t1 = v < m_nA; break;
        case 3: t1 = v > m_nA; break;
        case 4: t1 = v != m_nA; break;
        default: break;
      }
      if (m_nO2 == 0) return t1;
      bool t2 = false;
      switch (m_nO2) {
        case 1: t2 = v == m_nB; break;
        case 2: t2 = v < m_nB; break;
        case 3: t2 = v > m_nB; break;
        case 4: t2 = v != m_nB; break;
        default: break;
      }
      return m_nJ == 0 ? (t1 && t2) : (t1 || t2);
    };
    uint8_t map[256];
    for (int v = 0; v < 256; ++v) map[v] = test(v) ? m_Then[v] : m_Else[v];
    uint8_t* px = m_Output.GetData();
    const int64_t n = static_cast<int64_t>(m_Output.GetWidth()) * m_Output.GetHeight();
    for (int64_t i = 0; i < n; ++i, px += 4) {
      switch (C) {
        case 0: px[2] = map[px[2]]; px[1] = map[px[1]]; px[0] = map[px[0]]; break;
        case 1: px[2] = map[px[2]]; break;
        case 2: px[1] = map[px[1]]; break;
        case 3: px[0] = map[px[0]]; break;
        case 4: px[3] = map[px[3]]; break;
        default: break;
      }
    }
    return 1;
  }

 private:
  std::string BuildTable(const std::string& text, uint8_t* table) {
    CExpressionEvaluator ev;
    ev.SetVars(m_dVar1, m_dVar2);
    ev.SetText(text);
    for (int i = 0; i < 256; ++i) {
      const float r = ev.Evaluate(static_cast<float>(i));
      if (!ev.GetError().empty()) break;
      const double v = static_cast<double>(r) + 0.5;
      table[i] = std::isnan(v) ? 0 : v >= 255 ? 255 : v <= 0 ? 0 : static_cast<uint8_t>(static_cast<int>(v));
    }
    if (!ev.GetError().empty()) std::fill(table, table + 256, 0);
    return ev.GetError();
  }
  void BuildTables() {
    m_nO1 = static_cast<int>(GetParam(2));
    m_nA = static_cast<int>(GetParam(3));
    m_nJ = static_cast<int>(GetParam(4));
    m_nO2 = static_cast<int>(GetParam(5));
    m_nB = static_cast<int>(GetParam(6));
    m_dVar1 = GetParam(12);
    m_dVar2 = GetParam(13);
    const std::string then_error = BuildTable(GetParamLabel(8), m_Then);
    const std::string else_error = BuildTable(GetParamLabel(10), m_Else);
    if (!then_error.empty()) Params().SetLabel(11, "THEN: " + then_error);
    else if (!else_error.empty()) Params().SetLabel(11, "ELSE: " + else_error);
    else Params().SetLabel(11, "No Errors");
    m_bValid = 1;
  }

  int m_bValid = 0;
  int m_nA = 0, m_nB = 0, m_nO1 = 0, m_nJ = 0, m_nO2 = 0;
  double m_dVar1 = 0, m_dVar2 = 0;
  uint8_t m_Then[256];
  uint8_t m_Else[256];
};

static const NodeParamDecl kMathParams[] = {
    {"Math Function", 0, 0, 1, kKindSection, 0},
    {"sqr|sqrt|exp|Lower Half|Upper Half|sin|cos|mult|add|subtract|normalize", 0, 0, 10, kKindSelector, 0},
    {"Value", 1.0, 0, 2.0, kKindSlider, 0},
};
static const NodeParamDecl kMathCondParams[] = {
    {"All Channels|Red Channel|Green Channel|Blue Channel|Alpha Channel", 0, 0, 4, kKindDropDown, 0},
    {"If PIXEL Value", 0, 0, 1, kKindSection, 0},
    {"Always|is Equal to|is Smaller than|is Larger than|is Not", 2, 0, 4, kKindDropDown, 0},
    {"Value", 128, 0, 255, kKindInteger, 0},
    {"AND|OR", 0, 0, 1, kKindSelector, 0},
    {"<Skip>|is Equal to|is Smaller than|is Larger than|is Not", 0, 0, 4, kKindDropDown, 0},
    {"Value", 0, 0, 255, kKindInteger, 0},
    {"Then PIXEL = ", 0, 0, 1, kKindSection, 0},
    {"PIXEL * VAR1", 0, 0, 0, kKindMultiLine, 0},
    {"Else PIXEL =", 0, 0, 1, kKindSection, 0},
    {"255 - PIXEL * VAR2", 0, 0, 0, kKindMultiLine, 0},
    {"No Errors", 0, 0, 0, kKindNote, 0},
    {"VAR1", 0.8, 0, 1, kKindSlider, 0},
    {"VAR2", 1.0, 0, 1, kKindSlider, 0},
};

const NodeTypeInfo kMathType = {
    .type_id = 34, .class_name = "CGraphMath", .display_name = "Math", .keyword = "Math",
    .description = "Apply various Math functions to the image", .category = 1, .inputs = 1, .outputs = 1,
    .flags = kNodeStoredMark, .width = 50, .height = 50, .body_color = 0x483D38, .caption_color = 0x828282,
    .params = kMathParams, .create = &MakeNode<CGraphMath>,
};
const NodeTypeInfo kMathCondType = {
    .type_id = 93, .class_name = "CGraphMathCond", .display_name = "Math Expression", .keyword = "expression",
    .description = "Simple Math Expression. The current pixel value variable is PIXEL. You can use sliders VAR1 "
                   "and VAR2 in the expression",
    .category = 1, .inputs = 1, .outputs = 1, .flags = kNodeStoredMark, .width = 80, .height = 50,
    .body_color = 0x483D38, .caption_color = 0x828282, .params = kMathCondParams,
    .create = &MakeNode<CGraphMathCond>,
};

}  // namespace wyl::engine
