/*
 * Signs players in to a test backend and checks the reply, the stored profile and the log. A
 * "mob@" account is made by its own first login; a "chn@" account is made by the signed channel
 * check, whose answer carries the secret that the login after it must send. A login yields an id
 * and a token, which SendAs uses for later requests. Several tests call Restart between logins, so
 * that what they then see must come from storage and not from memory.
 */
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/wire/server_code.h"
#include "tests/services/backend/backend_fixture.h"

namespace services {
namespace {

using LoginTest = BackendTest;

TEST_F(LoginTest, ANewPlayerGetsAStoredProfile) {
    Login login = SignIn("mob@first", "guest-secret", {{"newname", "Ada"}});
    // Stops here if the body did not parse to a table, since the checks below index into it.
    ASSERT_TRUE(login.reply.isTable()) << login.body;
    const engine::Value& reply = login.reply;
    EXPECT_GT(login.id, 0);
    EXPECT_EQ(login.token.size(), 32u);
    EXPECT_EQ(reply["t"].AsInt64(), static_cast<std::int64_t>(kTestStart));
    EXPECT_EQ(reply["f"].AsInt(), 1);  // a first visit
    EXPECT_TRUE(reply["price"].isTable());
    EXPECT_TRUE(reply["tss"].isArray());
    EXPECT_EQ(reply["console"].AsText(), "1");
    EXPECT_EQ(reply["tz"].AsText(), "0");
    ASSERT_EQ(reply["lp"].size(), 4u);
    EXPECT_GT(reply["lp"][2].AsFloat(), 0);
    EXPECT_TRUE(reply["pub"].AsText().starts_with("<RSAKeyValue><Modulus>"));

    const engine::Value& row = reply["r"];
    // The row is read by position, up to index 39 below, so its length is settled before anything
    // is indexed.
    ASSERT_EQ(row.size(), 42u);
    EXPECT_EQ(row[1].AsText(), "Ada");
    // The first set is selected and each set carries weapons 5 and 0 (kind 4) in its first slots, the rest empty.
    std::string slots = row[2].AsText();
    // One "$", one character for the selected set, then 3 sets of 7 slots at two characters each:
    // 2 + 42 = 44.
    ASSERT_EQ(slots.size(), 44u);
    EXPECT_EQ(slots.substr(0, 2), "$" + wire::ServerCode(0, 1));
    // The two leading characters are cut off first; the rest decodes in steps of two into 21
    // codes, where slot s of a set stands at set * 7 + s.
    std::vector<int> codes = wire::DecodeServerCodes(std::string_view(slots).substr(2), 2);
    for (int set = 0; set < 3; ++set) {
        // A slot code holds the kind above the low eight bits and the weapon number in them: 4 *
        // 256 + 5 = 1029. Weapon 0 therefore gives 1024, which stays distinct from the -1 of an
        // empty slot.
        EXPECT_EQ(codes[set * 7], 4 << 8 | 5);
        EXPECT_EQ(codes[set * 7 + 1], 4 << 8 | 0);
        for (int slot = 2; slot < 7; ++slot) EXPECT_EQ(codes[set * 7 + slot], -1);
    }
    // The position in the list is the item's number, counted from 0, and the value is how many are
    // held.
    EXPECT_EQ(row[4].AsText(), "0;0;0;4");  // item 3, four of it
    EXPECT_EQ(row[5].AsInt(), 300);
    EXPECT_EQ(row[7].AsText(), "1;0;0;0;0;1");  // weapons 0 and 5 without end
    EXPECT_EQ(row[13].AsText(), "0;0;1");
    EXPECT_EQ(row[18].AsInt(), 2);
    EXPECT_EQ(row[30].AsText(), "0;1");
    EXPECT_EQ(row[39].AsInt(), 7);
    EXPECT_EQ(row[25].AsText(), std::to_string(static_cast<std::int64_t>(kTestStart)));
    EXPECT_EQ(row[27].AsText(), "0");
    EXPECT_EQ(row[12].AsInt(), 0);
    EXPECT_EQ(row[10].AsInt(), 0);
}

TEST_F(LoginTest, ASecondLoginFindsTheSameProfileEvenAfterARestart) {
    Login first = SignIn("mob@same", "s3cret");
    ASSERT_GT(first.id, 0);
    Restart();
    Login second = SignIn("mob@same", "s3cret", {{"newname", "Other"}});
    EXPECT_EQ(second.id, first.id);
    // The whole row must match, so the "newname" of a later login does not rename an existing
    // profile.
    EXPECT_EQ(second.reply["r"], first.reply["r"]);
    EXPECT_NE(second.token, first.token);
    // The key pair has to outlive the restart too; a key made anew at each start would fail here.
    EXPECT_EQ(first.reply["pub"], second.reply["pub"]);

    Login other = SignIn("mob@other", "s3cret");
    EXPECT_NE(other.id, first.id);
}

// The flag belongs to the account and is stored: it stays 0 after the restart, while another
// account still gets its own 1.
TEST_F(LoginTest, OnlyAnAccountsFirstLoginIsAFirstVisit) {
    EXPECT_EQ(SignIn("mob@new", "s3cret").reply["f"].AsInt(), 1);
    EXPECT_EQ(SignIn("mob@new", "s3cret").reply["f"].AsInt(), 0);
    Restart();
    EXPECT_EQ(SignIn("mob@new", "s3cret").reply["f"].AsInt(), 0);
    EXPECT_EQ(SignIn("mob@another", "s3cret").reply["f"].AsInt(), 1);
}

TEST_F(LoginTest, AWrongOrMissingSecretIsRefusedAndChangesNothing) {
    Login first = SignIn("mob@guarded", "right");
    ASSERT_GT(first.id, 0);
    // "Right" differs from the stored secret only in case, so the comparison must be exact; the
    // empty secret must not pass as a match either.
    for (std::string_view secret : {"wrong", "Right", ""}) {
        HttpReply reply = Send(1, {{"uid", "mob@guarded"}, {"secret", std::string(secret)}});
        EXPECT_EQ(reply.body, "error") << secret;
    }
    EXPECT_EQ(Send(1, {{"secret", "right"}}).body, "error");
    // The token of the last good login still works.
    HttpReply money = SendAs(first, 8);
    // The answer is signed for this player's id, which shows that the request was accepted under
    // the old token. If a refused login replaced the token, anyone who knows a uid could sign its
    // player out.
    EXPECT_TRUE(wire::HasValidAnswerSignature(money.body, first.id, kTestKey)) << money.body;

    // A channel account is made only by the channel check.
    EXPECT_EQ(Send(1, {{"uid", "chn@someone"}, {"secret", "x"}}).body, "error");
}

TEST_F(LoginTest, TheChannelCheckGivesTheSecretOfTheLogin) {
    HttpReply check = ChannelCheck({{"uid", "u1"}, {"name", "Bea"}, {"ext", "proof-1"}});
    std::optional<engine::Value> answer = engine::ParseJson(check.body);
    ASSERT_TRUE(answer) << check.body;
    EXPECT_EQ((*answer)["code"].AsInt(), 1);
    EXPECT_EQ((*answer)["content"]["uid"].AsText(), "u1");
    EXPECT_EQ((*answer)["content"]["name"].AsText(), "Bea");
    std::string secret = (*answer)["secret"].AsText();
    ASSERT_FALSE(secret.empty());

    Login login = SignIn("chn@u1", secret);
    ASSERT_GT(login.id, 0) << login.body;
    EXPECT_EQ(login.reply["r"][1].AsText(), "Bea");
    EXPECT_EQ(login.reply["f"].AsInt(), 1);  // the check made the account, the login is its first visit

    // Each check gives a new secret; the old one no longer signs in.
    HttpReply again = ChannelCheck({{"uid", "u1"}, {"name", "Bea"}, {"ext", "proof-1"}});
    std::string newSecret = (*engine::ParseJson(again.body))["secret"].AsText();
    EXPECT_NE(newSecret, secret);
    EXPECT_EQ(Send(1, {{"uid", "chn@u1"}, {"secret", secret}}).body, "error");
    Login second = SignIn("chn@u1", newSecret);
    EXPECT_EQ(second.id, login.id);
    EXPECT_EQ(second.reply["f"].AsInt(), 0);

    // A refused proof, no proof, and no uid. Each must give code 0 and no secret at all.
    for (wire::RequestFields query : {wire::RequestFields{{"uid", "u1"}, {"name", "Bea"}, {"ext", "forged"}},
                                      wire::RequestFields{{"uid", "u1"}, {"name", "Bea"}},
                                      wire::RequestFields{{"name", "Bea"}, {"ext", "proof-1"}}}) {
        std::optional<engine::Value> refused = engine::ParseJson(ChannelCheck(query).body);
        ASSERT_TRUE(refused);
        EXPECT_EQ((*refused)["code"].AsInt(), 0);
        EXPECT_FALSE(refused->Has("secret"));
    }
    // A refused check must also leave the stored secret alone, or a forged proof could lock the
    // player out.
    EXPECT_EQ(SignIn("chn@u1", newSecret).id, login.id);
}

TEST_F(LoginTest, TheChannelCheckIsSignedAndAnAddressMakesFewAccounts) {
    // An answer that does not parse gives -1, so a broken reply cannot be mistaken for the refusal
    // code 0.
    auto code = [](const HttpReply& reply) {
        std::optional<engine::Value> answer = engine::ParseJson(reply.body);
        return answer ? (*answer)["code"].AsInt() : -1;
    };
    const wire::RequestFields query{{"uid", "u1"}, {"name", "Bea"}, {"ext", "proof-1"}};
    wire::RequestFields forged = query;
    // The signature is computed over the fields before "sig" is added to them.
    forged["sig"] = wire::SignFields(query, "ffeeddccbbaa99887766554433221100");
    EXPECT_EQ(code(Get("pubapi.php", query)), 0);   // unsigned
    EXPECT_EQ(code(Get("pubapi.php", forged)), 0);  // signed with another key
    wire::RequestFields changed = query;
    // The signature is right for u1; changing the uid afterwards must make it fail, which shows
    // that the uid is among the signed fields.
    changed["sig"] = wire::SignFields(query, kTestKey);
    changed["uid"] = "u2";
    EXPECT_EQ(code(Get("pubapi.php", changed)), 0);                          // a field changed after signing
    EXPECT_EQ(Send(1, {{"uid", "chn@u1"}, {"secret", "x"}}).body, "error");  // none of them made the account

    // Five new accounts an hour from one address; known ones go on signing in.
    for (int made = 1; made <= 5; ++made) {
        // The refused checks above use up nothing, so all five accounts are still allowed. None of
        // them sends a name, which the check does not require.
        EXPECT_EQ(code(ChannelCheck({{"uid", fmt::format("u{}", made)}, {"ext", "proof"}})), 1) << made;
    }
    EXPECT_EQ(code(ChannelCheck({{"uid", "u6"}, {"ext", "proof"}})), 0);
    // u3 was made in the loop, so it passes although the address has reached its limit: only the
    // making of accounts is counted.
    EXPECT_EQ(code(ChannelCheck({{"uid", "u3"}, {"ext", "proof"}})), 1);
    // One second more than the 3600 of an hour, after which u6, refused above, can be made.
    engine::Clock::Advance(3601);
    EXPECT_EQ(code(ChannelCheck({{"uid", "u6"}, {"ext", "proof"}})), 1);
}

TEST_F(LoginTest, NoLogLineHoldsATokenOrSecret) {
    std::vector<std::string> lines;
    // The callback holds a reference to the lines, which are declared first and so are destroyed
    // after the subscription.
    engine::Subscription listening =
        engine::ListenToLog([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    HttpReply check = ChannelCheck({{"uid", "u9"}, {"name", "Cy"}, {"ext", "channel-proof-9"}});
    std::string secret = (*engine::ParseJson(check.body))["secret"].AsText();
    Login login = SignIn("chn@u9", secret);
    ASSERT_GT(login.id, 0);
    Send(1, {{"uid", "chn@u9"}, {"secret", "guessed-secret-9"}});
    // The wrong token contains the real one, so a log line that quoted the refused token would be
    // caught by the search below.
    Send(8, {{"id", std::to_string(login.id)}, {"token", login.token + "0"}});
    ChannelCheck({{"uid", "u9"}, {"name", "Cy"}, {"ext", "forged-proof-9"}});
    // Without any captured line the loop below would pass having checked nothing.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        for (const std::string& hidden : {secret, login.token, std::string("guessed-secret-9"),
                                          std::string("channel-proof-9"), std::string("forged-proof-9")}) {
            EXPECT_FALSE(engine::Contains(line, hidden)) << line;
        }
    }
}

TEST_F(LoginTest, TheReplyCarriesTheKeptPublicKey) {
    Login login = SignIn("mob@keys", "k");
    std::string xml = login.reply["pub"].AsText();
    // The 9 is the length of "<Modulus>", so the cut starts right after the tag.
    std::size_t start = xml.find("<Modulus>") + 9;
    std::optional<engine::Bytes> modulus = engine::FromBase64(xml.substr(start, xml.find("</Modulus>") - start));
    ASSERT_TRUE(modulus);
    // 256 bytes make a 2048-bit modulus.
    EXPECT_EQ(modulus->size(), 256u);
    EXPECT_TRUE(engine::Contains(xml, "<Exponent>AQAB</Exponent>"));
}

TEST_F(LoginTest, TheOnlineLevelIsTheServersOrTheEmbeddedOnes) {
    // The options are changed before Restart so that the backend starts with them. The two levels
    // differ, which lets the reply show which one was used.
    options.settings.online = {.embeddedLevel = 2, .serverLevel = 1, .pvpRating = 60, .pvpKillRatio = 1};
    Restart();
    EXPECT_EQ(SignIn("mob@online", "x").reply["bot3"].AsText(), "ABA8BA");  // 1, 60 and 64 sixty-fourths
    options.embedded = true;
    // Each of the three numbers takes two characters, so switching from level 1 to level 2 changes
    // only the first pair, from "AB" to "AC".
    Restart();
    EXPECT_EQ(SignIn("mob@online", "x").reply["bot3"].AsText(), "ACA8BA");
}

}  // namespace
}  // namespace services
