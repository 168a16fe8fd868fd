// A cheat in a battle between real processes: two honest players, each the whole game under velk-drive, play on one
// velk-server, and a third member of their room is a program of its own that speaks the wire byte by byte
// (tests/services/realtime/wire_peer.h) and sends the battle calls that a cheat would. What it sends must change
// nothing on either honest client, and the honest players go on with their battle as before. The roles tell one
// another and this test how far they are through the marks.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/math.h"
#include "game/battle/network_object.h"
#include "game/net/net_types.h"
#include "game/net/value_serializer.h"
#include "services/backend/accounts.h"
#include "services/backend/database.h"
#include "services/backend/settings.h"
#include "tests/services/realtime/wire_peer.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

using engine::Array;
using engine::Table;
using engine::Value;

constexpr double kRoleSeconds = 420;
// The numbers of the battle calls, the same in every battle: a cheat's program knows them as well as the game does.
constexpr int kSpawnMonster = 2;
constexpr int kChangeDominatingPointState = 3;
constexpr int kTransportDead = 12;
constexpr int kPickupLoot = 25;    // the battle royale's first call of its own
constexpr int kVehiclePoints = 8;  // more than any map has

/// The cheat's program: an account of its own, made in the server's database as a sign-in makes it, logged in to
/// the realtime server with its token, in the room that the room list names, sending whatever it likes.
class Cheater {
public:
    /// False when it could not get into the room.
    bool Enter(const std::filesystem::path& database, int port) {
        std::int64_t account = 0;
        std::string token;
        {
            std::unique_ptr<services::Database> opened = services::Database::Open(database);
            if (!opened) return false;
            account = services::CreateAccount(*opened, "cheat", "secret", "cheat", services::NewPlayer{}, 0);
            token = services::IssueToken(*opened, account);
        }
        if (!peer.Connect(port) || !peer.LogIn(account, token)) return false;
        std::optional<std::string> name;
        peer.PumpUntil([&] { return (name = Listed()).has_value(); }, 10);
        if (!name) return false;
        room = peer.Join(*name).value_or(0);
        return room != 0;
    }

    /// A battle call, as the channel sends it, to every other member.
    void Call(int index, Array arguments) {
        Send(NetworkObject::RPCEVENT, Value(Array{index, Value(std::move(arguments))}));
    }
    /// A remote call of the networked object with view `view`.
    void ViewCall(int view, const std::string& name, Array arguments) {
        auto key = [](int k) { return Value(static_cast<std::uint8_t>(k)); };
        Send(OrdEvent::RPC, Value(Table{{key(0), view}, {key(3), name}, {key(4), Value(std::move(arguments))}}));
    }
    /// Lets what was sent go out, and reads what came.
    void Settle() {
        peer.PumpUntil([] { return false; }, 1);
    }

private:
    std::optional<std::string> Listed() const {
        const services::realtime::testing::WireFrame* list = peer.LastResponse("rlr");
        if (!list) return std::nullopt;
        for (const Value& shown : list->parameters["params"]["a"].AsArray())
            if (!shown["name"].AsText().empty()) return shown["name"].AsText();
        return std::nullopt;
    }
    void Send(std::uint8_t code, const Value& content) {
        Table parameters{{"e", code}, {"o", Value(*SimpleValueSerialize::Serialize(content))}, {"p", std::uint8_t{0}}};
        peer.Send(7, Table{{"cmd", "rpc"}, {"room", room}, {"params", std::move(parameters)}});
    }

    services::realtime::testing::WirePeer peer;
    int room = 0;
};

class CheatProcessesTest : public ServerProcessesTest {
protected:
    /// Both honest roles of the script on the server; once both have marked `ready`, the cheater comes into their
    /// room and `cheat` sends; then the roles are told and play on to their end.
    void PlayWithACheat(const char* script, const char* ready, const std::function<void(Cheater&)>& cheat,
                        const std::vector<std::string>& extra = {}) {
        std::filesystem::path shots = std::filesystem::temp_directory_path() / "velk-cheat-shots";
        std::filesystem::create_directories(shots);
        auto arguments = [&](const char* role) {
            std::vector<std::string> all{role, marks.path().string(), shots.string()};
            all.insert(all.end(), extra.begin(), extra.end());
            return all;
        };
        a = Drive(TestScript(script), arguments("a"), first);
        b = Drive(TestScript(script), arguments("b"), second);
        std::string aReady = std::string("a.") + ready, bReady = std::string("b.") + ready;
        ASSERT_TRUE(Until([&] { return marks.Has(aReady) && marks.Has(bReady); }, 300)) << Outputs();
        ASSERT_TRUE(cheater.Enter(data.path() / "backend.sqlite", port)) << Outputs();
        cheat(cheater);
        cheater.Settle();
        marks.Set("cheat.sent");
        EXPECT_EQ(a->Wait(kRoleSeconds), 0) << a->Output();
        EXPECT_EQ(b->Wait(kRoleSeconds), 0) << b->Output();
        EXPECT_TRUE(marks.Has("a.menus") && marks.Has("b.menus")) << Outputs();
    }
    std::string Outputs() const { return "a:\n" + a->Output() + "\nb:\n" + b->Output(); }

    engine::TemporaryFolder first, second;
    std::unique_ptr<BackgroundProgram> a, b;
    Cheater cheater;
};

std::vector<int> Ids(const std::string& line) {
    std::vector<int> ids;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t end = line.find(' ', at);
        ids.push_back(std::stoi(line.substr(at, end - at)));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return ids;
}

