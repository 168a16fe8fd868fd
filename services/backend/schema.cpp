#include "services/backend/schema.h"

namespace services {
namespace {

// Holdings of kind "weapon" keep the Unix second at which the weapon expires (1 for without end); other kinds a count.
constexpr std::string_view kMigrations[] = {
    R"sql(
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL UNIQUE,
    secret_salt TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    token_hash TEXT NOT NULL DEFAULT '',
    registered INTEGER NOT NULL
);
CREATE TABLE profiles (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    name TEXT NOT NULL DEFAULT '',
    silver INTEGER NOT NULL DEFAULT 0,
    gold INTEGER NOT NULL DEFAULT 0,
    level_index INTEGER NOT NULL DEFAULT 0,
    experience INTEGER NOT NULL DEFAULT 0,
    kills INTEGER NOT NULL DEFAULT 0,
    deaths INTEGER NOT NULL DEFAULT 0,
    rating INTEGER NOT NULL DEFAULT 0,
    play_time INTEGER NOT NULL DEFAULT 0,
    battlepass_exp INTEGER NOT NULL DEFAULT 0,
    season INTEGER NOT NULL DEFAULT 0,
    skin INTEGER NOT NULL DEFAULT 0,
    avatar INTEGER NOT NULL DEFAULT 0,
    title INTEGER NOT NULL DEFAULT -1
);
CREATE TABLE holdings (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    number INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    PRIMARY KEY (account_id, kind, number)
);
CREATE TABLE channel_accounts (
    uid TEXT PRIMARY KEY,
    ext_hash TEXT NOT NULL
);
)sql",
    // The requests of the profile, the purchases and the battle reports. A battle is begun by request 14 and
    // reported once; its answer is kept, so that a retransmitted report gets the same answer and pays nothing more.
    R"sql(
ALTER TABLE profiles ADD COLUMN quick_slots TEXT NOT NULL DEFAULT '';
ALTER TABLE profiles ADD COLUMN loadout_set INTEGER NOT NULL DEFAULT 0;
ALTER TABLE profiles ADD COLUMN clothes_worn TEXT NOT NULL DEFAULT '';
ALTER TABLE profiles ADD COLUMN vip_end INTEGER NOT NULL DEFAULT 0;
ALTER TABLE profiles ADD COLUMN battles INTEGER NOT NULL DEFAULT 0;
ALTER TABLE profiles ADD COLUMN wins INTEGER NOT NULL DEFAULT 0;
CREATE TABLE battles (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    room TEXT NOT NULL,
    game_type INTEGER NOT NULL,
    begun INTEGER NOT NULL,
    answer TEXT,
    prizes TEXT NOT NULL DEFAULT '',
    claim TEXT
);
CREATE INDEX battles_by_room ON battles (account_id, room);
CREATE TABLE weapon_setups (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    weapon INTEGER NOT NULL,
    setup TEXT NOT NULL,
    PRIMARY KEY (account_id, weapon)
);
CREATE TABLE stattrack_kills (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    skin INTEGER NOT NULL,
    kills INTEGER NOT NULL,
    PRIMARY KEY (account_id, skin)
);
CREATE TABLE frame_rates (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    fps INTEGER NOT NULL,
    quality TEXT NOT NULL,
    model TEXT NOT NULL,
    reported INTEGER NOT NULL
);
CREATE TABLE connection_losses (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    room TEXT NOT NULL,
    players TEXT NOT NULL,
    reported INTEGER NOT NULL
);
)sql",
    // Reports and kicks of players by players, once per pair.
    R"sql(
CREATE TABLE player_reports (
    reporter INTEGER NOT NULL REFERENCES accounts(id),
    reported INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    reported_at INTEGER NOT NULL,
    PRIMARY KEY (reporter, reported, kind)
);
)sql",
    // The answers given to the newest forms of each player's session, by their numbers, so that a form that comes
    // again gets the same answer and changes nothing; and where and when each channel account was made, so that an
    // address makes only so many.
    R"sql(
ALTER TABLE channel_accounts ADD COLUMN address TEXT NOT NULL DEFAULT '';
ALTER TABLE channel_accounts ADD COLUMN made INTEGER NOT NULL DEFAULT 0;
CREATE INDEX channel_accounts_by_address ON channel_accounts (address, made);
CREATE TABLE form_answers (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    number INTEGER NOT NULL,
    answer TEXT NOT NULL,
    PRIMARY KEY (account_id, number)
);
)sql",
    // The orders of real-money purchases: issued to an account for one product, paid by the publisher's notice,
    // counted by the receipt, and for a pack granted by the pack request; each step once.
    R"sql(
