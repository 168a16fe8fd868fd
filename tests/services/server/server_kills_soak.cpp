// A long run of its own, outside the suite (`tools/soak/server_kills`): players buy items, report battles, claim
// their cards and report one another against velk-server, which is killed with SIGKILL at a random moment of each
// round and started again. After every kill its database must hold each answered request exactly once, the one
// request under way either whole or not at all, and nothing else.

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "services/backend/database.h"
#include "services/backend/price_list.h"
#include "services/wire/battle_report.h"
#include "tests/services/service_login.h"
#include "tests/support/server_processes.h"

namespace velk {
namespace {

namespace wire = services::wire;

constexpr int kPlayers = 3;
// These come on top of the first attempt, so a request is tried up to four times.
constexpr int kRetransmits = 3;         // as the game's request protocol: at once, after a failure of the transport
// The kill falls at a random point between these two, counted from when the players' threads have
// been started.
constexpr float kShortestLife = 0.02f;  // real seconds from a start to the kill
constexpr float kLongestLife = 0.6f;
constexpr int kMostItemsAtOnce = 4;
constexpr int kKilledFirstStarts = 3;
constexpr float kLongestFirstStart = 0.3f;  // real seconds
constexpr std::string_view kDone = "0";

// An unset variable and one that does not parse as a number both give the fallback.
int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? engine::ParseInt(text).value_or(fallback) : fallback;
}

int Seed() { return Setting("VELK_SOAK_SEED", 1); }

/// What the database holds of one player, as far as these requests change it.
struct State {
    // Read fills these eight by position from its SELECT, so their order must stay that of the
    // columns.
    std::int64_t silver = 0, gold = 0, experience = 0, kills = 0, deaths = 0, battles = 0, wins = 0, passExperience = 0;
    std::int64_t reportedBattles = 0, claimedCards = 0, playerReports = 0;
    // A zero entry would differ from a missing one in the comparison below, though both mean that
    // nothing is held.
    std::map<std::int64_t, std::int64_t> items, weaponExperience;  // without the zeros

