/*
 * Shows what the player is waiting for: a random hint picked once in Start, and a label that
 * Update refreshes. During a download the progress bar replaces the moving picture.
 */
#include "game/ui/screens/loading_menu.h"

#include "engine/base/random.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/backend/content_delivery.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/text/lox_localize.h"
#include "game/core/velk.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr int kCounterFrom = 1;  // mebibytes; smaller downloads show the wait's text

}  // namespace

void LoadingMenu::Describe(engine::Type<LoadingMenu>& type) {
    type.Field("loadingProgress", &LoadingMenu::loadingProgress)
        .Field("loadingAnim", &LoadingMenu::loadingAnim)
        .Field("advice", &LoadingMenu::advice)
        .Field("loadingLabel", &LoadingMenu::loadingLabel);
}

void LoadingMenu::Wake() {
    if (!loadingLabel) return;
    if (engine::Ref<LoxLocalize> localizing = loadingLabel->object()->Get<LoxLocalize>()) {
        // Switched off so that the label's text is left to this class.
        localizing->SetEnabled(false);
    }
    ShowState();
}

void LoadingMenu::Start() {
    if (!advice) return;
    const std::vector<std::string>& hints = Localize::TT("advices");
    advice->object()->SetActive(!hints.empty());
    if (!hints.empty()) advice->SetText(hints[engine::Rng().Range(0, static_cast<int>(hints.size()))]);
}

void LoadingMenu::ShowState() {
    if (loadingLabel) loadingLabel->SetText(Lox2UI::LoadingState());
}

void LoadingMenu::Update() {
    // Without the server object the text that Wake set stays.
    if (!Velk::SS) return;
    ContentDelivery* delivery = ContentDelivery::Of(*Velk::SS.get());
    bool downloading = delivery && delivery->isDownloading();
    if (loadingProgress) loadingProgress->object()->SetActive(downloading);
    if (loadingAnim) loadingAnim->object()->SetActive(!downloading);
    if (downloading) {
        LoadingProgressInfo progress = delivery->LoadingProgress();
        if (loadingProgress) loadingProgress->fillAmount = progress.pp;
        // A total below one mebibyte keeps the waiting text, though the bar still fills.
        if (progress.mbytesTotal < kCounterFrom) return ShowState();
        if (loadingLabel) {
            loadingLabel->SetText(Localize::Format("ui_loading_bundles", progress.mbytesNow, progress.mbytesTotal));
        }
        return;
    }
    // The cast gives null for a missing widget or another kind of widget, and the scrolling is
    // then skipped.
    if (auto* picture = dynamic_cast<engine::UiTexture*>(loadingAnim.get()); picture && picture->texture) {
        // Repeats the texture at its own width instead of stretching it: a 512-unit rectangle over
        // a 64-pixel texture gives 8 repeats. The negative time offset shifts it by one texture
        // width a second.
        float width = picture->screenRect().width / static_cast<float>(picture->texture->size().x);
        picture->uvRect = {-engine::Time::now(), 0, width, 1};
    }
    ShowState();
}

}  // namespace velk
