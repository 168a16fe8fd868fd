/*
 * Covers the signed container in which the backend sends its login reply. ReplyContainerWriter
 * joins JSON, settings and public keys as segments, and ReadLoginReply checks the result against
 * the key and merges the segments into one table. The tests fix which segment wins when a name
 * comes twice, and which damage makes a reply fail. The fixture counts logged errors, so the tests
 * can also tell a quiet success from a reported failure.
 */
#include "services/wire/reply_container.h"

#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "engine/base/log.h"

namespace services::wire {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

// Only for text that parses; the broken JSON of the last test goes to MergeReplySegments as plain
// text.
engine::Value Json(std::string_view text) { return *engine::ParseJson(text); }

// Writes the lowest byte first. The length becomes unsigned before the shift, so negative ones
// have a definite form too: -5 turns into fb ff ff ff.
void AppendLength(engine::Bytes& bytes, std::int32_t length) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i)));
}

class ReplyContainerTest : public testing::Test {
protected:
    engine::Subscription errors = engine::ListenToLog([this](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errorCount;
    });
    int errorCount = 0;
};

TEST_F(ReplyContainerTest, SegmentsMergeIntoOneTable) {
    ReplyContainerWriter writer{std::string(kKey)};
    writer.AddJson(Json(R"({"price": {"weapon5": "5;500;0;0;0;0;0"}, "id": 7})"));
    writer.AddSetting("tz", "10800");
    writer.AddSetting("eval", "anything");
    writer.AddPublicKey("<RSAKeyValue>first</RSAKeyValue>");
    writer.AddJson(Json(R"({"id": 8, "f": 0})"));
    writer.AddSetting("note", "several words here");
    writer.AddSetting("id", "9");
    writer.AddPublicKey("<RSAKeyValue>second</RSAKeyValue>");
    engine::Bytes bytes = writer.bytes();
    // Just four bytes, with no text behind them, are ignored. In the next test a bad length that
    // is followed by text makes the reply fail.
    bytes.insert(bytes.end(), {1, 2, 3, 4});  // stray bytes after the last segment

    std::optional<engine::Value> reply = ReadLoginReply(bytes, kKey);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["price"]["weapon5"].AsText(), "5;500;0;0;0;0;0");
    // The first segment to set a name keeps it: neither the later JSON's 8 nor the setting's 9
    // replaces 7, though the later JSON still adds "f".
    EXPECT_EQ((*reply)["id"].AsInt(), 7);
    EXPECT_EQ((*reply)["f"].AsInt(), 0);
    EXPECT_EQ((*reply)["tz"], engine::Value("10800"));
    EXPECT_EQ((*reply)["note"].AsText(), "several words here");
    // For the public key the rule is the reverse, and the last one counts.
    EXPECT_EQ((*reply)["pub"].AsText(), "<RSAKeyValue>second</RSAKeyValue>");
    // A setting called "eval" is dropped without an error.
    EXPECT_FALSE(reply->Has("eval"));
    EXPECT_EQ(errorCount, 0);
}

TEST_F(ReplyContainerTest, DamagedRepliesFail) {
    ReplyContainerWriter writer{std::string(kKey)};
    writer.AddJson(Json(R"({"price": {}})"));
    const engine::Bytes good = writer.bytes();

    // Puts a further segment, with any claimed length, behind a container that is otherwise good,
    // so only the addition can be at fault.
    auto withTail = [&](std::int32_t length, std::string_view tail) {
        engine::Bytes bytes = good;
        AppendLength(bytes, length);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    engine::Bytes flipped = good;
    // The container ends with its digest, so this changes one digest character and leaves the
    // content alone.
    flipped.back() ^= 1;
    engine::Bytes upperDigest = good;
    // The digest is the last 32 bytes, in lower-case hexadecimal. Only its letters change here,
    // and the comparison must be exact about case.
    for (std::size_t i = upperDigest.size() - 32; i < upperDigest.size(); ++i) {
        upperDigest[i] = static_cast<std::uint8_t>(std::toupper(upperDigest[i]));
    }
    engine::Bytes cutDigest(good.begin(), good.end() - 1);
    const struct {
        std::string_view what;
        engine::Bytes bytes;
    } cases[] = {
        {"too short", {1, 0}},
        {"negative length", withTail(-5, "tz 1")},
        {"the largest negative length", withTail(INT32_MIN, "tz 1")},
        {"length past the end", withTail(100, "tz 1")},
        {"cut segment", withTail(8, "tz 1")},
        {"cut digest", cutDigest},
        {"digest mismatch", flipped},
        {"upper-case digest", upperDigest},
    };
    for (const auto& [what, bytes] : cases) {
        int before = errorCount;
        EXPECT_FALSE(ReadLoginReply(bytes, kKey)) << what;
        // Each damaged reply logs exactly one error, neither none nor several, whatever the cases
        // before it logged.
        EXPECT_EQ(errorCount, before + 1) << what;
    }
    EXPECT_FALSE(ReadLoginReply(good, "ffeeddccbbaa99887766554433221100"));
}

TEST_F(ReplyContainerTest, AReplyWithoutPricesOrWithBrokenJsonFails) {
    ReplyContainerWriter noPrices{std::string(kKey)};
    noPrices.AddJson(Json(R"({"id": 1})"));
    // The container is properly signed; it fails only because it has no "price".
    EXPECT_FALSE(ReadLoginReply(noPrices.bytes(), kKey));

    EXPECT_FALSE(MergeReplySegments({R"({"price": )"}));
    // An empty segment and one without a space between name and value are passed over, and the
    // reply still counts.
    EXPECT_TRUE(MergeReplySegments({R"({"price": {}})", "", "nospace"}));
}

}  // namespace
}  // namespace services::wire