    bool operator==(const State&) const = default;
};

std::string Describe(const State& state) {
    auto list = [](const std::map<std::int64_t, std::int64_t>& amounts) {
        std::string text;
        for (const auto& [number, amount] : amounts) text += fmt::format(" {}:{}", number, amount);
        return text;
    };
    return fmt::format(
        "silver {} gold {} experience {} kills {} deaths {} battles {} wins {} pass {} reported {} claimed {} "
        "player reports {} items{} weapon experience{}",
        state.silver, state.gold, state.experience, state.kills, state.deaths, state.battles, state.wins,
        state.passExperience, state.reportedBattles, state.claimedCards, state.playerReports, list(state.items),
        list(state.weaponExperience));
}

// Takes a query with one parameter, the account, and returns its first column, or 0 when there is
// no row.
std::int64_t Count(services::Database& database, std::string_view sql, std::int64_t account) {
    services::Statement query = database.Prepare(sql);
    query.Bind(1, account);
    return query.Step() ? query.Int(0) : 0;
}

State Read(services::Database& database, std::int64_t account) {
    State state;
    services::Statement profile = database.Prepare(
        "SELECT silver, gold, experience, kills, deaths, battles, wins, battlepass_exp FROM profiles "
        "WHERE account_id = ?");
    profile.Bind(1, account);
    if (profile.Step()) {
        // Assigns the whole state, which resets the fields not listed, so it has to run before the
        // counts and holdings are filled in. An account without a profile row keeps zeros.
        state = {profile.Int(0), profile.Int(1), profile.Int(2), profile.Int(3),
                 profile.Int(4), profile.Int(5), profile.Int(6), profile.Int(7)};
    }
    state.reportedBattles =
        Count(database, "SELECT count(*) FROM battles WHERE account_id = ? AND answer IS NOT NULL", account);
    state.claimedCards =
        Count(database, "SELECT count(*) FROM battles WHERE account_id = ? AND claim IS NOT NULL", account);
    state.playerReports = Count(database, "SELECT count(*) FROM player_reports WHERE reporter = ?", account);
    // Leaves out zero amounts to match the maps in `known`, which gain an entry only when
    // something is added.
    services::Statement holdings = database.Prepare(
        "SELECT kind, number, amount FROM holdings WHERE account_id = ? AND kind IN ('item', 'wexp') AND amount != 0");
    holdings.Bind(1, account);
    while (holdings.Step()) {
        (holdings.Text(0) == "item" ? state.items : state.weaponExperience)[holdings.Int(1)] = holdings.Int(2);
    }
    return state;
}

/// The count at `number` of a list of counts joined by ";", as the purchase answers give them.
std::int64_t HeldIn(std::string_view list, int number) {
    std::vector<std::string> counts = engine::Split(list, ';');
    // The position in the list is the item number: in "0;2;5" number 1 has 2. A number past the
    // end counts as 0, while an unreadable count gives -1, which no expected amount equals.
    return number < std::ssize(counts) ? engine::ParseInt64(counts[number]).value_or(-1) : 0;
}

/// What one player knows from the answers that it received.
struct Player {
    int index = 0;
    services::BackendLogin login;
    State known;
    // Stays set after a request without an answer, until Check has decided whether the database
    // holds it.
    std::optional<State> unanswered;  // what the request under way would make of `known`
    std::string what;                 // that request, for the log
    std::set<std::int64_t> reported;
    int battle = 0;
    int answered = 0;
    // Collected here instead of failing at once, so that a run goes on through all its rounds.
    // Each thread writes only to its own player, which is why no lock is needed.
    std::vector<std::string> faults;
};

// Runs the players' threads against one server process and compares the outcome with the database.
// A player's `known` moves forward only by answers while the server lives; Check, called once the
// threads are joined, settles what was under way and brings `known` level with the database for
// the next round.
class ServerKillsSoak : public ServerProcessesTest {
protected:
    /// The first start makes the keys and the schema; it is killed at a few moments before it is ever ready.
    void SetUp() override {
        engine::Random random(Seed());
        for (int start = 0; start < kKilledFirstStarts; ++start) {
            StartServer(false);
            // The pause may be close to zero, so a kill can hit any early point of the start.
            std::this_thread::sleep_for(std::chrono::duration<float>(random.Range(0.0f, kLongestFirstStart)));
            server->Kill();
        }
        // Runs after the killed starts, so the regular start has to cope with whatever files they
        // left behind.
        ServerProcessesTest::SetUp();
        prices = services::ReadPriceList(engine::ProgramFolder() / "content");
        ASSERT_TRUE(prices);
        for (int item = 0; item < 200; ++item) {
            // Only items with a silver price qualify, because Buy reckons the cost in silver
            // alone.
            const services::RowPrice* row = prices->Find("item", item);
            if (row && row->silver > 0) items.emplace_back(item, row->silver);
        }
        for (int weapon = 0; weapon < 100; ++weapon) {
            if (prices->Find("weapon", weapon)) weapons.push_back(weapon);
        }
        ASSERT_FALSE(items.empty());
        ASSERT_FALSE(weapons.empty());
    }

    /// Sends again with the same number, as the game does, so that the backend does it once.
    std::optional<services::BackendAnswer> Send(Player& player, int code, wire::RequestFields fields) {
        // Raised once per request and outside the loop: every attempt carries the same number,
        // while a later call gets a new one even for identical fields.
        fields[std::string(wire::kFormNumberField)] = std::to_string(++*player.login.lastForm);
        for (int attempt = 0; attempt <= kRetransmits; ++attempt) {
            auto answer = services::SendAt("127.0.0.1", port, kSigningKey, player.login, code, fields);
            if (answer) return answer;
        }
        // Reached only when all attempts failed. The request may still have been carried out, with
        // just its answer lost.
        return std::nullopt;
    }

