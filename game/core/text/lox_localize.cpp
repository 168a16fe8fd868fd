/*
 * Turns a key into a text through Localize::T and writes it to the label or, where there is none,
 * to the sprite on the same object. The first start, a later enabling and the "OnLocalize" message
 * share one refresh, which can be repeated because it works from the stored key and not from what
 * is shown.
 */
#include "game/core/text/lox_localize.h"

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "game/core/text/localize.h"

namespace velk {

void LoxLocalize::Describe(engine::Type<LoxLocalize>& type) {
    type.Field("key", &LoxLocalize::key).Message("OnLocalize", &LoxLocalize::OnLocalize);
}

void LoxLocalize::Start() {
    mStarted = true;
    OnLocalize();
}

// An enabling that comes before Start does nothing and leaves the first refresh to Start.
void LoxLocalize::Enable() {
    if (mStarted) OnLocalize();
}

void LoxLocalize::OnLocalize() {
    engine::Ref<engine::Label> label = object()->Get<engine::Label>();
    // The label's text is kept as the key before SetValue overwrites it. Otherwise the next
    // language would be looked up by the previous translation.
    if (key.empty() && label) key = label->text();
    if (!key.empty()) SetValue(Localize::T(key));
}

void LoxLocalize::SetValue(std::string_view text) {
    if (text.empty()) return;
    if (engine::Ref<engine::Label> label = object()->Get<engine::Label>()) {
        engine::Ref<engine::TextInput> input = object()->GetInParents<engine::TextInput>();
        if (input && input->label == label) {
            input->SetPlaceholder(std::string(text));
        } else {
            label->SetText(std::string(text));
        }
        return;
    }
    if (engine::Ref<engine::Sprite> sprite = object()->Get<engine::Sprite>()) {
        sprite->sprite = std::string(text);
        // A name that the atlas lacks is still set, but the size stays as it was.
        const engine::SpriteFrame* frame = sprite->atlas ? sprite->atlas->Find(sprite->sprite) : nullptr;
        if (frame) sprite->size = frame->rect.size() * sprite->atlas->pixelSize;
    }
}

}  // namespace velk
