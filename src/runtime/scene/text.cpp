#include "runtime/scene/text.h"

#include <algorithm>
#include <vector>

#include "runtime/core/session.h"
#include "runtime/scene/scene_object.h"

namespace {
// How the current session lays texts out: the default until a backend installs its own.
struct Layout {
  TextLayouter layouter = &Text::DefaultLayout;
};
TextLayouter& layouter() { return Session::Get<Layout>().layouter; }
}  // namespace

std::unique_ptr<Component> Text::Clone() const {
  auto c = std::make_unique<Text>();
  c->text_ = text_;
  c->shown_ = shown_;
  c->preferred_size_ = preferred_size_;
  c->font_size_ = preferred_size_;
  c->bestFit = bestFit;
  c->minSize = minSize;
  c->wrap = wrap;
  c->alignment_ = alignment_;
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->lineSpacing = lineSpacing;
  return c;
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  shown_ = text_;  // until the next rebuild wraps it
  dirty_ = true;
}

void Text::SetFontSize(int size) {
  if (size == preferred_size_ && size == font_size_) return;
  preferred_size_ = font_size_ = size;
  dirty_ = true;
}

void Text::SetAlignment(TextAnchor a) {
  if (a == alignment_) return;
  alignment_ = a;
  dirty_ = true;
}

void Text::SetLayouter(TextLayouter l) { layouter() = l ? std::move(l) : TextLayouter(&Text::DefaultLayout); }

void Text::Layout() {
  mesh_.vertices.clear();
  mesh_.codepoints.clear();
  layouter()(*this, mesh_);
}

float Text::MeshWidth() const {
  if (mesh_.vertices.empty()) return 0;
  float lo = mesh_.vertices.front().position.x, hi = lo;
  for (const TextVertex& v : mesh_.vertices) {
    lo = std::min(lo, v.position.x);
    hi = std::max(hi, v.position.x);
  }
  return hi - lo;
}

float Text::MeshHeight() const {
  if (mesh_.vertices.empty()) return 0;
  float lo = mesh_.vertices.front().position.y, hi = lo;
  for (const TextVertex& v : mesh_.vertices) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  return hi - lo;
}

bool Text::MeshFits(Vector2 room) const { return MeshWidth() <= room.x && (!wrap || MeshHeight() <= room.y); }

void Text::LayoutWrapped(float room) {
  shown_ = text_;
  Layout();
  if (!wrap || MeshWidth() <= room) return;
  // The byte where each character starts, to put a line feed in place of a blank: the mesh has a
  // quad per character, so a blank turned into a line break keeps the count.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text_.size(); ++i)
    if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) starts.push_back(i);
  const size_t count = mesh_.codepoints.size();
  if (starts.size() != count || mesh_.vertices.size() != count * 4) return;  // malformed UTF-8: left on one line
  // On one line the characters keep their distances, so a run's width is read off this layout:
  // from the left edge of its first inked character to the right edge of its last.
  auto width = [&](size_t from, size_t to) {
    float lo = 0, hi = 0;
    bool any = false;
    for (size_t i = from; i < to; ++i) {
      if (mesh_.codepoints[i] == U' ') continue;
      const float x0 = mesh_.vertices[i * 4].position.x, x1 = mesh_.vertices[i * 4 + 1].position.x;
      lo = any ? std::min(lo, x0) : x0;
      hi = any ? std::max(hi, x1) : x1;
      any = true;
    }
    return any ? hi - lo : 0.0f;
  };
  size_t line = 0;              // the first character of the line being filled
  size_t last_break = count;    // its last blank so far that keeps it inside, if any
  for (size_t i = 0; i <= count; ++i) {
    const bool end = i == count || mesh_.codepoints[i] == U'\n';
    if (!end && mesh_.codepoints[i] != U' ') continue;
    // The line up to here would run over: it ends at the last blank that kept it inside, and the
    // run from there to here starts the next line (itself looked at again from its start).
    while (width(line, i) > room && last_break != count) {
      shown_[starts[last_break]] = '\n';
      line = last_break + 1;
      last_break = count;
      for (size_t j = line; j < i; ++j)
        if (mesh_.codepoints[j] == U' ' && width(line, j) <= room) last_break = j;
    }
    if (end) {
      line = i + 1;
      last_break = count;
    } else {
      last_break = i;
    }
  }
  Layout();
}

const TextMesh& Text::Mesh() {
  if (!dirty_) return mesh_;
  dirty_ = false;
  ++rebuilds_;
  font_size_ = preferred_size_;
  const Vector2 room = gameObject().transform().size;
  LayoutWrapped(room.x);
  if (bestFit && room.x > 0) {
    // One guess from the width's ratio, then a step at a time: glyph widths do not scale
    // exactly with the size. A wrapped text only steps, its lines broken anew at each size.
    if (const float width = MeshWidth(); !wrap && width > room.x) {
      font_size_ = std::max(minSize, std::min(font_size_ - 1, int(float(font_size_) * room.x / width)));
      LayoutWrapped(room.x);
    }
    while (!MeshFits(room) && font_size_ > minSize) {
      --font_size_;
      LayoutWrapped(room.x);
    }
  }
  for (auto& c : gameObject().components())
    if (auto* effect = dynamic_cast<MeshEffect*>(c.get())) effect->ModifyMesh(mesh_);
  return mesh_;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + size_t(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

void Text::DefaultLayout(const Text& text, TextMesh& mesh) {
  std::u32string cps = DecodeUtf8(text.shownText());
  const float size = float(text.fontSize());
  const float line_height = size * 1.2f * text.lineSpacing;
  // Line widths first, for the horizontal anchor.
  std::vector<float> widths{0};
  for (char32_t c : cps) {
    if (c == U'\n') widths.push_back(0);
    else widths.back() += c < 0x80 ? size * 0.5f : size;
  }
  const RectTransform& rt = text.gameObject().transform();
  Vector2 lo = rt.RectMin(), hi = rt.RectMax();
  int anchor = int(text.alignment());
  int column = anchor % 3, row = anchor / 3;
  float block = line_height * float(widths.size());
  float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + block) / 2 : lo.y + block;
  size_t line = 0;
  auto line_start = [&](size_t l) {
    float w = widths[l];
    return column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) / 2 : hi.x - w;
  };
  float x = line_start(0), y = top;
  for (char32_t c : cps) {
    float advance = c == U'\n' ? 0 : c < 0x80 ? size * 0.5f : size;
    float y0 = y, y1 = y - line_height;
    mesh.vertices.push_back({{x, y0, 0}, {0, 0}, text.color});
    mesh.vertices.push_back({{x + advance, y0, 0}, {1, 0}, text.color});
    mesh.vertices.push_back({{x + advance, y1, 0}, {1, 1}, text.color});
    mesh.vertices.push_back({{x, y1, 0}, {0, 1}, text.color});
    mesh.codepoints.push_back(c);
    if (c == U'\n') {
      ++line;
      x = line_start(line);
      y -= line_height;
    } else {
      x += advance;
    }
  }
}
