/*
 * Keeps the list of friend records in step with the backend through two requests: 905 brings ids
 * and relation types, 906 brings the profiles of records that still have no name.
 * UpdateFriendList, AskNow and GotFriends each number a 905 request and hand its answer to
 * onFriendsIds905, which merges it into the list and restarts the profile walk at loadPosition.
 * Tick then sends the profile batches from there. The request numbers and changedHere together
 * keep an older answer from undoing a relation changed on this side.
 */
#include "game/core/friends_list.h"

#include <charconv>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "game/net/chat/chat_manager.h"
#include "game/ui/framework/hot_marker.h"

namespace velk {

namespace {

constexpr int kFriendIds = 905, kProfiles = 906;

// Accepts the text only when all of it is one number that fits an int. from_chars stops at the
// first foreign character, so "12a" ends early and gives nothing, as do an empty text and a number
// out of range.
std::optional<int> StrictInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Reads a number sent either as JSON text or as a JSON number: " 42 " gives 42, while text that is
// no number, such as "4x", gives 0.
int Tolerant(const engine::Value& value) {
    if (value.isText()) return StrictInt(engine::Trim(value.AsText())).value_or(0);
    return static_cast<int>(value.AsInt64());
}

}  // namespace

bool FriendsList::isFriend(int playerId) const {
    for (const auto& record : friends)
        if (record->id == playerId && record->friendType == static_cast<int>(FriendRecord::FriendType::accepted))
            return true;
    return false;
}

void FriendsList::Add(std::shared_ptr<FriendRecord> record) {
    // Taken before the move below, which leaves `record` null.
    std::string id = std::to_string(record->id);
    friends.push_back(std::move(record));
    ChatManager::ChatInstance().AddFriends({id});
}

void FriendsList::AddFriendRecord(int playerId, std::string name, std::string curchar, int type) {
    if (isFriend(playerId)) {
        engine::Log("Friend already exist");
        return;
    }
    auto record = std::make_shared<FriendRecord>();
    record->id = playerId;
    record->name = std::move(name);
    record->curchar = std::move(curchar);
    record->friendType = type;
    Add(std::move(record));
}

std::shared_ptr<FriendRecord> FriendsList::GetFriend(int playerId) const {
    for (const auto& record : friends)
        if (record->id == playerId) return record;
    return nullptr;
}

// Works as a membership test: the result is the uid asked for, or nothing. A record without a uid
// matches no text, not even an empty one.
std::optional<std::string> FriendsList::FriendUID(const std::string& uid) const {
    for (const auto& record : friends)
        if (record->uid == uid) return record->uid;
    return std::nullopt;
}

std::vector<std::shared_ptr<FriendRecord>> FriendsList::filteredFriends() const {
    std::vector<std::shared_ptr<FriendRecord>> named;
    for (const auto& record : friends)
        if (!record->name.empty()) named.push_back(record);
    return named;
}

void FriendsList::UpdateFriendList(float now) {
    // A call without server or host returns before the timer moves, so the next call tries again
    // at once instead of waiting 15 s.
    if (now < _nextUpdateFriendList || !Velk::SS || !host) return;
    _nextUpdateFriendList = now + kIdsEvery;
    int asked = NumberIdsRequest();
    Velk::SS->Request(
        kFriendIds, {},
        ServerCallback(
            host, [this, asked](const std::string& answer) { onFriendsIds905(answer, engine::Time::now(), asked); }),
        false);
}

void FriendsList::AskNow(engine::Action then) {
    if (!Velk::SS || !host) return;
    waitingForIds.push_back(std::move(then));
    // The first caller in the queue sends the request; later ones only join the queue and are run
    // by the same answer.
    if (waitingForIds.size() > 1) return;
    // Pushes the periodic request back too, since this answer brings the same data.
    _nextUpdateFriendList = static_cast<float>(engine::Time::now()) + kIdsEvery;
    int asked = NumberIdsRequest();
    auto answered = [this, asked](const std::string& answer) {
        onFriendsIds905(answer, engine::Time::now(), asked);
        // The queue is emptied before the actions run, so an action that calls AskNow again starts
        // a new request and does not grow the vector being looped over.
        for (const engine::Action& waiting : std::exchange(waitingForIds, {})) waiting();
    };
    // The second callback drops the waiting actions without running them. If they stayed, the
    // queue would never be empty again and no later AskNow would send anything.
    Velk::SS->RequestAuto(kFriendIds, {}, ServerCallback(host, answered), false,
                          ServerCallback(host, [this](const std::string&) { waitingForIds.clear(); }));
}

void FriendsList::GotFriends(std::span<const FriendRecord> platformFriends) {
    if (!Velk::SS || !host) return;
    services::wire::RequestFields fields;
    std::string ids;
    for (const FriendRecord& record : platformFriends) ids += (ids.empty() ? "" : "^") + record.uid.value_or("");
    if (!platformFriends.empty()) fields["ids"] = ids;
    int asked = NumberIdsRequest();
    Velk::SS->Request(
        kFriendIds, std::move(fields),
        ServerCallback(
            host, [this, asked](const std::string& answer) { onFriendsIds905(answer, engine::Time::now(), asked); }),
        false);
}

std::string FriendsList::IntArrayToString(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Stores how many requests had gone out by now. If that is 3, the answer to request 3 leaves the
// type alone, since 3 > 3 is false, while the answer to request 4 clears the entry and sets the
// type.
void FriendsList::ChangedHere(int playerId) { changedHere[playerId] = idsAsked; }

// Merges and never removes: "1ab^42" adds player 42 with type 1 and uid "ab", or changes just the
// type if 42 is listed already. A pair with a bad id or without a leading digit is skipped, and an
// empty answer does not restart the profile loading.
void FriendsList::onFriendsIds905(std::string_view answer, float now, int asked) {
    // Changes made here after this request went out are newer than what it answers.
    std::erase_if(changedHere, [asked](const auto& change) { return asked > change.second; });
    if (answer.empty()) return;
    std::vector<std::string> fields = engine::Split(answer, '^');
    // A lone type field at the end has no id and is left out.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        std::optional<int> id = StrictInt(fields[i + 1]);
        if (!id || fields[i].empty() || fields[i][0] < '0' || fields[i][0] > '9') continue;
        int type = fields[i][0] - '0';
        if (std::shared_ptr<FriendRecord> known = GetFriend(*id)) {
            if (!changedHere.contains(*id)) known->friendType = type;
            continue;
        }
        auto record = std::make_shared<FriendRecord>();
        record->id = *id;
        record->friendType = type;
        if (fields[i].size() > 1) record->uid = fields[i].substr(1);
        Add(std::move(record));
    }
    // Starts the walk over, so that new records and those still nameless are asked for; named ones
    // are passed over in NextBatch.
    loadPosition = 0;
    nextBatch = now;
}

std::vector<int> FriendsList::NextBatch() {
    std::vector<int> ids;
    for (; loadPosition < friends.size() && ids.size() < kBatch; ++loadPosition)
        if (friends[loadPosition]->name.empty()) ids.push_back(friends[loadPosition]->id);
    return ids;
}

void FriendsList::cbLoadProfiles906(std::string_view json) {
    if (json.empty()) return;
    std::optional<engine::Value> answer = engine::ParseJson(json);
    if (!answer || !answer->isTable()) {
        engine::LogError("Friend profiles: no JSON object");
        return;
    }
    const engine::Value& profiles = (*answer)["p"];
    if (profiles.isArray())
        for (const engine::Value& profile : profiles.AsArray()) {
            if (!profile.isTable()) continue;
            int id = Tolerant(profile["id"]);
            // Goes on after a match, so every record with this id gets the profile. A profile
            // without a text name leaves the record nameless, and a later walk asks for it again.
            for (const auto& record : friends) {
                if (record->id != id) continue;
                record->name = profile["name"].isText() ? profile["name"].AsText() : "";
                record->curchar = profile["curchar"].isText() ? profile["curchar"].AsText() : "";
                record->level = Tolerant(profile["level"]);
            }
        }
    engine::Broadcast("FrindProfilesUpdate");
}

// The profile loading: from where it stands in the list, the next batch of nameless records, 5 s after the last.
void FriendsList::_loadProfiles(float now) {
    // An empty nextBatch means that no walk is under way; onFriendsIds905 sets it again.
    if (!nextBatch || now < *nextBatch) return;
    if (loadPosition >= friends.size()) return nextBatch.reset();
    if (!Velk::SS || !host) return;
    Velk::SS->Request(kProfiles, {{"ids", IntArrayToString(NextBatch())}},
                      ServerCallback(host, [this](const std::string& json) { cbLoadProfiles906(json); }), false);
    // NextBatch has already moved loadPosition. With 250 nameless records, batches of 100, 100 and
    // 50 go out 5 s apart, and then the walk ends.
    nextBatch = loadPosition < friends.size() ? std::optional<float>(now + kBatchEvery) : std::nullopt;
}

void FriendsList::Tick(float now) {
    // Comes before the badge's early return, because batches have their own timer and would
    // otherwise be looked at only every 5 s.
    _loadProfiles(now);
    if (now < _nextCheckNewFriends) return;
    _nextCheckNewFriends = now + kBadgeEvery;
    bool requests = false;
    for (const auto& record : friends)
        requests |= record->friendType == static_cast<int>(FriendRecord::FriendType::requester);
    HotMarker::ToggleMark("friends_menu", requests);
}

}  // namespace velk