    /// Sends a request that should turn `known` into `expected`; false when no answer came.
    bool Exchange(Player& player, std::string what, int code, const wire::RequestFields& fields, const State& expected,
                  std::string* body = nullptr) {
        // Set before sending, so that a kill at any moment from here on leaves Check with both
        // possible outcomes.
        player.unanswered = expected;
        player.what = std::move(what);
        std::optional<services::BackendAnswer> answer = Send(player, code, fields);
        if (!answer) return false;
        // An answer of any status settles the request: from now on the database has to agree with
        // `known` alone.
        player.unanswered.reset();
        ++player.answered;
        // A status other than 200 is noted as a fault and `known` stays as it was, so the request
        // is expected to have changed nothing. The result is still true, as the server did answer
        // and the player can go on.
        if (answer->status != 200) {
            player.faults.push_back(fmt::format("{} answered with the status {}", player.what, answer->status));
            return true;
        }
        player.known = expected;
        if (body) *body = answer->body;
        return true;
    }

    void Fault(Player& player, std::string_view what, std::string_view body) {
        player.faults.push_back(fmt::format("{}: the answer {} disagrees with {}", what, body, Describe(player.known)));
    }

    bool Buy(Player& player, engine::Random& random) {
        auto [item, price] = random.Pick(items);
        int count = random.Range(1, kMostItemsAtOnce + 1);
        State expected = player.known;
        // With 100 silver and a price of 30, three items leave 10 silver and three more items.
        // Four would cost 120, so the state is expected to stay the same and the answer to begin
        // with "1".
        bool affordable = expected.silver >= price * count;
        if (affordable) {
            expected.silver -= price * count;
            expected.items[item] += count;
        }
        std::string body;
        std::string what = fmt::format("the purchase of {} of item {}", count, item);
        if (!Exchange(player, what, 6, {{"itemnum", std::to_string(item)}, {"itemscount", std::to_string(count)}},
                      expected, &body)) {
            return false;
        }
        std::vector<std::string> fields = engine::Split(body, '^');
        if (fields.size() != 7 || fields[0] != (affordable ? "0" : "1") ||
            fields[2] != std::to_string(expected.silver) || fields[3] != std::to_string(expected.gold) ||
            HeldIn(fields[4], item) != expected.items[item]) {
            Fault(player, what, body);
        }
        return true;
    }

    bool Battle(Player& player, engine::Random& random) {
        // The counter goes up even if the begin is never answered, so no room name is used twice
        // by a player.
        std::string room = fmt::format("soak{}x{}", player.index, ++player.battle);
        std::string what = "the begin of battle " + room;
        std::string body;
        // Beginning a battle changes none of the fields in State, so the expected state is simply
        // the known one.
        if (!Exchange(player, what, 14, {{"room", room}, {"gt", "2"}}, player.known, &body)) return false;
        if (body != "1") Fault(player, what, body);

        bool win = random.Range(0, 2) == 1;
        int experience = random.Range(0, 600), frags = random.Range(0, 12), kills = random.Range(0, 4);
        int silver = random.Range(0, 400), deaths = random.Range(0, 8), weapon = random.Pick(weapons);
        // Starts at 1, so the map never gains an entry of zero that the database query would leave
        // out.
        int weaponExperience = random.Range(1, 300);
        wire::RequestFields report{
            {"egt", win ? "2" : "3"},
            {"room", room},
            {"deltaexp", std::to_string(experience)},
            {"deltafrags", std::to_string(frags)},
            {"deltakills", std::to_string(kills)},
            {"deltamoney", std::to_string(silver)},
            {"dead", std::to_string(deaths)},
            {"win", win ? "1" : "0"},
            {"rating", "0"},
            {"wexp", fmt::format("{};{}", weapon, weaponExperience)},
            {"crc", wire::BattleReportCheck(frags + kills, kSigningKey)},
        };
        State expected = player.known;
        expected.experience += experience;
        // The stored kills grow by the frags; the separate kills number goes into the report and
        // its check but not into the expected state.
        expected.kills += frags;
        expected.silver += silver;
        expected.deaths += deaths;
        expected.battles += 1;
        expected.wins += win ? 1 : 0;
        expected.reportedBattles += 1;
        expected.weaponExperience[weapon] += weaponExperience;
        what = "the report of battle " + room;
        if (!Exchange(player, what, 15, report, expected, &body)) return false;
        std::vector<std::string> fields = engine::Split(body, '^');
        if (fields.size() != 10 || fields[0] != kDone || fields[2] != std::to_string(expected.experience) ||
            fields[3] != std::to_string(expected.kills) || fields[4] != std::to_string(expected.silver)) {
            Fault(player, what, body);
            // The answer came, so play continues, but its other fields are not used for a resend
            // or a claim.
            return true;
        }
        // The game sends a report again when its answer was lost; the same answer comes back and nothing more is paid.
        if (random.Range(0, 3) == 0) {
            std::string again;
            // `known` already equals `expected` here, so the state must not move. Send gives this
            // a new form number, which means the repeat is recognizable only by the report itself.
            if (!Exchange(player, what + " sent again", 15, report, expected, &again)) return false;
            if (again != body) Fault(player, what + " sent again", again);
        }
        // Without a prize list or a battle to name there is nothing to claim.
        if (fields[7].empty() || fields[8].empty()) return true;
        return Claim(player, random, fields[7], fields[8]);
    }

