/*
 * Gives the social-network adapters their shared defaults: links go to the operating system, while
 * a logout that an adapter does not override throws std::logic_error.
 */
#include "game/platform/social_net_base.h"

#include <stdexcept>

#include "engine/host/links.h"
#include "engine/scene/object.h"
#include "engine/scene/type.h"

namespace velk {
namespace {

[[noreturn]] void NotImplemented(std::string_view operation) {
    throw std::logic_error(fmt::format("SocialNetBase::{} is not implemented", operation));
}

}  // namespace

void SNViral::Describe(engine::Type<SNViral>& type) { type.Field("group_url", &SNViral::group_url); }

SocialNetBase::SocialNetBase(IPlatform* owner, engine::Ref<engine::Component> host)
    : _owner(owner), host(std::move(host)) {}

void SocialNetBase::Logout() { NotImplemented("Logout"); }

void SocialNetBase::OpenURL(std::string_view url) { engine::OpenLink(url); }

// The action keeps its own copy of the message and the reference, and tests the reference when it
// runs: an empty one sends nothing.
engine::Action SocialNetBase::messageToDelegate(engine::Ref<engine::Object> object, std::string message) {
    return {object.get(), [object, message] {
                if (object) object->Send(message);
            }};
}

}  // namespace velk
