// Letter spacing for UI texts: a mesh effect that moves every character's quad sideways by a
// multiple of `Spacing`, chosen by the character's place in its line and the text's horizontal
// alignment. Scene authors put it on a text as "UI/Effects/TextSpacing" (titles, for example);
// no game code calls it.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/scene/behaviour.h"
#include "runtime/scene/text.h"

class TextSpacing final : public Behaviour, public MeshEffect {
public:
  // The horizontal class of a text's alignment anchor.
  enum class HorizontalAligmentType : int32_t { Left = 0, Center = 1, Right = 2 };

  // The range of one text line in the mesh's triangle stream (six entries per character slot).
  class Line {
  public:
    // A line of `length` character slots whose first stream index is `startVertexIndex`.
    Line(int32_t startVertexIndex, int32_t length)
        : _startVertexIndex(startVertexIndex),
          _endVertexIndex(startVertexIndex + 6 * length - 1),
          _vertexCount(6 * length) {}

    int32_t StartVertexIndex() const { return _startVertexIndex; }
    int32_t EndVertexIndex() const { return _endVertexIndex; }  // inclusive
    int32_t VertexCount() const { return _vertexCount; }

  private:
    int32_t _startVertexIndex;
    int32_t _endVertexIndex;
    int32_t _vertexCount;
  };

  std::string_view TypeName() const override { return "UI/Effects/TextSpacing"; }
  // A cloned text (a node's number, cloned from the node template) keeps its spacing.
  std::unique_ptr<Component> Clone() const override {
    auto copy = std::make_unique<TextSpacing>();
    copy->Spacing = Spacing;
    return copy;
  }

  // The extra horizontal distance between neighbouring characters, in the text's local units;
  // zero and negative values are allowed. Written directly, it shows from the next frame on
  // (OnFrame notices the change); SetSpacing shows it at the text's next mesh request.
  float Spacing = 1.0f;
  void SetSpacing(float spacing);

  static HorizontalAligmentType Classify(TextAnchor anchor);

  void ModifyMesh(TextMesh& mesh) override;
  void OnFrame() override;

private:
  bool IsActive() const;
  void MarkTextDirty() const;

  // What the last rebuild applied, only to tell when the mesh is out of date; the mesh itself
  // is always recomputed from the text content.
  float applied_spacing_ = 0.0f;
  bool applied_ = false;
};

// Makes the effect available to scene files as "UI/Effects/TextSpacing" with an optional number
// field "spacing". Called once at start-up, before the scene is loaded.
void RegisterTextSpacing();
