#pragma once

#include <string>

#include "game/ui/widgets/popup_menu.h"

namespace engine {
class Label;
}

/// The popup "UserPopup" on another player's name in the battle's score table: asks him to be friends, or reports
/// him. The score table finds it by name and sends it "Show".
namespace velk {

class UIPopupUser : public UIPopupMenu {
public:
    static void Describe(engine::Type<UIPopupUser>& type);

    /// For the player `oid` of the table row `owner`, at the last pointer position.
    void Show(const engine::Ref<engine::Object>& owner, int oid, const std::string& nickName);
    void OnFriendClick();
    void OnBanClick();

    engine::Ref<engine::Label> nickname;
    int playerId = 0;
};

}  // namespace velk
