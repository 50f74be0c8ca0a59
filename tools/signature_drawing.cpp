// Signature drawing model, its paint geometry, and the traced and SVG inputs.
#include "tools/signature_drawing.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "imaging/is_image_ex.h"
#include "imaging/my_trace.h"
#include "tools/curve_fit.h"

namespace wyl {

// ---- drawing --------------------------------------------------------------

void SignatureDrawing::ClearStrokes() {
  strokes.Clear();
  strokes.SetAspectFromSize(width, height);
}

int SignatureDrawing::AddMousePoint(Point p, uint8_t type) {
  const double w = width > 0 ? width : 1, h = height > 0 ? height : 1;
  return strokes.AddPoint(p.x / w, p.y / h, type);
}

bool SignatureDrawing::Press(Point p) {
  if (!drawingEnabled) return false;
  capturing = 1;
  strokeStart = AddMousePoint(p, kSigMove);
  return true;
}

bool SignatureDrawing::Move(Point p) {
  if (!drawingEnabled || !capturing) return false;
  AddMousePoint(p, kSigLine);
  return true;
}

bool SignatureDrawing::Release() {
  if (!drawingEnabled || !capturing) return false;
  capturing = 0;
  const double W = width, H = height;
  const int n = strokes.GetCount();
  if (strokeStart + 1 < n && W > 0 && H > 0) {
    std::vector<CCurvePoint> pts;
    for (int i = strokeStart + 1; i < n; ++i) {
      const SignaturePoint* sp = strokes.GetPoint(i);
      pts.push_back({W * sp->x, H * sp->y, sp->type});
    }
    strokes.TruncateFrom(strokeStart + 1);
    SimplifyPolyline(pts, kSimplifyTolerance);
    std::vector<CCurvePoint> out;
    if (smoothingEnabled)
      FitBezierCurve(pts, out, fitTolerance);
    else
      out = pts;
    for (const CCurvePoint& p : out) strokes.AddPoint(p.x / W, p.y / H, p.kind);
  }
  return true;
}

namespace {

Point ToPixel(const SignaturePoint& p, int w, int h, int ox, int oy) {
  return {int(double(w) * p.x + ox), int(double(h) * p.y + oy)};
}

}  // namespace

void SignatureDrawing::StrokesToPolyline(CSignatureStrokes& out, const CSignatureStrokes& source, int W, int H) {
  const int n = source.GetCount();
  const double w = W > 0 ? W : 1, h = H > 0 ? H : 1;
  for (int i = 0; i < n; ++i) {
    const SignaturePoint& p = *source.GetPoint(i);
    switch (p.type) {
      case kSigLine:
      case kSigLineClose:
        if (i == 0) out.AddPoint(p.x, p.y, kSigMove);
        out.AddPoint(p.x, p.y, kSigLine);
        break;
      case kSigCurve:
      case kSigCurveClose:
        if (i > 0 && i + 2 < n) {
          Point q[4];
          for (int k = 0; k < 4; ++k) q[k] = ToPixel(*source.GetPoint(i - 1 + k), W, H, 0, 0);
          for (const Point& f : CMyTrace::FlattenBezier(q, 4)) out.AddPoint(f.x / w, f.y / h, kSigLine);
        }
        i += 2;
        break;
      case kSigMove: out.AddPoint(p.x, p.y, kSigMove); break;
      default: break;
    }
  }
}

void SignatureDrawing::RefitStroke(const CSignatureStrokes& stroke) {
  if (!stroke.HasPoints() || width <= 0 || height <= 0) return;
  const double W = width, H = height;
  CSignatureStrokes poly;
  StrokesToPolyline(poly, stroke, width, height);
  SignaturePoint start;
  std::vector<CCurvePoint> pts;
  for (const SignaturePoint& p : poly.Points()) {
    if (p.type == kSigMove)
      start = p;
    else
      pts.push_back({W * p.x, H * p.y, p.type});
  }
  std::vector<CCurvePoint> out;
  FitBezierCurve(pts, out, fitTolerance);
  strokes.AddPoint(start.x, start.y, kSigMove);
  for (const CCurvePoint& p : out) strokes.AddPoint(p.x / W, p.y / H, p.kind);
}

void SignatureDrawing::RelaxAll() {
  CSignatureStrokes copy;
  copy.CopyFrom(strokes);
  strokes.Clear();
  if (copy.GetCount() < 2) return;
  CSignatureStrokes stroke;
  stroke.AddPoint(copy.GetPoint(0)->x, copy.GetPoint(0)->y, kSigMove);
  for (int i = 1; i < copy.GetCount(); ++i) {
    const SignaturePoint& p = *copy.GetPoint(i);
    if (p.type == kSigMove) {
      RefitStroke(stroke);
      stroke.Clear();
    }
    stroke.AddPoint(p.x, p.y, p.type);
  }
  RefitStroke(stroke);
}

// ---- paint geometry -------------------------------------------------------

SignatureBox FitSignatureBox(double ratio, int W, int H) {
  SignatureBox b;
  if (!(ratio > 0)) ratio = 1.0;
  b.h = int(W * ratio + 0.5);
  if (b.h > H) {
    b.w = int(H / ratio + 0.5);
    b.ox = (W - b.w) / 2;
    b.h = H;
  } else {
    b.w = W;
    b.oy = (H - b.h) / 2;
  }
  return b;
}

std::vector<std::vector<Point>> SignatureFigures(const CSignatureStrokes& strokes, const SignatureBox& box) {
  std::vector<std::vector<Point>> figures;
  const int n = strokes.GetCount();
  auto current = [&]() -> std::vector<Point>& {
    if (figures.empty()) figures.emplace_back(1, Point{box.ox, box.oy});
    return figures.back();
  };
  for (int i = 0; i < n; ++i) {
    const SignaturePoint& p = *strokes.GetPoint(i);
    switch (p.type) {
      case kSigLine:
      case kSigLineClose: current().push_back(ToPixel(p, box.w, box.h, box.ox, box.oy)); break;
      case kSigCurve:
      case kSigCurveClose:
        if (i > 0 && i + 2 < n) {
          Point q[4];
          for (int k = 0; k < 4; ++k) q[k] = ToPixel(*strokes.GetPoint(i - 1 + k), box.w, box.h, box.ox, box.oy);
          std::vector<Point>& fig = current();
          for (const Point& f : CMyTrace::FlattenBezier(q, 4)) fig.push_back(f);
        }
        i += 2;
        break;
      case kSigMove: figures.emplace_back(1, ToPixel(p, box.w, box.h, box.ox, box.oy)); break;
      default: break;
    }
  }
  return figures;
}

// ---- file inputs ----------------------------------------------------------

std::string SignatureInputExtension(const std::string& path) {
  if (path.size() <= 4) return {};
  std::string ext = path.substr(path.size() - 3);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

namespace {

// The largest box of the proportions iw : ih that fits the surface.
void FittedBox(int cw, int ch, double ri, int& fw, int& fh) {
  fw = cw;
  fh = int(cw / ri);
  if (fh > ch) {
    fh = ch;
    fw = int(ch * ri);
  }
}

// Traces top-down RGB pixels, thresholded at mid grey, into `tracer`.
bool TracePixels(CMyTrace& tracer, std::vector<uint8_t>& rgb, int w, int h) {
  if (!tracer.LoadDefaultLibrary()) return false;
  tracer.ClearPoints();
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const int s = (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3;
    rgb[i] = rgb[i + 1] = rgb[i + 2] = s > 128 ? 255 : 0;
  }
  return tracer.TraceBitmap(rgb.data(), w, h);
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

bool TraceSignatureImage(const std::string& path, SignatureDrawing& drawing, std::string* error) {
  CISImageEx image;
  if (image.LoadFile(path) != kISOk || !image.HasImage() || image.m_nWidth == 0 || image.m_nHeight == 0) {
    SetError(error, "The image could not be read.");
    return false;
  }
  const double r = double(image.m_nHeight) / image.m_nWidth;
  int w = 800, h = int(800 * r);
  if (h > 800) {
    w = int(800 / r);
    h = 800;
  }
  w = std::max(w, 1), h = std::max(h, 1);
  if (image.Resize(w, h, 0) != kISOk || image.ConvertToRGB() != kISOk || !image.HasImage()) {
    SetError(error, "The image could not be read.");
    return false;
  }
  const int iw = int(image.m_nWidth), ih = int(image.m_nHeight);
  std::vector<uint8_t> rgb(size_t(iw) * ih * 3);
  const uint8_t* src = image.GetPixels();
  for (int y = 0; y < ih; ++y)
    std::copy_n(src + size_t(y) * image.GetRowBytes(), size_t(iw) * 3, rgb.data() + size_t(y) * iw * 3);
  const double ri = double(iw) / ih;
  CMyTrace tracer;
  if (!TracePixels(tracer, rgb, iw, ih)) {
    SetError(error, CMyTrace::kLoadTroubleText);
    return false;
  }
  drawing.ClearStrokes();
  const int cw = std::max(drawing.width, 1), ch = std::max(drawing.height, 1);
  int fw = 0, fh = 0;
  FittedBox(cw, ch, ri, fw, fh);
  const double sx = fw * 0.9 / cw, sy = fh * 0.9 / ch;
  for (const CTracePoint& p : tracer.GetPoints()) drawing.strokes.AddPoint(sx * p.x + 0.05, sy * p.y + 0.05, p.code);
  return true;
}

namespace {

constexpr size_t kSvgMaxBytes = 8 << 20;
constexpr int kSvgMaxDepth = 64;
constexpr int kSvgMaxElements = 100000;
constexpr int kSvgTraceSide = 800;

bool StartsWithNoCase(const std::string& s, size_t at, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
  return true;
}

size_t SkipSpaces(const std::string& s, size_t at) {
  while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
  return at;
}

// A reference inside the document: a fragment, embedded data, or nothing.
bool IsLocalReference(const std::string& ref, size_t at = 0) {
  at = SkipSpaces(ref, at);
  return at >= ref.size() || ref[at] == '#' || StartsWithNoCase(ref, at, "data:");
}

// Every url(...) of a style or presentation text must point inside the
// document, and no style sheet may be imported.
bool StyleIsLocal(const std::string& text) {
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("@import") != std::string::npos) return false;
  for (size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at)) {
    at = SkipSpaces(lower, at + 4);
    if (at < lower.size() && (lower[at] == '"' || lower[at] == '\'')) ++at;
    if (at >= lower.size() || !(lower[at] == '#' || StartsWithNoCase(lower, at, "data:"))) return false;
  }
  return true;
}

std::string Refused(const char* why) { return std::string(kSvgReadError) + "\n" + why; }

struct XmlDocDeleter {
  void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};

struct XmlReaderDeleter {
  void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

std::string XmlText(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Walks the document with libxml2's streaming reader (no network, no DTD
// loading, entities left unexpanded) before librsvg sees it: refuses what is
// nested too deep or holds too many elements, entity declarations, and every
// reference that would leave the file.
bool CheckSvgDocument(const std::string& bytes, std::string* error) {
  // Once asked for its document the reader no longer frees it: this does,
  // after the reader (declared first, so it goes last).
  std::unique_ptr<xmlDoc, XmlDocDeleter> takenDoc;
  std::unique_ptr<xmlTextReader, XmlReaderDeleter> reader(
      xmlReaderForMemory(bytes.data(), int(bytes.size()), nullptr, nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader) {
    SetError(error, kSvgReadError);
    return false;
  }
  xmlTextReaderPtr r = reader.get();
  int elements = 0;
  bool inStyle = false;
  int status = 0;
  while ((status = xmlTextReaderRead(r)) == 1) {
    const int type = xmlTextReaderNodeType(r);
    const std::string name = XmlText(xmlTextReaderConstLocalName(r));
    if (type == XML_READER_TYPE_DOCUMENT_TYPE || type == XML_READER_TYPE_ENTITY_REFERENCE) {
      if (!takenDoc) takenDoc.reset(xmlTextReaderCurrentDoc(r));
      if (xmlDocPtr doc = takenDoc.get(); doc && doc->intSubset && doc->intSubset->entities) {
        SetError(error, Refused("The file declares entities, which are not read."));
        return false;
      }
      if (type == XML_READER_TYPE_ENTITY_REFERENCE) {
        SetError(error, Refused("The file declares entities, which are not read."));
        return false;
      }
    } else if (type == XML_READER_TYPE_ELEMENT) {
      if (xmlTextReaderDepth(r) >= kSvgMaxDepth) {
        SetError(error, Refused("The file is nested too deeply."));
        return false;
      }
      if (++elements > kSvgMaxElements) {
        SetError(error, Refused("The file holds too many elements."));
        return false;
      }
      inStyle = name == "style" && !xmlTextReaderIsEmptyElement(r);
      while (xmlTextReaderMoveToNextAttribute(r) == 1) {
        const std::string attr = XmlText(xmlTextReaderConstLocalName(r));
        const std::string value = XmlText(xmlTextReaderConstValue(r));
        const bool isRef = attr == "href" || attr == "src";
        if ((isRef && !IsLocalReference(value)) || !StyleIsLocal(value)) {
          SetError(error, Refused("The file refers to other files, which are not read."));
          return false;
        }
      }
      xmlTextReaderMoveToElement(r);
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      inStyle = false;
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
      if (inStyle && !StyleIsLocal(XmlText(xmlTextReaderConstValue(r)))) {
        SetError(error, Refused("The file refers to other files, which are not read."));
        return false;
      }
    } else if (type == XML_READER_TYPE_PROCESSING_INSTRUCTION && name == "xml-stylesheet") {
      SetError(error, Refused("The file refers to other files, which are not read."));
      return false;
    }
  }
  if (status != 0) {
    SetError(error, kSvgReadError);
    return false;
  }
  return true;
}

struct RsvgDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

}  // namespace

bool ReadSignatureSvg(const std::string& path, SignatureDrawing& drawing, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    SetError(error, kSvgReadError);
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) {
    SetError(error, kSvgReadError);
    return false;
  }
  if (size_t(size) > kSvgMaxBytes) {
    SetError(error, Refused("The file is larger than 8 MB."));
    return false;
  }
  file.seekg(0);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!CheckSvgDocument(bytes, error)) return false;

  // Read from memory with no base file: librsvg then resolves no reference
  // to another file at all, and its own size limits stay on.
  GError* err = nullptr;
  std::unique_ptr<RsvgHandle, RsvgDeleter> handle(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), gsize(bytes.size()), &err));
  if (err) g_error_free(err);
  if (!handle) {
    SetError(error, kSvgReadError);
    return false;
  }
  rsvg_handle_set_dpi(handle.get(), 96);
  double dw = 0, dh = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &dw, &dh)) {
    RsvgRectangle ink{}, logical{};
    if (rsvg_handle_get_geometry_for_layer(handle.get(), nullptr, nullptr, &ink, &logical, nullptr))
      dw = logical.width, dh = logical.height;
  }
  const int Wi = std::isfinite(dw) ? int(std::min(dw, 1e9)) : 0, Hi = std::isfinite(dh) ? int(std::min(dh, 1e9)) : 0;
  if (Wi <= 0 || Hi <= 0) {
    SetError(error, kSvgReadError);
    return false;
  }

  // The outlines come from the drawing rendered with its long side 800
  // pixels and traced like a scanned line drawing.
  const double ri = double(Wi) / Hi;
  int rw = kSvgTraceSide, rh = std::max(1, int(kSvgTraceSide / ri));
  if (rh > kSvgTraceSide) rh = kSvgTraceSide, rw = std::max(1, int(kSvgTraceSide * ri));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rw, rh);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  RsvgRectangle viewport{0, 0, double(rw), double(rh)};
  const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &err);
  if (err) g_error_free(err);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint8_t> rgb(size_t(rw) * rh * 3);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x) {
      const unsigned char* s = data + size_t(y) * stride + size_t(x) * 4;  // B, G, R, x
      uint8_t* d = rgb.data() + (size_t(y) * rw + x) * 3;
      d[0] = s[2], d[1] = s[1], d[2] = s[0];
    }
  cairo_surface_destroy(surface);
  if (!drawn) {
    SetError(error, kSvgReadError);
    return false;
  }
  CMyTrace tracer;
  if (!TracePixels(tracer, rgb, rw, rh)) {
    SetError(error, CMyTrace::kLoadTroubleText);
    return false;
  }

  drawing.ClearStrokes();
  const int cw = std::max(drawing.width, 1), ch = std::max(drawing.height, 1);
  int fw = 0, fh = 0;
  FittedBox(cw, ch, ri, fw, fh);
  const double sx = double(fw) / Wi * 0.94 / cw, sy = double(fh) / Hi * 0.94 / ch;
  // Traced points are fractions of the rendering, that is of the SVG's own
  // width and height.
  for (const CTracePoint& p : tracer.GetPoints())
    drawing.strokes.AddPoint(sx * p.x * Wi + 0.03, sy * p.y * Hi + 0.03, p.code);
  return true;
}

}  // namespace wyl
