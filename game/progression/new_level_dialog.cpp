/*
 * Shows the level that the player has just reached, with a rank emblem and the gold for it, and
 * passes the click on. newlevel must be set before the component is enabled, since Enable fills
 * the widgets from it and the click handler posts the same index.
 */
#include "game/progression/new_level_dialog.h"

#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {

void NewLevelDialog::Describe(engine::Type<NewLevelDialog>& type) {
    type.Field("level", &NewLevelDialog::level)
        .Field("rank", &NewLevelDialog::rank)
        .Field("rankTx", &NewLevelDialog::rankTx)
        .Field("gift", &NewLevelDialog::gift)
        .Field("newlevel", &NewLevelDialog::newlevel)
        .Field("onContinue", &NewLevelDialog::onContinue)
        .Message("onContinueClick", &NewLevelDialog::onContinueClick);
}

void NewLevelDialog::Enable() {
    // newlevel counts from zero, so index 4 is shown as level 5.
    if (level) level->SetText(Localize::T("player_level") + std::to_string(newlevel + 1));
    std::shared_ptr<engine::Texture> emblem = Velk::RM.ligaTexForRating(-1);
    if (rankTx) {
        rankTx->texture = emblem;
        rankTx->object()->SetActive(emblem != nullptr);
    }
    // The icon text and the picture exclude each other: the text is emptied once an emblem is
    // there.
    if (rank) rank->SetText(emblem ? std::string() : std::string("military_tech"));
    if (gift) {
        gift->SetIsGold(true);
        gift->SetValue(Velk::GPS ? static_cast<int>(Velk::GPS->newLevelBonus) : 0);
    }
}

void NewLevelDialog::onContinueClick() {
    if (Velk::SN) Velk::SN->PostLevelUpOnWall(newlevel);
    onContinue();
}

}  // namespace velk