CREATE TABLE orders (
    reference TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    product TEXT NOT NULL,
    price INTEGER NOT NULL,
    state TEXT NOT NULL,
    made INTEGER NOT NULL
);
CREATE INDEX orders_by_account ON orders (account_id, state, made);
)sql",
    // The promo codes that each player has used: a code gives once to a player.
    R"sql(
CREATE TABLE promo_uses (
    code TEXT NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    used_at INTEGER NOT NULL,
    PRIMARY KEY (code, account_id)
);
)sql",
    // The last take of each rewarded video's reason, and for the gifts in turn the player's day and the gifts taken.
    R"sql(
CREATE TABLE video_takes (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    reason INTEGER NOT NULL,
    taken INTEGER NOT NULL,
    day INTEGER NOT NULL,
    step INTEGER NOT NULL,
    PRIMARY KEY (account_id, reason)
);
)sql",
    // The daily bonus: the UTC day of the player's last take and the day of the track that it paid.
    R"sql(
ALTER TABLE profiles ADD COLUMN bonus_taken INTEGER NOT NULL DEFAULT -1;
ALTER TABLE profiles ADD COLUMN bonus_track INTEGER NOT NULL DEFAULT -1;
)sql",
    // The player market's order book: an offer of one weapon-skin copy for a whole price in gold, on sale (0) until
    // it is sold (1) to its buyer or withdrawn (2), when `done` is set.
    R"sql(
CREATE TABLE market_orders (
    id INTEGER PRIMARY KEY,
    seller INTEGER NOT NULL REFERENCES accounts(id),
    skin INTEGER NOT NULL,
    price INTEGER NOT NULL,
    state INTEGER NOT NULL,
    made INTEGER NOT NULL,
    buyer INTEGER NOT NULL DEFAULT 0,
    done INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX market_orders_on_sale ON market_orders (state, skin, price);
CREATE INDEX market_orders_by_seller ON market_orders (seller);
CREATE INDEX market_orders_by_buyer ON market_orders (buyer);
)sql",
    // A mission battle's end report (request 667) pays once; its answer is kept for a retransmission.
    R"sql(
ALTER TABLE battles ADD COLUMN mission_end TEXT;
)sql",
    // The pack offers that each player has taken: an offer sells its pack once to a player.
    R"sql(
CREATE TABLE offer_uses (
    offer_id INTEGER NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    used_at INTEGER NOT NULL,
    PRIMARY KEY (offer_id, account_id)
);
)sql",
    // The experience that a battle paid: the cards of a battle that gained none cannot all be opened for a video.
    R"sql(
ALTER TABLE battles ADD COLUMN experience INTEGER NOT NULL DEFAULT 0;
)sql",
    // The kills that a paid battle may still add to the stattrack counters (request 703): at most those it paid.
    R"sql(
ALTER TABLE battles ADD COLUMN stattrack_left INTEGER NOT NULL DEFAULT 0;
)sql",
    // The rating career: the threshold of the last rating card taken, and the highest rating that battles reached.
    R"sql(
ALTER TABLE profiles ADD COLUMN rating_bonus INTEGER NOT NULL DEFAULT 0;
ALTER TABLE profiles ADD COLUMN rating_max INTEGER NOT NULL DEFAULT 0;
)sql",
    // The squads that masters opened (request 2100), by their code; a master holds one.
    R"sql(
CREATE TABLE squads (
    code TEXT PRIMARY KEY,
    master INTEGER NOT NULL REFERENCES accounts(id),
    opened INTEGER NOT NULL
);
CREATE INDEX squads_by_master ON squads (master);
)sql",
    // Friend relations, one row for each side: the kind is what the other player is to this account (0 asked it,
    // 1 a friend, 2 refused or deleted, 3 asked by it).
    R"sql(
CREATE TABLE friends (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    other_id INTEGER NOT NULL REFERENCES accounts(id),
    kind INTEGER NOT NULL,
    changed_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, other_id)
);
)sql",
    // When each player last made a signed-in request, in Unix seconds; 0 before the first since this was kept.
    R"sql(
ALTER TABLE profiles ADD COLUMN last_seen INTEGER NOT NULL DEFAULT 0;
)sql",
    // Clans: a player belongs to at most one (`clan_members` is keyed by the player), with a role (0 member up to
    // 4 owner). A request to join waits in `clan_requests` until an officer answers it; `reported` is 0 for a member
    // whose accepted request the client has not yet been told of (request 8331). The clan chat keeps its lines by
    // increasing id.
    R"sql(
