/*
 * Keeps accounts in the database: it creates them with their starting goods, checks and replaces
 * login secrets, issues session tokens and remembers recent form answers. Secrets go through
 * HashSecret with a salt per account, while tokens are stored as a plain SHA-256. IssueToken also
 * clears the form answers, which ties the numbers seen by CheckFormNumber and KeepFormAnswer to
 * one login. A form is checked first and its answer kept afterwards.
 */
#include "services/backend/accounts.h"

#include <openssl/evp.h>

#include "engine/base/crypto.h"
#include "services/backend/database.h"
#include "services/backend/settings.h"
#include "services/wire/server_code.h"

namespace services {
namespace {

// The rounds are not stored with the account, so changing this or kSecretHashBytes makes every
// secret hashed earlier fail to match.
constexpr int kSecretHashRounds = 10000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kSecretHashBytes = 32;
constexpr std::size_t kTokenBytes = 16;
constexpr std::int64_t kWithoutEnd = 1;  // the expiry of a weapon that never expires
constexpr int kLoadoutSets = 3;
constexpr std::size_t kStoredSlots = 7;
constexpr int kWeaponKind = 4;

// The salt is used as its hexadecimal text, 32 characters for 16 bytes, exactly as it is stored.
// Both writing and checking must pass that text and not the raw bytes. The result is 64
// hexadecimal digits.
std::string HashSecret(std::string_view secret, std::string_view salt) {
    engine::Bytes hash(kSecretHashBytes);
    PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), engine::AsBytes(salt).data(),
                      static_cast<int>(salt.size()), kSecretHashRounds, EVP_sha256(), static_cast<int>(hash.size()),
                      hash.data());
    return engine::ToHex(hash);
}

// What the amount means depends on the kind: GiveStart passes an expiry for weapons, a count for
// items and 1 for skins and avatars.
void AddHolding(Database& database, std::int64_t account, std::string_view kind, int number, std::int64_t amount) {
    database.Prepare("INSERT INTO holdings (account_id, kind, number, amount) VALUES (?, ?, ?, ?)")
        .Bind(1, account)
        .Bind(2, kind)
        .Bind(3, number)
        .Bind(4, amount)
        .Run();
}

/// The client's stored form of the quick slots: "$", the selected set, then three sets of seven slot codes of two
/// numerals each, a code being the kind in bits 8..11 and the number in bits 0..7.
std::string StartingQuickSlots(const std::vector<int>& weapons) {
    std::string text = "$" + wire::ServerCode(0, 1);
    // All three sets start with the same weapons, and weapons past the seventh are left out.
    for (int set = 0; set < kLoadoutSets; ++set) {
        for (std::size_t slot = 0; slot < kStoredSlots; ++slot) {
            // Weapon 5 becomes 4 * 256 + 5 = 1029, and a slot without a weapon is coded as -1. A
            // weapon number above 255 would run into the kind's bits.
            int code = slot < weapons.size() ? (kWeaponKind << 8) | weapons[slot] : -1;
            text += wire::ServerCode(code, 2);
        }
    }
    return text;
}

void GiveStart(Database& database, std::int64_t account, std::string_view name, const NewPlayer& start) {
    database
        .Prepare(
            "INSERT INTO profiles (account_id, name, silver, gold, skin, avatar, quick_slots) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, account)
        .Bind(2, name)
        .Bind(3, start.silver)
        .Bind(4, start.gold)
        .Bind(5, start.skin)
        .Bind(6, start.avatar)
        .Bind(7, StartingQuickSlots(start.quickSlots))
        .Run();
    for (int weapon : start.weapons) AddHolding(database, account, "weapon", weapon, kWithoutEnd);
    for (auto [item, count] : start.items) AddHolding(database, account, "item", item, count);
    for (int skin : start.skins) AddHolding(database, account, "skin", skin, 1);
    for (int avatar : start.avatars) AddHolding(database, account, "avatar", avatar, 1);
}

}  // namespace

std::optional<std::int64_t> FindAccount(Database& database, std::string_view uid) {
    Statement query = database.Prepare("SELECT id FROM accounts WHERE uid = ?");
    query.Bind(1, uid);
    if (!query.Step()) return std::nullopt;
    return query.Int(0);
}