    // The list alternates kind and count, so "$;50;*;2" offers two cards: card 0 adds 50 silver
    // and card 1 adds 2 gold. The card sits at twice its index, with its count right behind it.
    bool Claim(Player& player, engine::Random& random, std::string_view prizeList, const std::string& battle) {
        std::vector<std::string> prizes = engine::Split(prizeList, ';');
        int card = random.Range(0, static_cast<int>(prizes.size() / 2));
        const std::string& kind = prizes[2 * card];
        std::int64_t count = engine::ParseInt(prizes[2 * card + 1]).value_or(0);
        State expected = player.known;
        expected.claimedCards += 1;
        if (kind == "$") {
            expected.silver += count;
        } else if (kind == "*") {
            expected.gold += count;
        } else if (kind == "e") {
            expected.passExperience += count;
        } else {
            // Other kinds are items: the first character is dropped and the rest is the number, so
            // "x7" means item 7.
            expected.items[engine::ParseInt(std::string_view(kind).substr(1)).value_or(-1)] += count;
        }
        std::string what = fmt::format("the claim of card {} of battle {}", card, battle);
        std::string body;
        if (!Exchange(player, what, 1502, {{"gift", battle}, {"gindex", std::to_string(card)}}, expected, &body)) {
            return false;
        }
        if (body.find(kind + ";" + prizes[2 * card + 1]) == std::string::npos) Fault(player, what, body);
        return true;
    }

    bool ReportPlayer(Player& player, engine::Random& random) {
        // Adding 1 or 2 and wrapping at three players never lands on the player itself: player 1
        // with a draw of 2 gives 3 % 3, player 0. Only the other's id is read, as its own thread
        // may be changing the rest.
        const Player& other = players[(player.index + random.Range(1, kPlayers)) % kPlayers];
        State expected = player.known;
        if (!player.reported.contains(other.login.id)) expected.playerReports += 1;
        std::string what = fmt::format("the report about player {}", other.login.id);
        std::string body;
        if (!Exchange(player, what, 1314, {{"oid", std::to_string(other.login.id)}}, expected, &body)) return false;
        player.reported.insert(other.login.id);
        if (body != "0") Fault(player, what, body);
        return true;
    }

    /// Until a request gets no answer, or the round ends.
    void Play(Player& player, std::uint64_t seed) {
        engine::Random random(seed);
        while (!stopping) {
            int pick = random.Range(0, 10);
            // Of ten equally likely picks, five buy, four fight a battle and one reports a player.
            bool answered = pick < 5   ? Buy(player, random)
                            : pick < 9 ? Battle(player, random)
                                       : ReportPlayer(player, random);
            if (!answered) return;
        }
    }

