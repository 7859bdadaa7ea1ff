// A board node; see element.h.
#include "game/board/element.h"

#include <algorithm>
#include <string>

#include "game/board/player_data.h"
#include "game/board/tools.h"
#include "runtime/core/debug.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/image.h"
#include "runtime/scene/scene_object.h"
#include "runtime/scene/text.h"

namespace {

// A child of the node template; a template without it is reported, and the node goes on
// without that part.
SceneObject* Part(const SceneObject& node, const char* name) {
  SceneObject* part = node.Find(name);
  if (!part) Debug::LogError(std::string("node \"") + node.name() + "\" has no child \"" + name + "\"");
  return part;
}

void SetPartText(const SceneObject& node, const char* name, const std::string& text) {
  SceneObject* part = Part(node, name);
  if (!part) return;
  if (Text* t = part->GetComponent<Text>()) t->SetText(text);
  else Debug::LogError(std::string("node child \"") + name + "\" has no Text");
}

// Table values are any 32-bit integers; the position is their sum with the level's offset,
// wrapping as 32-bit integer arithmetic does rather than overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void Element::InitMes(const Detail& d, int32_t scale, int32_t offset_x, int32_t offset_y) {
  SceneObject& node = gameObject();
  RectTransform& trf = node.transform();
  trf.localPosition = {static_cast<float>(WrappingSum(offset_x, d.pos_x)),
                       static_cast<float>(WrappingSum(offset_y, d.pos_y)), 0.0f};
  // Board loading has just set the scale to 1, so the node ends at `scale` percent.
  const float factor = static_cast<float>(scale) / 100.0f;
  trf.localScale = {trf.localScale.x * factor, trf.localScale.y * factor, trf.localScale.z * factor};

  if (Image* image = node.GetComponent<Image>()) image->color = Tools::GetElementColor(d.type);

  SceneObject* name = Part(node, "Name");
  if (name) name->SetActive(false);

  const std::string number = std::to_string(d.count);  // a negative count keeps its own "-"
  std::string icon;
  auto show_name = [&](const char* title) {
    if (!name) return;
    if (Text* t = name->GetComponent<Text>()) t->SetText(title);
    name->SetActive(true);
  };
  switch (d.type) {
    case ElementType::起点:
      SetPartText(node, "Count", number);
      show_name("起点");
      icon = "1000";
      break;
    case ElementType::加法:
      SetPartText(node, "Count", "+" + number);
      icon = "1001";
      break;
    case ElementType::减法:
      SetPartText(node, "Count", "-" + number);
      icon = "1002";
      break;
    case ElementType::乘法:
      SetPartText(node, "Count", "x" + number);
      icon = "1003";
      break;
    case ElementType::除法:
      SetPartText(node, "Count", "÷" + number);
      icon = "1004";
      break;
    case ElementType::终点:
      SetPartText(node, "Count", "=" + number);
      show_name("终点");
      icon = "1000";
      break;
  }

  if (SceneObject* icon_go = Part(node, "Icon")) {
    // An unknown kind has no icon name: "Elements/" finds nothing and the icon is cleared.
    if (Image* image = icon_go->GetComponent<Image>()) image->sprite = Resources::LoadSprite("Elements/" + icon);
  }

  detail = d;
  node.SetActive(true);
}

bool Element::AddElementLink(Element* element) {
  if (std::find(elements.begin(), elements.end(), element) != elements.end()) return false;
  elements.push_back(element);
  return true;
}

void Element::IsUsed() {
  if (SceneObject* marker = Part(gameObject(), "IsActive")) marker->SetActive(true);
}

void Element::IsUnsed() {
  if (SceneObject* marker = Part(gameObject(), "IsActive")) marker->SetActive(false);
}

void Element::Reset() { elements.clear(); }

void Element::OnPointerEnter() { PlayerData::Instance().AddNodeElementsWithTouck(&gameObject()); }

void Element::OnPointerClick() { PlayerData::Instance().AddNodeElementsWithClick(&gameObject()); }
