/*
 * Checks the MD5 signatures of requests and answers, made and verified with one shared key. A
 * request is signed over its sorted fields, an answer over the player, the payload and the time;
 * each test then changes one part and expects the check to fail.
 */
#include "services/wire/signature.h"

#include <gtest/gtest.h>

#include "engine/base/crypto.h"
#include "engine/base/text.h"

namespace services::wire {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

TEST(SignatureTest, FieldsAreSignedInTheOrderOfTheirKeys) {
    RequestFields fields{{"requestCode", "5"}, {"b", "2"}, {"a", "1"}};
    EXPECT_EQ(SignFields(fields, kKey), engine::Md5Hex(std::string("a=1b=2requestCode=5") + std::string(kKey)));

    // The check accepts the map with its sig entry in it, so that entry has to stay out of the
    // text that is signed.
    fields["sig"] = SignFields(fields, kKey);
    EXPECT_TRUE(HasValidSignature(fields, kKey));
    EXPECT_FALSE(HasValidSignature(fields, "ffeeddccbbaa99887766554433221100"));
    RequestFields changed = fields;
    changed["b"] = "3";
    EXPECT_FALSE(HasValidSignature(changed, kKey));
    RequestFields unsigned_ = fields;
    unsigned_.erase("sig");
    EXPECT_FALSE(HasValidSignature(unsigned_, kKey));
}

TEST(SignatureTest, OnlyThirtyTwoHexDigitsAreAKey) {
    // The key's own text goes into the hash, so capitals are lowered: both spellings must give the
    // same signature.
    EXPECT_EQ(ParseSigningKey("00112233445566778899AABBCCDDEEFF"), std::string(kKey));
    for (std::string_view broken :
         {"", "0011", "00112233445566778899aabbccddeeffaa", "00112233445566778899aabbccddeegg"}) {
        EXPECT_FALSE(ParseSigningKey(broken)) << broken;
    }
}

TEST(SignatureTest, SignedAnswersCoverThePlayerThePayloadAndTheTime) {
    const std::string payload[] = {"300", "7"};
    std::string answer = SignedAnswer(42, "0", "8", payload, 1800000000, kKey);
    // The signed text has no separators: 42, 300 and 7 run together as 423007, followed by the
    // time and the key.
    EXPECT_EQ(answer, "0^8^300^7^" +
                          engine::Md5Hex("423007"
                                         "1800000000" +
                                         std::string(kKey)) +
                          "^1800000000");
    EXPECT_TRUE(HasValidAnswerSignature(answer, 42, kKey));
    EXPECT_TRUE(HasValidAnswerSignature("1" + answer.substr(1), 42, kKey));  // the status is not covered
    EXPECT_FALSE(HasValidAnswerSignature(answer, 43, kKey));
    EXPECT_FALSE(HasValidAnswerSignature(engine::Replace(answer, "^300^", "^301^"), 42, kKey));
    // Without its last digit the time reads 180000000, which the hash does not match.
    EXPECT_FALSE(HasValidAnswerSignature(answer.substr(0, answer.size() - 1), 42, kKey));
    EXPECT_FALSE(HasValidAnswerSignature("0^8^1", 42, kKey));
    EXPECT_TRUE(HasValidAnswerSignature(SignedAnswer(1, "0", "", {}, 5, kKey), 1, kKey));
}

}  // namespace
}  // namespace services::wire
