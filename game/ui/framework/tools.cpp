/*
 * Shows icons by word, empties containers, keeps objects across scenes and carries pointer events
 * up the tree. Passing events is the part with shared state: PassOn notes itself in `passing`,
 * collects the receivers from its own object upwards, sends to each and clears the note. While the
 * note stands, a PassOn reached through one of those messages returns at once.
 */
#include "game/ui/framework/tools.h"

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

namespace velk {

void ShowIconWord(const engine::Ref<engine::Label>& glyph, const engine::Ref<engine::Sprite>& picture,
                  std::string_view word) {
    constexpr std::string_view kPicture = "picture:";
    // "picture:knife" leaves "knife" as the sprite's name. Without a picture widget the whole word
    // goes to the glyph as text.
    bool drawn = picture && word.starts_with(kPicture);
    if (drawn) picture->sprite = std::string(word.substr(kPicture.size()));
    if (glyph && !drawn) glyph->SetText(std::string(word));
    if (glyph) glyph->object()->SetActive(!drawn);
    if (picture) picture->object()->SetActive(drawn);
}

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
    // The receivers are gathered before the first send, since a handler may move or destroy
    // objects on the path. An object with two BubleUp components is listed twice and gets the
    // message twice.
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
