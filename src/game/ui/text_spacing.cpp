// Letter spacing for UI texts: reads the rebuilt mesh as a triangle stream, splits the text
// into lines at line feeds, shifts each character slot by its alignment rule and writes the
// moved corners back. Scene files reach it through RegisterTextSpacing().

#include "game/ui/text_spacing.h"

#include <string>
#include <vector>

#include "runtime/core/debug.h"
#include "runtime/scene/component_registry.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"

namespace {

// Stream entry r of a quad holds this corner: two triangles, 0-1-2 and 2-3-0.
constexpr int kStreamCorner[6] = {0, 1, 2, 2, 3, 0};

// Mesh vertex written back for stream entry r; entries 3 and 5 repeat corners 2 and 0, so
// they are not written.
constexpr int kWriteBackCorner[6] = {0, 1, 2, -1, 3, -1};

}  // namespace

void TextSpacing::SetSpacing(float spacing) {
  Spacing = spacing;
  MarkTextDirty();
}

TextSpacing::HorizontalAligmentType TextSpacing::Classify(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return HorizontalAligmentType::Left;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return HorizontalAligmentType::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return HorizontalAligmentType::Right;
  }
  return HorizontalAligmentType::Left;
}

bool TextSpacing::IsActive() const { return enabled && gameObject().activeInHierarchy(); }

void TextSpacing::MarkTextDirty() const {
  if (Text* text = gameObject().GetComponent<Text>()) text->MarkDirty();
}

void TextSpacing::OnFrame() {
  // The frame handler only runs while the effect is active, so a mesh built while it was not,
  // or with another spacing, is stale now.
  if (!applied_ || applied_spacing_ != Spacing) MarkTextDirty();
}

void TextSpacing::ModifyMesh(TextMesh& mesh) {
  applied_ = IsActive();
  applied_spacing_ = Spacing;
  if (!applied_ || mesh.vertices.empty()) return;

  const Text* text = gameObject().GetComponent<Text>();
  if (!text) {
    Debug::LogError("Missing Text component");
    return;
  }
  const HorizontalAligmentType alignment = Classify(text->alignment());

  // The triangle stream, six entries per complete quad; a trailing partial quad has no
  // triangles and is left alone.
  const size_t quads = mesh.vertices.size() / 4;
  std::vector<TextVertex> stream;
  stream.reserve(quads * 6);
  for (size_t q = 0; q < quads; ++q)
    for (int r = 0; r < 6; ++r) stream.push_back(mesh.vertices[4 * q + size_t(kStreamCorner[r])]);

  // Lines end at line feeds only: carriage returns and wrapped lines stay inside their line.
  // Characters are counted as the mesh counts them, one per code point.
  std::vector<int32_t> lengths{0};
  for (char32_t c : DecodeUtf8(text->shownText())) {
    if (c == U'\n') lengths.push_back(0);
    else ++lengths.back();
  }

  // Every line but the last also covers the slot of its line feed; a lone line covers one slot
  // more than it has characters.
  const size_t n = lengths.size();
  std::vector<Line> lines;
  lines.reserve(n);
  lines.emplace_back(0, lengths[0] + 1);
  for (size_t i = 1; i < n; ++i)
    lines.emplace_back(lines.back().EndVertexIndex() + 1, i + 1 < n ? lengths[i] + 1 : lengths[i]);

  const int32_t stream_size = int32_t(stream.size());
  for (size_t i = 0; i < n; ++i) {
    const int32_t start = lines[i].StartVertexIndex();
    const int32_t end = lines[i].EndVertexIndex();
    // D is always 6K + 5, with K the line's alignment width in characters.
    const int32_t d = end - start + (i + 1 == n ? 6 : 0);
    const int32_t k = d / 6;
    for (int32_t j = start; j <= end; ++j) {
      if (j < 0 || j >= stream_size) continue;
      const int32_t c = (j - start) / 6;
      float shift = 0.0f;
      switch (alignment) {
        case HorizontalAligmentType::Left:
          shift = float(c) * Spacing;
          break;
        case HorizontalAligmentType::Center: {
          const float h = k % 2 == 0 ? 0.5f : 0.0f;
          shift = (h + float(c - k / 2)) * Spacing;
          break;
        }
        case HorizontalAligmentType::Right:
          // C++ integer division truncates toward zero, which this rule relies on.
          shift = float((j - start - d) / 6 + 1) * Spacing;
          break;
      }
      TextVertex& v = stream[size_t(j)];
      v.position.x += shift;
      const int corner = kWriteBackCorner[j % 6];
      if (corner >= 0) mesh.vertices[4 * size_t(j / 6) + size_t(corner)] = v;
    }
  }
}

void RegisterTextSpacing() {
  ComponentRegistry::Register("UI/Effects/TextSpacing", [](SceneObject& o, const JsonValue& fields) -> Result<> {
    float spacing = 1.0f;
    if (fields.contains("spacing")) {
      Result<float> read = SceneFloat(fields["spacing"]);
      if (!read) return Failure{"spacing: " + read.error()};
      spacing = *read;
    }
    o.AddComponent<TextSpacing>().Spacing = spacing;
    return {};
  });
}