std::int64_t CreateAccount(Database& database, std::string_view uid, std::string_view secret, std::string_view name,
                           const NewPlayer& start, std::int64_t now) {
    // A fresh salt for each account gives equal secrets different hashes.
    std::string salt = engine::ToHex(engine::RandomBytes(kSaltBytes));
    database.Prepare("INSERT INTO accounts (uid, secret_salt, secret_hash, registered) VALUES (?, ?, ?, ?)")
        .Bind(1, uid)
        .Bind(2, salt)
        .Bind(3, HashSecret(secret, salt))
        .Bind(4, now)
        .Run();
    // Must be read before GiveStart, whose own inserts change the last inserted row.
    std::int64_t account = database.LastInsertedRow();
    GiveStart(database, account, name, start);
    return account;
}

bool HasSecret(Database& database, std::int64_t account, std::string_view secret) {
    Statement query = database.Prepare("SELECT secret_salt, secret_hash FROM accounts WHERE id = ?");
    query.Bind(1, account);
    // Hashes the offered secret with the stored salt and compares the results. An account that
    // does not exist gives no row and so false, before any column is read.
    return query.Step() && engine::SecretsEqual(HashSecret(secret, query.Text(0)), query.Text(1));
}

void SetSecret(Database& database, std::int64_t account, std::string_view secret) {
    // The salt is replaced along with the hash, and both go into one statement so that they cannot
    // come apart.
    std::string salt = engine::ToHex(engine::RandomBytes(kSaltBytes));
    database.Prepare("UPDATE accounts SET secret_salt = ?, secret_hash = ? WHERE id = ?")
        .Bind(1, salt)
        .Bind(2, HashSecret(secret, salt))
        .Bind(3, account)
        .Run();
}

// The token is 32 hexadecimal digits and leaves only through the return value; the table gets its
// hash, so it cannot be read back later.
std::string IssueToken(Database& database, std::int64_t account) {
    std::string token = engine::ToHex(engine::RandomBytes(kTokenBytes));
    database.Prepare("UPDATE accounts SET token_hash = ? WHERE id = ?")
        .Bind(1, engine::Sha256Hex(token))
        .Bind(2, account)
        .Run();
    // A new session numbers its forms from 1 again.
    database.Prepare("DELETE FROM form_answers WHERE account_id = ?").Bind(1, account).Run();
    return token;
}

bool HasToken(Database& database, std::int64_t account, std::string_view token) {
    if (token.empty()) return false;
    Statement query = database.Prepare("SELECT token_hash FROM accounts WHERE id = ?");
    query.Bind(1, account);
    // An account whose token_hash is empty fails as well, since a SHA-256 in hexadecimal is never
    // empty.
    return query.Step() && engine::SecretsEqual(engine::Sha256Hex(token), query.Text(0));
}

// A number with a kept answer is Seen, and the answer comes back so that the caller can repeat it.
// Otherwise the distance from the highest number decides: with 100 as the highest, 36 and below
// are Old, while a late 37 to 99 is still New.
FormNumber CheckFormNumber(Database& database, std::int64_t account, std::int64_t number) {
    Statement given = database.Prepare("SELECT answer FROM form_answers WHERE account_id = ? AND number = ?");
    given.Bind(1, account).Bind(2, number);
    if (given.Step()) return {FormNumber::Seen, given.Text(0)};
    // An aggregate query gives one row even when no answers are kept, with NULL as the maximum.
    Statement highest = database.Prepare("SELECT MAX(number) FROM form_answers WHERE account_id = ?");
    highest.Bind(1, account);
    std::int64_t newest = highest.Step() ? highest.Int(0) : 0;
    return {number <= newest - kKeptFormAnswers ? FormNumber::Old : FormNumber::New, {}};
}

void KeepFormAnswer(Database& database, std::int64_t account, std::int64_t number, std::string_view answer) {
    database.Prepare("INSERT INTO form_answers (account_id, number, answer) VALUES (?, ?, ?)")
        .Bind(1, account)
        .Bind(2, number)
        .Bind(3, answer)
        .Run();
    // Uses the same bound as CheckFormNumber, so a forgotten number turns Old and not New again.
    // Keeping 100 drops 36 and below; a late 80 after it reaches only to 16.
    database.Prepare("DELETE FROM form_answers WHERE account_id = ? AND number <= ?")
        .Bind(1, account)
        .Bind(2, number - kKeptFormAnswers)
        .Run();
}

// Tells only whether a token was issued, not whether the caller holds it; that is HasToken's task.
bool HasLoggedIn(Database& database, std::int64_t account) {
    Statement query = database.Prepare("SELECT token_hash FROM accounts WHERE id = ?");
    query.Bind(1, account);
    return query.Step() && !query.Text(0).empty();
}

}  // namespace services
