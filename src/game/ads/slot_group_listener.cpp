// The slot lookup's answer, handed to the main thread; see slot_group_listener.h.
#include "game/ads/slot_group_listener.h"

#include "game/ads/ad_mgr.h"
#include "runtime/core/debug.h"
#include "runtime/loop/runtime.h"
#include "runtime/scene/text.h"
#include "sdk/ad_platform.h"

void SlotGroupListener::onComplete(const std::string& slotId, AdSlotType type, int, const std::string& errorMsg) {
  std::string name = AdSlotTypeName(type);
  AdPlatform::Instance().PostToMainThread([slotId, name, errorMsg] {
    const std::string path = std::string(ADMgr::kPanel) + "ABSlotPannel/SlotIdText";
    Runtime* rt = Runtime::Current();
    SceneObject* o = rt ? rt->root().Find(path) : nullptr;
    if (Text* text = o ? o->GetComponent<Text>() : nullptr) text->SetText(slotId + "\n" + name);
    else Debug::LogError("ADMgr: no text at \"" + path + "\"");
    Debug::Log("SlotGroupListener onComplete:slotId =  " + slotId + " , type =  " + name + ", msg: " + errorMsg);
  });
}
