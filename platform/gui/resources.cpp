// The resource table.
#include "platform/gui/resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <QGuiApplication>
#include <QPixmap>

#include "platform/gui/qt_bridge.h"

namespace wyl {

namespace {

struct CursorEntry {
  std::filesystem::path file;
  Point hot;
};

struct Table {
  std::map<int, DialogTemplate> dialogs;
  std::map<int, std::filesystem::path> bitmaps;
  std::map<int, std::filesystem::path> icons;
  std::map<int, CursorEntry> cursors;
  std::map<int, std::string> strings;
};

Table& T() {
  static Table t;
  return t;
}

bool Inside(const std::filesystem::path& folder, const std::filesystem::path& rel) {
  if (rel.empty() || rel.is_absolute()) return false;
  for (const auto& part : rel.lexically_normal())
    if (part == "..") return false;
  (void)folder;
  return true;
}

bool ParseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  size_t pos = 0;
  try {
    long v = std::stol(s, &pos, 10);
    if (pos != s.size() || v < INT32_MIN || v > INT32_MAX) return false;
    *out = int(v);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool Resources::LoadTable(const std::filesystem::path& folder, std::string* error) {
  std::ifstream in(folder / "resources.txt");
  if (!in) {
    if (error) *error = "Cannot read " + (folder / "resources.txt").string();
    return false;
  }
  Table next = T();
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "resources.txt line " + std::to_string(n) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line.substr(first));
    std::string kind, num;
    ls >> kind >> num;
    int id = 0;
    if (!ParseInt(num, &id)) return fail("bad number");
    if (kind == "string") {
      std::string rest;
      std::getline(ls, rest);
      size_t b = rest.find_first_not_of(" \t");
      next.strings[id] = b == std::string::npos ? std::string() : rest.substr(b);
      continue;
    }
    std::string file;
    ls >> file;
    if (!Inside(folder, file)) return fail("path outside the folder");
    std::filesystem::path full = folder / file;
    if (kind == "bitmap") next.bitmaps[id] = full;
    else if (kind == "icon") next.icons[id] = full;
    else if (kind == "cursor") {
      std::string hx, hy;
      ls >> hx >> hy;
      int x = 0, y = 0;
      if (!hx.empty() && (!ParseInt(hx, &x) || !ParseInt(hy, &y))) return fail("bad hot spot");
      next.cursors[id] = CursorEntry{full, Point(x, y)};
    } else {
      return fail("unknown kind '" + kind + "'");
    }
  }
  T() = std::move(next);
  return true;
}

void Resources::RegisterDialog(DialogTemplate t) { T().dialogs[t.id] = std::move(t); }
void Resources::RegisterBitmap(int id, const std::filesystem::path& f) { T().bitmaps[id] = f; }
void Resources::RegisterIcon(int id, const std::filesystem::path& f) { T().icons[id] = f; }
void Resources::RegisterCursor(int id, const std::filesystem::path& f, Point hot) {
  T().cursors[id] = CursorEntry{f, hot};
}
void Resources::RegisterString(int id, std::string text) { T().strings[id] = std::move(text); }

const DialogTemplate* Resources::FindDialog(int id) {
  auto it = T().dialogs.find(id);
  return it == T().dialogs.end() ? nullptr : &it->second;
}

Bitmap Resources::LoadBitmap(int id) {
  Bitmap b;
  auto it = T().bitmaps.find(id);
  if (it != T().bitmaps.end()) b.Load(it->second);
  return b;
}

Bitmap Resources::LoadIcon(int id, int size) {
  Bitmap b;
  auto it = T().icons.find(id);
  if (it == T().icons.end() || !b.Load(it->second)) return Bitmap();
  if (size > 0 && (b.Width() != size || b.Height() != size)) return b.Scaled(size, size, true);
  return b;
}

Cursor Resources::LoadCursor(int id) {
  auto it = T().cursors.find(id);
  if (it == T().cursors.end()) return Cursor();
  Bitmap b;
  if (!b.Load(it->second.file)) return Cursor();
  return Cursor(b, it->second.hot);
}

std::string Resources::LoadString(int id) {
  auto it = T().strings.find(id);
  return it == T().strings.end() ? std::string() : it->second;
}
bool Resources::HasString(int id) { return T().strings.count(id) != 0; }
void Resources::Clear() { T() = Table(); }

// ---- Cursor ---------------------------------------------------------------------------

namespace {
Qt::CursorShape Shape(Cursor::Stock s) {
  switch (s) {
    case Cursor::Stock::Arrow: return Qt::ArrowCursor;
    case Cursor::Stock::Wait: return Qt::WaitCursor;
    case Cursor::Stock::AppStarting: return Qt::BusyCursor;
    case Cursor::Stock::Cross: return Qt::CrossCursor;
    case Cursor::Stock::IBeam: return Qt::IBeamCursor;
    case Cursor::Stock::Hand: return Qt::PointingHandCursor;
    case Cursor::Stock::SizeAll: return Qt::SizeAllCursor;
    case Cursor::Stock::SizeWE: return Qt::SizeHorCursor;
    case Cursor::Stock::SizeNS: return Qt::SizeVerCursor;
    case Cursor::Stock::SizeNWSE: return Qt::SizeFDiagCursor;
    case Cursor::Stock::SizeNESW: return Qt::SizeBDiagCursor;
    case Cursor::Stock::No: return Qt::ForbiddenCursor;
    case Cursor::Stock::UpArrow: return Qt::UpArrowCursor;
    case Cursor::Stock::Blank: return Qt::BlankCursor;
  }
  return Qt::ArrowCursor;
}
}  // namespace

Cursor::Cursor() : Cursor(Stock::Arrow) {}
Cursor::Cursor(Stock s) : impl_(std::make_shared<Impl>()) {
  impl_->cursor = QCursor(Shape(s));
  impl_->stock = int(s);
}
Cursor::Cursor(const Bitmap& picture, Point hot) : impl_(std::make_shared<Impl>()) {
  impl_->cursor = QCursor(QPixmap::fromImage(LayerAccess::Of(picture)->image), hot.x, hot.y);
}
Cursor::~Cursor() = default;
Cursor::Cursor(const Cursor&) = default;
Cursor& Cursor::operator=(const Cursor&) = default;
bool Cursor::IsStock(Stock s) const { return impl_->stock == int(s); }
Point Cursor::HotSpot() const { return FromQ(impl_->cursor.hotSpot()); }

OverrideCursor::OverrideCursor(const Cursor& c) { QGuiApplication::setOverrideCursor(LayerAccess::Of(c)->cursor); }
OverrideCursor::~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace wyl
