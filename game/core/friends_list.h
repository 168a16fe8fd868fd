#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "game/social/friend_record.h"

/// The player's friends for the whole run: confirmed friends and friend requests, whose names, looks and levels load
/// from the backend in batches. The application state holder owns it and ticks it each frame; the chat follows the
/// presence of every friend added here.
namespace velk {

class FriendsList {
public:
    static constexpr float kIdsEvery = 15;      // seconds between requests of the friend ids
    static constexpr float kBadgeEvery = 5;     // seconds between looks for new friend requests
    static constexpr float kBatchEvery = 5;     // seconds between profile batches
    static constexpr std::size_t kBatch = 100;  // ids of one profile request

    bool isFriend(int playerId) const;
    /// Nothing for a confirmed friend already listed.
    void AddFriendRecord(int playerId, std::string name, std::string curchar, int type);
    std::shared_ptr<FriendRecord> GetFriend(int playerId) const;
    std::optional<std::string> FriendUID(const std::string& uid) const;
    /// The records whose profile has loaded.
    std::vector<std::shared_ptr<FriendRecord>> filteredFriends() const;

    /// Asks for the friend ids, at most every 15 s of game time.
    void UpdateFriendList(float now);
    /// Asks for the friend ids at once, whatever the spacing, and runs `then` once the answer is applied. A friend
    /// message of another player is only a sign to look: what changed is what the backend answers. While one such
    /// request is under way, later callers wait for its answer, so that a flood of messages asks no more often.
    void AskNow(engine::Action then);
    /// Asks which of the platform's friends play.
    void GotFriends(std::span<const FriendRecord> platformFriends);
    /// "^"-separated pairs: the type digit and the platform id, then the player id. `asked` is the number of the
    /// request answered, as the requests were numbered from 1 when they went out (see ChangedHere).
    void onFriendsIds905(std::string_view answer, float now, int asked = 0);
    /// The player changed that relation here (accepted, refused, deleted): an answer to a request that was under way
    /// then tells of the relation before the change, and leaves its type alone.
    void ChangedHere(int playerId);
    /// The number of a request of the ids that goes out now.
    int NumberIdsRequest() { return ++idsAsked; }
    void cbLoadProfiles906(std::string_view json);
    /// Sends due profile batches and lights the friend-request badge.
    void Tick(float now);
    /// The ids of the next profile batch (records without a name), moving through the list.
    std::vector<int> NextBatch();
    /// The ids in decimal, joined by ",".
    static std::string IntArrayToString(const std::vector<int>& ids);

    std::vector<std::shared_ptr<FriendRecord>> friends;
    /// Answers of the backend reach the list only while its owner lives.
    engine::Component* host = nullptr;

private:
    void Add(std::shared_ptr<FriendRecord> record);
    /// Sends the next batch of profiles when it is due.
    void _loadProfiles(float now);
    float _nextUpdateFriendList = 0;
    float _nextCheckNewFriends = 0;
    std::optional<float> nextBatch;  // while profiles are loading
    std::size_t loadPosition = 0;
    std::vector<engine::Action> waitingForIds;  // while an AskNow is under way
    int idsAsked = 0;                           // requests 905 sent so far
    std::map<int, int> changedHere;             // player id: the requests 905 sent when the player changed it here
};

}  // namespace velk
