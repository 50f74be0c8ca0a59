// The recall node: six banks of the linked node's parameters as token texts
// in hidden entries of its own table, so that they travel with the effect.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/graph_master.h"
#include "engine/nodes/graph_controls.h"
#include "engine/nodes/node_types.h"

namespace wyl::engine {

// Memory row r of a 32-bit bitmap (rows are stored bottom-up).
inline uint8_t* MemRow(const CQuickBitmap& b, int r) {
  return b.GetData() + static_cast<size_t>(r) * static_cast<size_t>(b.GetWidth()) * 4;
}

namespace {

const NodeParamDecl kRecallParams[] = {
    {"Store Parameters", 0, 0, 1, kKindSection, 0},
    {"1|2|3", 0, 0, 3, kKindButton, 0},
    {"4|5|6", 0, 0, 3, kKindButton, 0},
    {"Recall Parameters", 0, 0, 1, kKindSection, 0},
    {"1|2|3", 0, 0, 3, kKindButton, 0},
    {"4|5|6", 0, 0, 3, kKindButton, 0},
    {"Notes:", 0, 0, 1, kKindMultiLine, 0},
    {"Hide Store Buttons", 0, 0, 1, kKindOnOff, 0},
    {"Dummy 1", 0, 0, 1, kKindDivider, 0},
    {"Dummy 2", 0, 0, 1, kKindDivider, 0},
    {"Dummy 3", 0, 0, 1, kKindDivider, 0},
    {"Dummy 4", 0, 0, 1, kKindDivider, 0},
    {"Dummy 5", 0, 0, 1, kKindDivider, 0},
    {"Dummy 6", 0, 0, 1, kKindDivider, 0},
};

constexpr int kFirstBank = 8;
constexpr int kSpacerKind = 19;

// Token class of a parameter kind: 'D', 'C', 'I', 'P', 'S' or 0 for none.
char TokenClass(int kind) {
  switch (kind) {
    case 0: case 11: case 13: case 14: return 'D';
    case 1: case 6: case 18: return 'C';
    case 3: case 4: case 9: case 16: return 'I';
    case 15: case 20: case 21: return 'P';
    case 5: case 7: case 17: case 23: return 'S';
    default: return 0;
  }
}

double Clamp(double v, double lo, double hi) {
  if (lo > hi) std::swap(lo, hi);
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

const NodeTypeInfo kRecallType = {
    .type_id = 69,
    .class_name = "CGraphRecall",
    .display_name = "Recall Parameters",
    .keyword = "recall",
    .search_words = "",
    .description = "This object can store all parameters of attached object and recall it. There are 6 banks",
    .category = 1,
    .inputs = 1,
    .outputs = 0,
    .flags = kNodeUtility,
    .width = 50,
    .height = 50,
    .body_color = RGB(56, 61, 72),
    .caption_color = RGB(130, 130, 130),
    .params = kRecallParams,
    .create = &MakeNode<CGraphRecall>,
};

CGraphNode* CGraphRecall::LinkedNode() const {
  CGraphMaster* g = GetMaster();
  if (!g || m_nSource1 == 0) return nullptr;
  return g->FindNode(m_nSource1);
}

std::string CGraphRecall::BuildBankText(const CGraphNode& node) {
  std::string text;
  char buf[128];
  for (int i = 0; i < node.GetParamCount(); ++i) {
    const CGraphParamEntry* e = const_cast<CGraphNode&>(node).GetParamEntry(i);
    switch (TokenClass(e->kind)) {
      case 'D':
        std::snprintf(buf, sizeof buf, "##D%.3f", e->value);
        text += buf;
        break;
      case 'C':
        text += e->value == e->max ? "##C1" : "##C0";
        break;
      case 'I':
        std::snprintf(buf, sizeof buf, "##I%d", static_cast<int>(e->value));
        text += buf;
        break;
      case 'P':
        std::snprintf(buf, sizeof buf, "##P%.2f|%.2f", e->value, e->aux);
        text += buf;
        break;
      case 'S':
        text += "##S" + e->label;
        break;
      default:
        break;
    }
  }
  return text;
}

std::string CGraphRecall::NextToken(const std::string& text, size_t& pos, std::string& value) {
  const size_t start = text.find("##", pos);
  if (start == std::string::npos || start + 2 >= text.size()) {
    pos = text.size();
    return "";
  }
  const std::string token = text.substr(start, 3);
  const size_t from = start + 3;
  const size_t next = text.find("##", from);
  value = text.substr(from, next == std::string::npos ? std::string::npos : next - from);
  pos = next == std::string::npos ? text.size() : next;
  return token;
}

void CGraphRecall::StoreBank(int bank) {
  CGraphMaster* g = GetMaster();
  if (!g || m_nSource1 == 0 || bank < 0 || bank > 5) return;
  std::lock_guard<std::recursive_mutex> lock(g->StateLock());
  CGraphNode* linked = LinkedNode();
  Params().SetLabel(kFirstBank + bank, linked ? BuildBankText(*linked) : std::string());
}

void CGraphRecall::RecallBank(int bank) {
  if (bank < 0 || bank > 5) return;
  CGraphMaster* g = GetMaster();
  if (!g) return;
  // The linked node may be in the evaluator's hands: its entries change only
  // between two nodes' processing.
  std::lock_guard<std::recursive_mutex> lock(g->StateLock());
  const std::string text = GetParamLabel(kFirstBank + bank);
  CGraphNode* linked = LinkedNode();
  if (!linked) return;
  size_t pos = 0;
  std::string value;
  for (int i = 0; i < linked->GetParamCount(); ++i) {
    CGraphParamEntry* e = linked->GetParamEntry(i);
    const char cls = TokenClass(e->kind);
    if (!cls) continue;
    const std::string token = NextToken(text, pos, value);
    if (token.size() != 3 || token[2] != cls) continue;
    // Values keep to the entry's range: a bank taken from a node of another
    // layout must not put a colour into a list index.
    switch (cls) {
      case 'D':
        e->value = Clamp(std::strtod(value.c_str(), nullptr), e->min, e->max);
        break;
      case 'C':
        e->value = value == "1" ? e->max : e->min;
        break;
      case 'I':
        e->value = Clamp(std::atoi(value.c_str()), e->min, e->max);
        break;
      case 'P': {
        const size_t bar = value.find('|');
        e->value = Clamp(std::strtod(value.c_str(), nullptr), e->min, e->max);
        if (bar != std::string::npos && bar > 0)
          e->aux = Clamp(std::strtod(value.c_str() + bar + 1, nullptr), e->min, e->max);
        break;
      }
      case 'S':
        e->label = value;
        break;
    }
  }
}

void CGraphRecall::MarkBankButton(int index, int n, const std::string& mark) {
  const std::string label = GetParamLabel(index);
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    const size_t bar = label.find('|', start);
    items.push_back(label.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (n < 1 || n > static_cast<int>(items.size())) return;
  std::string& item = items[static_cast<size_t>(n - 1)];
  if (item.find(mark) == std::string::npos) item += mark;
  std::string joined;
  for (size_t i = 0; i < items.size(); ++i) joined += (i ? "|" : "") + items[i];
  Params().SetLabel(index, joined);
}

int CGraphRecall::OnParamChanged(int index, int value) {
  if (value < 1 || value > 3) return 1;
  switch (index) {
    case 1:
    case 2: {
      StoreBank(index == 1 ? value - 1 : value + 2);
      MarkBankButton(index == 1 ? 4 : 5, value, "~");
      MarkBankButton(index, value, "*");
      break;
    }
    case 4:
      RecallBank(value - 1);
      break;
    case 5:
      RecallBank(value + 2);
      break;
    default:
      break;
  }
  return 1;
}

void CGraphRecall::UpdateParams(int) {
  const int kind = GetParam(7) != 0 ? kSpacerKind : kKindButton;
  Params().SetKind(1, kind);
  Params().SetKind(2, kind);
}

int CGraphRecall::Process(CQuickBitmap* in) {
  if (!in) {
    m_sStatus = "Serious Error";
    return 0;
  }
  if (!in->IsValid()) {
    m_sStatus = "No Valid Input";
    return 0;
  }
  CopyImage(m_Output, *in);
  const int w = m_Output.GetWidth(), h = m_Output.GetHeight();
  for (int y = 0; y < h; ++y) {
    uint8_t* p = MemRow(m_Output, y);
    for (int x = 0; x < w; ++x, p += 4) {
      const uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = g;
    }
  }
  return 1;
}

void CGraphRecall::Draw(GraphPainter& dc, int ox, int oy, int selected_id, float z) {
  m_sName = "Recall";
  DrawWithIcon(dc, ox, oy, selected_id, z);
  m_sName = "Recall Parameters";
}

int CGraphRecall::OnLButtonDblClk() {
  if (m_bLargeView) {
    m_nWidth = 140;
    m_nHeight = 100;
  } else {
    m_nWidth = 70;
    m_nHeight = 50;
  }
  m_bLargeView = !m_bLargeView;
  return 1;
}

}  // namespace wyl::engine
