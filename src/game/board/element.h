// A board node: the component on every node object. It shows its node record (position, scale,
// colour, label, icon), knows the nodes it is linked to, and turns a press or the pointer
// entering it into a path request to PlayerData. Board loading adds it to each cloned node.
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/detail.h"
#include "runtime/scene/behaviour.h"

class Element : public Behaviour, public PointerHandler {
public:
  std::string_view TypeName() const override { return "Element"; }

  std::vector<Element*> elements;  // the linked nodes, in the order they were added (not owned)
  Detail detail;                   // the record shown, kept until the next InitMes

  // Shows the record at the level's scale (a percentage) and offset, and makes the node visible.
  void InitMes(const Detail& detail, int32_t scale, int32_t offset_x, int32_t offset_y);
  // Adds a link; false (and no change) when it is there already.
  bool AddElementLink(Element* element);
  const std::vector<Element*>& GetElements() const { return elements; }
  const Detail& GetDetail() const { return detail; }
  // The "IsActive" marker: shown while the node is on the path.
  void IsUsed();
  void IsUnsed();
  // Forgets the links; the record and the looks stay until the next InitMes.
  void Reset();

  bool WantsPointerEnter() const override { return true; }
  bool WantsPointerClick() const override { return true; }
  void OnPointerEnter() override;
  void OnPointerClick() override;
};
