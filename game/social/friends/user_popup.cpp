/*
 * Fills a small menu for one player and turns either of its two clicks into a backend request that
 * carries the player's id. Show has to run first, because the clicks send the id it stored. Both
 * clicks close the menu, whether or not a request went out.
 */
#include "game/social/friends/user_popup.h"

#include "engine/widgets/label.h"
#include "engine/widgets/markup.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"

namespace velk {

namespace {
constexpr int kFriends = 907;
constexpr int kReport = 1314;
}  // namespace

void UIPopupUser::Describe(engine::Type<UIPopupUser>& type) {
    type.Base<UIPopupMenu>()
        .Field("nickname", &UIPopupUser::nickname)
        .Message("Show", &UIPopupUser::Show)
        .Message("OnFriendClick", &UIPopupUser::OnFriendClick)
        .Message("OnBanClick", &UIPopupUser::OnBanClick);
}

void UIPopupUser::Show(const engine::Ref<engine::Object>& owner, int oid, const std::string& nickName) {
    if (nickname) nickname->SetText(engine::StripMarkup(nickName));
    playerId = oid;
    Popup(owner);
}

// The backend answers with the new relation, which the friend list learns at its next look.
void UIPopupUser::OnFriendClick() {
    // An id of 0 stands for no player, so then the menu only closes.
    if (Velk::SS && playerId != 0)
        Velk::SS->Request(kFriends, {{"oid", std::to_string(playerId)}}, ServerCallback(), false);
    Hide();
}

void UIPopupUser::OnBanClick() {
    if (Velk::SS && playerId != 0)
        Velk::SS->Request(kReport, {{"oid", std::to_string(playerId)}}, ServerCallback(), false);
    Hide();
}

}  // namespace velk