CREATE TABLE clans (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    sname TEXT NOT NULL,
    home TEXT NOT NULL DEFAULT '',
    type INTEGER NOT NULL,
    minrank INTEGER NOT NULL,
    owner INTEGER NOT NULL REFERENCES accounts(id),
    level INTEGER NOT NULL DEFAULT 0,
    rating INTEGER NOT NULL DEFAULT 0,
    frags INTEGER NOT NULL DEFAULT 0,
    kills INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    loses INTEGER NOT NULL DEFAULT 0,
    founded INTEGER NOT NULL
);
CREATE UNIQUE INDEX clans_by_tag ON clans (lower(sname));
CREATE TABLE clan_members (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    clan_id INTEGER NOT NULL REFERENCES clans(id),
    role INTEGER NOT NULL,
    joined INTEGER NOT NULL,
    reported INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX clan_members_by_clan ON clan_members (clan_id);
CREATE TABLE clan_requests (
    id INTEGER PRIMARY KEY,
    clan_id INTEGER NOT NULL REFERENCES clans(id),
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    made INTEGER NOT NULL,
    UNIQUE (clan_id, account_id)
);
CREATE TABLE clan_chat (
    id INTEGER PRIMARY KEY,
    clan_id INTEGER NOT NULL REFERENCES clans(id),
    account_id INTEGER NOT NULL,
    nick TEXT NOT NULL,
    text TEXT NOT NULL,
    made INTEGER NOT NULL
);
CREATE INDEX clan_chat_by_clan ON clan_chat (clan_id, id);
)sql",
    // Clan wars: registered by the battle's master with both clans' ratings of that moment; each client's report of
    // the end is kept per player, and the war counts once a player of each side has reported the same score. The
    // names and tags are those at the count, so that the history outlives a dissolved clan.
    R"sql(
CREATE TABLE clan_wars (
    id INTEGER PRIMARY KEY,
    clan0 INTEGER NOT NULL,
    clan1 INTEGER NOT NULL,
    rating0 INTEGER NOT NULL,
    rating1 INTEGER NOT NULL,
    registrar INTEGER NOT NULL,
    registered INTEGER NOT NULL,
    room TEXT NOT NULL DEFAULT '',
    counted INTEGER NOT NULL DEFAULT 0,
    score0 INTEGER NOT NULL DEFAULT 0,
    score1 INTEGER NOT NULL DEFAULT 0,
    name0 TEXT NOT NULL DEFAULT '',
    tag0 TEXT NOT NULL DEFAULT '',
    name1 TEXT NOT NULL DEFAULT '',
    tag1 TEXT NOT NULL DEFAULT '',
    ended INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX clan_wars_by_clan0 ON clan_wars (clan0, counted);
CREATE INDEX clan_wars_by_clan1 ON clan_wars (clan1, counted);
CREATE TABLE clan_war_reports (
    war_id INTEGER NOT NULL REFERENCES clan_wars(id),
    account_id INTEGER NOT NULL,
    side INTEGER NOT NULL,
    score0 INTEGER NOT NULL,
    score1 INTEGER NOT NULL,
    PRIMARY KEY (war_id, account_id)
);
)sql",
    // Each player's tasks: the score, the progress as the backend allows it and the last change, for a daily by
    // its day and for a contract by the start of its period (0 for the rest); and what a paid battle counts for
    // them: when its result was paid, its kills and end type, and whether it was played in the open.
    R"sql(
CREATE TABLE task_states (
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    task INTEGER NOT NULL,
    period INTEGER NOT NULL,
    score INTEGER NOT NULL DEFAULT 0,
    progress TEXT NOT NULL DEFAULT '',
    changed INTEGER NOT NULL,
    PRIMARY KEY (account_id, task, period)
);
ALTER TABLE battles ADD COLUMN ended INTEGER;
ALTER TABLE battles ADD COLUMN paid_kills INTEGER NOT NULL DEFAULT 0;
ALTER TABLE battles ADD COLUMN end_type INTEGER NOT NULL DEFAULT 0;
ALTER TABLE battles ADD COLUMN for_tasks INTEGER NOT NULL DEFAULT 0;
CREATE INDEX battles_by_end ON battles (account_id, ended);
)sql",
};

}  // namespace

std::span<const std::string_view> SchemaMigrations() { return kMigrations; }

}  // namespace services
