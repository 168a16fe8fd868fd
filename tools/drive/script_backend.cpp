// Other players of the backend that runs inside the driven game: an account beside the driven player's, made as a
// scenario needs somebody to befriend or to write to, and its requests, signed as the game signs its own.
#include <map>
#include <string>

#include "engine/base/clock.h"
#include "engine/host/data_folder.h"
#include "engine/host/http.h"
#include "game/backend/service_start.h"
#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/settings.h"
#include "services/wire/signature.h"
#include "tools/drive/script.h"
#include "tools/drive/script_calls.h"

namespace velk::drive {
namespace {

struct OtherPlayer {
    std::string token;
    std::int64_t lastForm = 0;
};

std::map<std::int64_t, OtherPlayer>& Others() {
    static std::map<std::int64_t, OtherPlayer> others;
    return others;
}

// other_player(name): the id of a new account of that nickname, which has logged in.
int OtherPlayerCall(lua_State* state) {
    std::string name = luaL_checkstring(state, 1);
    std::filesystem::path file = engine::DataFolder() / "services" / "backend.sqlite";
    if (GetServiceStart().signingKey.empty() || !std::filesystem::exists(file)) {
        return luaL_error(state, "other_player: no backend runs inside the game");
    }
    std::unique_ptr<services::Database> database = services::Database::Open(file);
    if (!database) return luaL_error(state, "other_player: the backend's database does not open");
    std::string uid = "drive." + std::to_string(Others().size() + 1) + "." + name;
    services::Transaction transaction(*database);
    std::int64_t id = services::CreateAccount(*database, uid, uid, name, services::NewPlayer{},
                                              static_cast<std::int64_t>(engine::Clock::Unix()));
    std::string token = services::IssueToken(*database, id);
    transaction.Commit();
    Others()[id] = {std::move(token)};
    lua_pushinteger(state, static_cast<lua_Integer>(id));
    return 1;
}

// as_player(id, code, fields): the answer of the backend to that numbered request of the other player, or nil. The
// game runs frames while it is under way.
int AsPlayerCall(lua_State* state) {
    auto found = Others().find(static_cast<std::int64_t>(luaL_checkinteger(state, 1)));
    luaL_argcheck(state, found != Others().end(), 1, "not a player that other_player made");
    lua_Integer code = luaL_checkinteger(state, 2);
    services::wire::RequestFields fields;
    if (lua_istable(state, 3)) {
        lua_pushnil(state);
        while (lua_next(state, 3) != 0) {
            // The key stays untouched for lua_next: its text is taken from a copy.
            lua_pushvalue(state, -2);
            std::string key = luaL_tolstring(state, -1, nullptr);
            lua_pop(state, 2);
            fields[key] = luaL_tolstring(state, -1, nullptr);
            lua_pop(state, 2);  // the text and the value
        }
    }
    OtherPlayer& player = found->second;
    fields["requestCode"] = std::to_string(code);
    fields["id"] = std::to_string(found->first);
    fields["token"] = player.token;
    fields[std::string(services::wire::kFormNumberField)] = std::to_string(++player.lastForm);
    const ServiceStart& start = GetServiceStart();
    fields[std::string(services::wire::kSignatureField)] = services::wire::SignFields(fields, start.signingKey);
    // Sent as the game sends its own, while the frames run on.
    std::shared_ptr<engine::HttpRequest> sent =
        engine::HttpPost(start.backendAddress + "mainScript.php", engine::HttpForm(fields.begin(), fields.end()));
    while (!sent->done()) Script::Current().Frame(state);
    if (!sent->answer().ok()) {
        lua_pushnil(state);
    } else {
        lua_pushlstring(state, sent->answer().body.data(), sent->answer().body.size());
    }
    return 1;
}

}  // namespace

void AddBackendCalls(lua_State* state) {
    AddCall<OtherPlayerCall>(state, "other_player");
    AddCall<AsPlayerCall>(state, "as_player");
}

}  // namespace velk::drive