    /// Compares the stored state of each player with what it knows, with the server down.
    void Check(int round) {
        auto database = services::Database::Open(data.path() / "backend.sqlite");
        ASSERT_TRUE(database);
        for (Player& player : players) {
            State stored = Read(*database, player.login.id);
            if (stored == player.known) {
                // Tested before the other outcome, so a request that would change nothing, such as
                // a purchase beyond the player's silver, counts as not applied.
                if (player.unanswered) ++unappliedUnanswered;
            } else if (player.unanswered && stored == *player.unanswered) {
                ++appliedUnanswered;
                // The request was stored though its answer never came, so the player has to go on
                // from the new state.
                player.known = stored;
            } else {
                player.faults.push_back(
                    fmt::format("round {}: the database holds {}\n    but the answers say {}\n    and {} would make {}",
                                round, Describe(stored), Describe(player.known), player.what,
                                player.unanswered ? Describe(*player.unanswered) : "nothing"));
                // Takes over the stored state so that one disagreement is reported once and not
                // again after every later round.
                player.known = stored;
            }
            player.unanswered.reset();
        }
    }

    std::optional<services::PriceList> prices;
    std::vector<std::pair<int, std::int64_t>> items;  // those sold for silver, with the price of one
    std::vector<int> weapons;
    Player players[kPlayers];
    // Written by the test's thread while the players' threads read it, hence atomic.
    std::atomic<bool> stopping = false;
    int appliedUnanswered = 0, unappliedUnanswered = 0;
};

TEST_F(ServerKillsSoak, NothingAnsweredIsLostAndNothingIsHalfApplied) {
    const int rounds = Setting("VELK_SOAK_ROUNDS", 50);
    const int seed = Seed();
    fmt::print("server kills: {} rounds, seed {}\n", rounds, seed);
    engine::Random random(seed);

    for (int index = 0; index < kPlayers; ++index) {
        players[index].index = index;
        players[index].login = services::SignInAt("127.0.0.1", port, kSigningKey, fmt::format("soak{}", index));
        ASSERT_FALSE(players[index].login.token.empty());
    }
    // A clean stop, so the starting states are read with no server at work on the database.
    ASSERT_EQ(server->Stop(30), 0) << server->Output();
    {
        auto database = services::Database::Open(data.path() / "backend.sqlite");
        ASSERT_TRUE(database);
        // The baseline comes from the database itself, so whatever a new account is given need not
        // be known here.
        for (Player& player : players) player.known = Read(*database, player.login.id);
    }

    for (int round = 1; round <= rounds; ++round) {
        StartServer();
        stopping = false;
        std::vector<std::thread> threads;
        for (Player& player : players) {
            // The seed is drawn in the capture, on this thread and in player order, so the
            // generator is never shared. The same run seed gives each player the same seeds,
            // though the moment of the kill within its requests still varies.
            threads.emplace_back([this, &player, seed = random.NextBits()] { Play(player, seed); });
        }
        float life = random.Range(kShortestLife, kLongestLife);
        std::this_thread::sleep_for(std::chrono::duration<float>(life));
        // The kill comes before the flag. The other way round, players could finish their requests
        // and stop, and the kill would find nothing under way.
        server->Kill();
        stopping = true;
        // A thread ends when its request has used up all attempts or when it sees the flag. Check
        // may touch the players only after that.
        for (std::thread& thread : threads) thread.join();
        int answered = 0;
        // `answered` is never reset, so this is the total since the first round.
        for (const Player& player : players) answered += player.answered;
        Check(round);
        fmt::print("round {}: killed after {:.3f} s, {} answers so far\n", round, life, answered);
    }

    StartServer();
    int answered = 0;
    for (const Player& player : players) {
        answered += player.answered;
        // Faults surface only here, on the test's own thread, after all rounds are done.
        for (const std::string& fault : player.faults) ADD_FAILURE() << "player " << player.index << ": " << fault;
        fmt::print("player {}: {}\n", player.index, Describe(player.known));
    }
    fmt::print("server kills: {} rounds, {} answered requests, {} without an answer: {} applied whole, {} not at all\n",
               rounds, answered, appliedUnanswered + unappliedUnanswered, appliedUnanswered, unappliedUnanswered);
}

}  // namespace
}  // namespace velk
