#include "game/ui/framework/tools.h"

namespace velk {

void VGUITools::removeAllChildren(engine::Object& object, bool destroy) {
    for (const engine::Ref<engine::Object>& child : object.children()) {
        child->SetActive(false);
        if (destroy) engine::Destroy(child);
    }
}

void DontDestroyScript::Describe(engine::Type<DontDestroyScript>& type) { type.Base<engine::Component>(); }

void DontDestroyScript::Start() { object()->KeepAcrossScenes(); }

void EmptyScript::Describe(engine::Type<EmptyScript>& type) { type.Base<engine::Component>(); }

}  // namespace velk
