#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Texture;
}

namespace velk {

/// Another player as the friend features see him: the friends list, the platform's friend lists and the clan member
/// rows, which derive from it. Created empty and filled by whoever learns about the player.
class FriendRecord {
public:
    enum class FriendType : std::int32_t {
        requester = 0,  // asked to be friends and waits for the answer
        accepted = 1,   // a confirmed friend, the only kind that counts for invitations and the private chat
        rejected = 2,   // refused or deleted
        myInvite = 3,   // the own request waits for the other player
    };

    virtual ~FriendRecord() = default;

    /// On the realtime server's friend list, or present on the chat service.
    bool online() const { return _online || chatOnline; }
    /// Only the realtime server's flag; the chat service keeps its own.
    void SetOnline(bool value) { _online = value; }

    std::int32_t id = 0;             // the backend's player id
    std::optional<std::string> uid;  // the id on the login platform; none when the backend sent none
    std::string name;
    std::string curchar;  // the profile's look; up to the first ";" the avatar's sprite name
    std::string avatarUrl;
    std::int32_t level = 0;
    std::shared_ptr<engine::Texture> tx;
    std::int32_t friendType = static_cast<std::int32_t>(FriendType::requester);
    bool chatOnline = false;  // the chat service's presence
    bool play = false;        // inside a room, by the realtime server's friend list

private:
    bool _online = false;
};

}  // namespace velk
