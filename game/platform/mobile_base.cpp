/*
 * Sets up the phone adapter's pages from its configuration, answers friend requests with an empty
 * list, and lets the Apple kind forget its stored id.
 */
#include "game/platform/mobile_base.h"

#include "engine/assets/assets.h"
#include "engine/base/value.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"

namespace velk {
namespace {

constexpr std::string_view kViralConfig = "config/sn/base";
constexpr std::string_view kGameSite = "https://velk.example/";
constexpr std::string_view kAppleIdKey = "apl.userID";

}  // namespace

MobileBase::MobileBase(IPlatform* owner, engine::Ref<engine::Component> host) : SocialNetBase(owner, std::move(host)) {
    viralConfig = engine::LoadAsset<SNViral>(kViralConfig);
    // Without its file the adapter still works, with the built-in pages.
    if (!viralConfig) viralConfig = std::make_shared<SNViral>();
    sn_url = std::string(kGameSite);
    // Read only after the fallback above, so viralConfig is never null here.
    public_url = viralConfig->group_url;
}

void MobileBase::FillFriendsRating(engine::Ref<engine::Object> go, std::string method) {
    // The empty list is still sent, so the asker gets its answer.
    if (go) go->Send(method, engine::Array{});
}

void MobileApple::Logout() { engine::Preferences::Delete(kAppleIdKey); }

}  // namespace velk
