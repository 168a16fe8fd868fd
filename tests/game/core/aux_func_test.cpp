/*
 * Checks shared helpers against fixed answers: letter codes, seeded shuffles, weighted choice,
 * digests, compression and signatures. Literal results are used where the output must stay the
 * same from run to run, and bad input is expected to come back as an empty or false result.
 */
#include "game/core/aux_func.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/base/crypto.h"
#include "engine/base/random.h"

namespace velk {
namespace {

// The number is written in base 26 with digits in the order of an English keyboard, so Q is 0, W
// is 1 and 26 is WQ. The second argument pads with Q, as 1 with 3 gives QQW. 2147483646 has the
// digits 6, 24, 19, 8, 18, 24, 22, hence UNZOLNV.
TEST(AuxFuncTest, LetterCodes) {
    struct Case {
        std::int64_t number;
        int letters;
        const char* code;
    };
    for (Case c : {Case{0, 0, "Q"},
                   {26, 0, "Q"},
                   {26, 1, "WQ"},
                   {27, 2, "WW"},
                   {0, 7, "QQQQQQQ"},
                   {1, 3, "QQW"},
                   {2147483646, 7, "UNZOLNV"},
                   {5, -1, ""}}) {
        EXPECT_EQ(AuxFunc::GetLatin1Code(c.number, c.letters), c.code) << c.number << " " << c.letters;
    }
    EXPECT_EQ(AuxFunc::GetLatin1Code(2147483646, 7).size(), 7u);
}

// Each state is the last one times 45 plus 21, kept to 16 bits: 0 gives 21, then 21 * 45 + 21 =
// 966, then 43491.
TEST(AuxFuncTest, SeededSequencesAreTheSameEverywhere) {
    CodeRandom random(0);
    EXPECT_EQ(random.NextRandom(), 21u);
    EXPECT_EQ(random.NextRandom(), 966u);
    EXPECT_EQ(random.NextRandom(), 43491u);
    CodeRandom ends(10194);  // the next state is 65535
    // 65535 is the largest state, so Range includes its upper end.
    EXPECT_FLOAT_EQ(ends.Range(2, 4), 4);

    std::vector<char> order{'x', 'y', 'z'};
    RandomExtensions::ShuffleCode(std::span(order), 1);
    EXPECT_EQ(order, (std::vector<char>{'z', 'x', 'y'}));
    std::vector<int> first{1, 2, 3, 4, 5, 6, 7}, second = first;
    // The seed is above the largest signed 32-bit value, so it has to be taken as unsigned.
    RandomExtensions::ShuffleCode(std::span(first), 4000000000u);
    RandomExtensions::ShuffleCode(std::span(second), 4000000000u);
    EXPECT_EQ(first, second);
    std::vector<int> one{9};
    RandomExtensions::ShuffleCode(std::span(one), 3);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(AuxFuncTest, TheTeamBehindIsChosenMoreOften) {
    engine::Rng() = engine::Random(7);
    std::map<int, int> chosen;
    for (int i = 0; i < 4000; ++i) ++chosen[AuxFunc::RandomSelectWithChance(std::vector<int>{1, 4, 0, 0})];
    EXPECT_EQ(chosen.size(), 2u);
    // 4000 draws at 4 to 1 give 3200 on average with a spread of about 25, so 150 leaves ample
    // room.
    EXPECT_NEAR(chosen[0], 3200, 150);  // weights 4 and 1
    EXPECT_EQ(AuxFunc::RandomSelectWithChance(std::vector<int>{0, 5, 0, 0}), 1);
    // With nothing to weigh, the first index is the answer.
    EXPECT_EQ(AuxFunc::RandomSelectWithChance(std::vector<int>{0, 0, 0, 0}), 0);
}

TEST(AuxFuncTest, DigestsCompressionAndSignatures) {
    EXPECT_EQ(AuxFunc::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(AuxFunc::GetMD5(engine::AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(AuxFunc::GetMD5WithColons(engine::AsBytes("abc")), "90:01:50:98:3C:D2:4F:B0:D6:96:3F:7D:28:E1:7F:72");
    // The text is encoded from its UTF-8 bytes, C3 B1 for this letter.
    EXPECT_EQ(AuxFunc::GetBase64("ñ"), "w7E=");
    EXPECT_EQ(AuxFunc::Unzip(AuxFunc::Zip("hello ñ")), "hello ñ");
    EXPECT_EQ(AuxFunc::Unzip(engine::AsBytes("not gzip")), std::nullopt);

    // A key made for this test, and its signature of "room name".
    const std::string key =
        "<RSAKeyValue><Modulus>u9HP04CxLTF5sr2z4qYgQYPky+ETI2ixTMwAZeCFnPft2Kwn+qJaLYZNu+h/ckJXR4uznfEYptCBmcmtc3XTdDp"
        "XSHKU+RfdX69wLEh0eabfh7RGM2gKbYbpfhfm9i4DlDhFABJREhKvhgXtui/xSTj0nMDoKzTmyxifFPboQkU=</Modulus><Exponent>AQAB"
        "</Exponent></RSAKeyValue>";
    const std::string signature =
        "qN73OKIXUIjzhRM7pRmBWslWIgShab0SR35Qqg//a5P6X8QYpgx+tEcRZwW3oSRk1gzStlZPmwNewB7lxp9+yOL0o1YPsHXeC7myXPG2Yl/"
        "AbPQ"
        "+lbyjA/Jf+8Ip2hQ6zkkumy9KOY4+6N5XyQzJZVxtHl7mnjkYCzNGXDpNF40=";
    EXPECT_TRUE(AuxFunc::VerifyData("room name", signature, key));
    EXPECT_FALSE(AuxFunc::VerifyData("room name!", signature, key));
    // Changing one letter keeps the text valid base64 of the same length, so the refusal comes
    // from the signature itself.
    EXPECT_FALSE(AuxFunc::VerifyData("room name", "A" + signature.substr(1), key));
    // A key without an exponent, a signature that is not base64 and a key that is not XML all give
    // false.
    EXPECT_FALSE(AuxFunc::VerifyData("text", "c2ln", "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>"));
    EXPECT_FALSE(AuxFunc::VerifyData("text", "not base64!",
                                     "<RSAKeyValue><Modulus>AQAB</Modulus><Exponent>AQAB"
                                     "</Exponent></RSAKeyValue>"));
    EXPECT_FALSE(AuxFunc::VerifyData("text", "c2ln", "garbage"));
}

}  // namespace
}  // namespace velk