// The cheat gives every point of the map to each team in turn from wherever it is: nobody stands on them and the
// cheat is not the master, so no point changes on either client. The master then gives the honest player the point
// that he stands on, as he sees him there.
TEST_F(CheatProcessesTest, APeerWhoIsNotTheMasterTakesNoDominationPointFromAfar) {
    PlayWithACheat("net/points_role.lua", "ready", [&](Cheater& cheat) {
        for (int id : Ids(marks.Read("a.points"))) {
            for (int team : {0, 1, -1, 1}) cheat.Call(kChangeDominatingPointState, {id, team});
        }
    });
    EXPECT_FALSE(marks.Read("a.points").empty());
    EXPECT_EQ(marks.Read("a.after"), marks.Read("a.before"));
    EXPECT_EQ(marks.Read("b.after"), marks.Read("b.before"));
    EXPECT_EQ(marks.Read("a.after"), marks.Read("b.after"));
    EXPECT_EQ(marks.Read("a.captured"), marks.Read("b.captured"));
    EXPECT_EQ(marks.Read("b.captured"),
              marks.Read("b.captured").substr(0, marks.Read("b.captured").find(':')) + ":" + marks.Read("b.team"));
}

// The cheat drops monsters beside both players of a domination battle, which has none: nothing of the game sends
// that call, and no client makes a monster of it.
TEST_F(CheatProcessesTest, APeerSpawnsNoMonsterIntoABattle) {
    PlayWithACheat("net/points_role.lua", "ready", [&](Cheater& cheat) {
        for (const char* monster : {"monsters/zombie", "monsters/kamikaze", "player/player"})
            cheat.Call(kSpawnMonster, {monster, Value(engine::Vec3(0, 10, 0))});
    });
    EXPECT_NE(marks.Read("a.after").find("monsters 0"), std::string::npos) << marks.Read("a.after");
    EXPECT_NE(marks.Read("b.after").find("monsters 0"), std::string::npos) << marks.Read("b.after");
    EXPECT_EQ(marks.Read("a.captured"), marks.Read("b.captured"));
}

engine::Vec3 ReadPlace(const std::string& line) {
    engine::Vec3 place{-1000};
    std::sscanf(line.c_str(), "%f %f %f", &place.x, &place.y, &place.z);
    return place;
}

// One of two survival players lies dead by his token. The cheat, who runs no pawn, asks his client to bring him back,
// at his token and elsewhere, and respawns him outright: he stays dead. Then his mate walks into the token, and he
// comes back there as before.
TEST_F(CheatProcessesTest, APeerWithoutALivingPawnRevivesNobodyInSurvival) {
    PlayWithACheat("net/revive_role.lua", "token",
                   [&](Cheater& cheat) {
                       int fallen = std::stoi(marks.Read("a.view"));
                       engine::Vec3 token = ReadPlace(marks.Read("a.token"));
                       cheat.ViewCall(fallen, "_SurvivalRespawn", {Value(token), 0.f});
                       cheat.ViewCall(fallen, "_SurvivalRespawn", {Value(token + engine::Vec3(0, 0, 20)), 0.f});
                       cheat.ViewCall(fallen, "_Respawn", {Value(token), 0.f});
                   },
                   {"cheat"});
    EXPECT_EQ(marks.Read("a.still"), "true") << "the cheat revived the fallen player";
    EXPECT_LT(glm::distance(ReadPlace(marks.Read("a.token")), ReadPlace(marks.Read("a.back"))), 1.5f);
    EXPECT_EQ(marks.Read("b.saves"), "1");
}

// The cheat, who runs no vehicle, tells the room that the vehicle of every point has died: no client believes him, so
// no point's clock of its vehicle's death moves, and none brings its next vehicle before its time.
TEST_F(CheatProcessesTest, APeerWhoRunsNoVehicleCannotTellOfItsDeath) {
    PlayWithACheat("net/revive_role.lua", "token",
                   [&](Cheater& cheat) {
                       for (int id = 0; id < kVehiclePoints; ++id) cheat.Call(kTransportDead, {id});
                   },
                   {"cheat"});
    EXPECT_FALSE(marks.Read("a.deaths_before").empty());
    EXPECT_EQ(marks.Read("a.deaths_after"), marks.Read("a.deaths_before"));
    EXPECT_EQ(marks.Read("b.deaths_after"), marks.Read("b.deaths_before"));
    EXPECT_EQ(marks.Read("b.saves"), "1");
}

// The cheat takes every loot of a battle royale from afar, where no pawn of his stands: all of it stays on both
// clients. Then the second player walks into a weapon, and it goes for both.
TEST_F(CheatProcessesTest, APeerTakesNoRoyaleLootAtWhichHeHasNoPawn) {
    PlayWithACheat("net/loot_role.lua", "ready", [&](Cheater& cheat) {
        for (int index = 0; index < std::stoi(marks.Read("a.loot")); ++index) cheat.Call(kPickupLoot, {index});
    });
    EXPECT_NE(marks.Read("a.before"), "0");
    // What the bots took around their landing, each from the client that runs it, went on both alike.
    EXPECT_EQ(marks.Read("b.before"), marks.Read("a.before"));
    EXPECT_EQ(marks.Read("a.after"), marks.Read("a.before"));
    EXPECT_EQ(marks.Read("b.after"), marks.Read("b.before"));
    EXPECT_FALSE(marks.Read("b.took").empty());
    EXPECT_EQ(marks.Read("a.took"), marks.Read("b.took"));
}

}  // namespace
}  // namespace velk
