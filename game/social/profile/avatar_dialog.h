#pragma once

#include "engine/scene/component.h"

namespace engine {
class Sprite;
}

/// The avatar chooser "dialog_avatars", opened from the own profile: a tile for every avatar that the catalogue
/// shows, locked where the player may not use it; Apply hands the chosen one to the profile, which saves it when it
/// closes.
namespace velk {

struct AvatarObj;

class AvatarItem : public engine::Component {
public:
    static void Describe(engine::Type<AvatarItem>& type);

    /// Whether the player may wear the avatar: one tied to a character skin while he owns that skin, else a free,
    /// default or owned one.
    static bool canUse(int id);

    void Bind(int id);
    void SetSelected(bool selected);
    void onClick();

    engine::Ref<engine::Sprite> avatarSprite;
    engine::Ref<engine::Object> currentSprite, lockSprite;
    int avatarId = -1;
};

class AvatarDialog : public engine::Component {
public:
    static void Describe(engine::Type<AvatarDialog>& type);
    static engine::Ref<AvatarDialog> Instance();

    void Wake() override;
    void Enable() override;
    /// Without the check of `canUse`.
    void SelectItem(const engine::Ref<AvatarItem>& tile);
    void onApply();

    engine::Ref<engine::Object> tileTemplate;  // carries an AvatarItem
    engine::Ref<engine::Object> grid;
    engine::Ref<AvatarItem> _curAvatar;
};

}  // namespace velk
