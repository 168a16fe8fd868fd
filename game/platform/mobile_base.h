#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/platform/social_net_base.h"

/// The phone's login adapters. The plain one is the guest's: it knows no friends and no missions, and logging out
/// of it changes nothing. The publisher-channel login (`XChannelLogin`) and the Apple kind build on it.
namespace velk {

class MobileBase : public SocialNetBase {
public:
    /// Loads the adapter's configuration and takes the game's pages from it.
    MobileBase(IPlatform* owner, engine::Ref<engine::Component> host);

    void Init(AuthCallback, engine::Action, engine::Action) override {}
    /// An empty list of friends.
    void FillFriendsRating(engine::Ref<engine::Object> go, std::string method) override;
    std::vector<SnMissionDesc> getMissions() override { return {}; }
    void Logout() override {}

    std::shared_ptr<SNViral> viralConfig;
};

/// The Apple kind, which this device cannot sign in with; its logout forgets the Apple id.
class MobileApple : public MobileBase {
public:
    using MobileBase::MobileBase;

    void Logout() override;
};

}  // namespace velk
