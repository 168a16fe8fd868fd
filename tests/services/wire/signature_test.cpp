#include "services/wire/signature.h"

#include <gtest/gtest.h>

#include "engine/base/crypto.h"

namespace services::wire {
namespace {

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

TEST(SignatureTest, FieldsAreSignedInTheOrderOfTheirKeys) {
    RequestFields fields{{"requestCode", "5"}, {"b", "2"}, {"a", "1"}};
    EXPECT_EQ(SignFields(fields, kKey), engine::Md5Hex(std::string("a=1b=2requestCode=5") + std::string(kKey)));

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
    EXPECT_EQ(ParseSigningKey("00112233445566778899AABBCCDDEEFF"), std::string(kKey));
    for (std::string_view broken :
         {"", "0011", "00112233445566778899aabbccddeeffaa", "00112233445566778899aabbccddeegg"}) {
        EXPECT_FALSE(ParseSigningKey(broken)) << broken;
    }
}

}  // namespace
}  // namespace services::wire
