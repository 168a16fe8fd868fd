/*
 * Answers lookups over the game type table, keeps the on-screen message lists short and turns a
 * task table into the task list. The lookups scan `gameTypeConfig` in its own order, and the play
 * list is the one result kept between calls. Names come from the locale list "gameTypeStr", where
 * a game type's number is its place.
 */
#include "game/backend/game_types.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/progression/task_box.h"

namespace velk {

void GameTypeConfig::Describe(engine::Type<GameTypeConfig>& type) {
    type.Field("gametype", &GameTypeConfig::gametype)
        .Field("damegeDelay", &GameTypeConfig::damegeDelay)
        .Field("gameMaxTime", &GameTypeConfig::gameMaxTime)
        .Field("config", &GameTypeConfig::config)
        .Field("needLevel", &GameTypeConfig::needLevel)
        .Field("needRang", &GameTypeConfig::needRang)
        .Field("playersMax", &GameTypeConfig::playersMax)
        .Field("playlistEnabled", &GameTypeConfig::playlistEnabled)
        .Field("userAvailFlags", &GameTypeConfig::userAvailFlags)
        .Field("prefix", &GameTypeConfig::prefix)
        .Field("maxPlayersSquad", &GameTypeConfig::maxPlayersSquad)
        .Field("disableWarmUp", &GameTypeConfig::disableWarmUp);
}

void MessageList::Print(std::string text, engine::Color color) {
    float now = static_cast<float>(engine::Time::now());
    // Only the newest message is compared, so the same text gets through again once another has
    // come between.
    if (!messages.empty() && messages.back().message == text && now - messages.back().time < messageTime) return;
    // A white message is stamped `messageTime` ahead, so its repeat is held back for twice that
    // time; another colour's for `messageTime` once.
    float time = now + (color == engine::kWhite ? messageTime : 0.f);
    messages.push_back({std::move(text), color, time});
    if (messages.size() > kMost) messages.erase(messages.begin());
}

GameTypeConfig GameParamsScript::getGameTypeConfig(GameType type) const {
    for (const GameTypeConfig& config : gameTypeConfig) {
        if (config.gametype == type) return config;
    }
    GameTypeConfig none;
    none.gametype = static_cast<GameType>(0);
    return none;
}

const std::vector<GameType>& GameParamsScript::getPlayList() {
    // The first call fixes the list, even an empty one, so the table must be filled before it;
    // later changes to the table don't show here.
    if (!playlistXref) {
        playlistXref.emplace();
        for (const GameTypeConfig& config : gameTypeConfig) {
            if (config.playlistEnabled) playlistXref->push_back(config.gametype);
        }
    }
    return *playlistXref;
}

std::vector<std::string> GameParamsScript::getGameTypeLocales(GameTypeUserAvail avail) const {
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    std::vector<std::string> shown;
    for (const GameTypeConfig& config : gameTypeConfig) {
        int type = static_cast<int>(config.gametype);
        // `avail` is a bit position, not a mask: value 2 tests bit 4.
        if ((config.userAvailFlags & (1 << static_cast<int>(avail))) == 0) continue;
        // A type without a name still adds an empty string, so the result has one entry for each
        // type that passed.
        shown.push_back(type >= 0 && type < static_cast<int>(names.size()) ? names[type] : std::string());
    }
    return shown;
}

int GameParamsScript::getGameTypeByLocale(std::string_view name) const {
    const std::vector<std::string>& names = Localize::TT("gameTypeStr");
    auto found = std::find(names.begin(), names.end(), name);
    // With duplicate names the first place wins.
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

bool GameParamsScript::ReadTasks(engine::ByteView table) {
    engine::Array records;
    for (const std::string& line : engine::Split(engine::AsText(table), '\n')) {
        engine::Table record;
        for (const std::string& part : engine::Split(line, ',')) {
            std::vector<std::string> pieces = engine::Split(part, '\'');
            // 'id':'5' cut at its quotes gives five pieces: empty, id, the colon, 5, empty. A
            // comma or quote inside a value breaks this count, and the pair is dropped.
            if (pieces.size() == 5) record.Set(engine::Value(pieces[1]), engine::Value(pieces[3]));
        }
        // Blank lines and lines without a whole pair make no task.
        if (record.empty()) continue;
        record.Set("score", "0");
        record.Set("dt", "2021 - 06 - 14");
        records.push_back(engine::Value(std::move(record)));
    }
    if (!data::TaskBox::parse(engine::Value(std::move(records)))) return false;
    // Selection follows a successful parse, so a failed one leaves the holder's tasks as they
    // were. Without a holder the result is still true.
    if (Velk::OH) Velk::OH->tasks = data::TaskBox::selectTasks();
    return true;
}

}  // namespace velk
