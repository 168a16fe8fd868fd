#include "game/ui/framework/tools.h"

namespace velk {
namespace {

engine::Ref<BubleUp> passing;

}  // namespace

void VGUITools::removeAllChildren(engine::Object& object, bool destroy) {
    for (const engine::Ref<engine::Object>& child : object.children()) {
        child->SetActive(false);
        if (destroy) engine::Destroy(child);
    }
}

void DontDestroyScript::Describe(engine::Type<DontDestroyScript>& type) { type.Base<engine::Component>(); }

void DontDestroyScript::Start() { object()->KeepAcrossScenes(); }

void BubleUp::Describe(engine::Type<BubleUp>& type) {
    type.Field("eat", &BubleUp::eat).Message("onBubbleEvent", &BubleUp::onBubbleEvent);
}

engine::Ref<BubleUp> BubleUp::current() { return passing; }

void BubleUp::onBubbleEvent(std::string name, engine::Value argument) { object()->Send(name, argument); }

void BubleUp::PassOn(std::string_view message, std::optional<bool> state) {
    if (passing || eat) return;
    passing = this;
    std::vector<engine::Ref<engine::Object>> targets;
    for (engine::Object* at = object(); at && at->active(); at = at->parent().get()) {
        for (const engine::Ref<BubleUp>& bubble : at->GetAll<BubleUp>()) targets.emplace_back(bubble->object());
    }
    for (const engine::Ref<engine::Object>& target : targets) {
        if (!target) continue;
        if (state) {
            target->Send(message, *state);
        } else {
            target->Send(message);
        }
    }
    passing = {};
}

void EmptyScript::Describe(engine::Type<EmptyScript>& type) { type.Base<engine::Component>(); }

}  // namespace velk
