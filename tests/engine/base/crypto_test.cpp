/*
 * Compares digests, encodings, signature checks and compression with fixed known results, then
 * feeds each decoder damaged input. Decoders answer with an empty optional when they refuse, which
 * the tests keep apart from a valid result that happens to be empty.
 */
#include "engine/base/crypto.h"

#include <gtest/gtest.h>

#include "engine/base/compress.h"
#include "engine/base/text.h"

namespace engine {
namespace {

TEST(CryptoTest, DigestsMatchTheirStandardVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A byte above 0x7f shows that input is hashed as raw bytes, whatever the sign of char.
    EXPECT_EQ(ToHex(Md5(AsBytes("\xff"))), "00594fd4f42ba43fc1ca0427a0576295");
}

TEST(CryptoTest, HexAndBase64GoThereAndBack) {
    const struct {
        std::string_view plain, base64;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, base64] : cases) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), base64);
        EXPECT_EQ(FromBase64(base64), ToBytes(plain)) << base64;
    }
    // Surrounding whitespace is tolerated, but missing padding or a foreign character is not.
    EXPECT_EQ(FromBase64(" Zm8=\n"), ToBytes("fo"));
    for (std::string_view broken : {"Zm9", "Zm9v!", "Zg=", "===="}) EXPECT_FALSE(FromBase64(broken)) << broken;

    EXPECT_EQ(ToHex(AsBytes("\x01\xab")), "01ab");
    EXPECT_EQ(FromHex("01AB"), ToBytes("\x01\xab"));
    // An odd number of digits is refused, and so are signs, which a general number parser would
    // accept.
    for (std::string_view broken : {"1", "zz", "+1", "-1"}) EXPECT_FALSE(FromHex(broken)) << broken;
    EXPECT_TRUE(SecretsEqual("same", "same"));
    EXPECT_FALSE(SecretsEqual("same", "sane"));
    EXPECT_FALSE(SecretsEqual("same", "samey"));
}

TEST(CryptoTest, AnRsaSignatureIsCheckedAgainstItsText) {
    RsaPublicKey key{
        *FromHex("d73e4e88ba736796ff1c5b0926b6a8b27aa209dfd281c1077a961fab7836f19f60690f3b0aba135e1a4e61b6dc734d7a01"
                 "9b4a83404802f9eb5897cb9c64e26d3fd06ecfd8869754623d18b0dd9140d7ae5e2c6abcf8ff0d7edfcdf47846a9b15611ac"
                 "3fd9a5db06779fbd4124ce9af75debb4b6653e54b7c17aa9c3947b9641"),
        *FromHex("010001")};
    Bytes signature = *FromHex(
        "6a97ca9f06b6dc3f3a004793d628339a9acdf2c75ec4de1869b6270a7c487a8062b3f5695454631234facc7cd1a1283c84119d764ec48c"
        "4b570c5588ee307b4ba2c0e0d5d11597d6d7eb4d56a86c75d0376fd6abaa33900c429e5fb4bd6127078b4692f8271d041f029d553193c7"
        "6b58cbded0c6a975a3891732395dfa8c1ab8");
    EXPECT_TRUE(VerifyRsa(key, Digest::Sha256, AsBytes("server text"), signature));
    EXPECT_FALSE(VerifyRsa(key, Digest::Sha256, AsBytes("server text!"), signature));
    EXPECT_FALSE(VerifyRsa(key, Digest::Md5, AsBytes("server text"), signature));
    Bytes damaged = signature;
    // One flipped bit is enough to spoil the signature.
    damaged[10] ^= 1;
    EXPECT_FALSE(VerifyRsa(key, Digest::Sha256, AsBytes("server text"), damaged));
    EXPECT_FALSE(VerifyRsa(key, Digest::Sha256, AsBytes("server text"), {}));
    EXPECT_FALSE(VerifyRsa({}, Digest::Sha256, AsBytes("server text"), signature));
}

TEST(CompressTest, BothHeadersInflateAndDamageIsRefused) {
    Bytes text = ToBytes(std::string(10'000, 'a') + "end");
    // Inflate is not told which packing it gets; it has to recognize the zlib or gzip header
    // itself.
    for (const Bytes& packed : {Deflate(text), Gzip(text)}) {
        EXPECT_LT(packed.size(), 200u);
        EXPECT_EQ(Inflate(packed), text);
        // Half a stream gives nothing at all rather than the part that could be unpacked.
        EXPECT_FALSE(Inflate(ByteView(packed).first(packed.size() / 2)));
        // The second argument limits the unpacked size and is inclusive: the text has 10003 bytes,
        // so a limit of 10002 fails and 10003 passes.
        EXPECT_FALSE(Inflate(packed, text.size() - 1));
        EXPECT_EQ(Inflate(packed, text.size()), text);
    }
    // The first byte tells the formats apart: gzip starts with 0x1f, and this zlib stream with
    // 0x78.
    EXPECT_EQ(Gzip(text)[0], 0x1f);
    EXPECT_EQ(Deflate(text)[0], 0x78);
    // Written by another program.
    EXPECT_EQ(Inflate(*FromHex("1f8b0800000000000203cb48cdc9c957c84090008088f9e511000000")),
              ToBytes("hello hello hello"));
    EXPECT_EQ(Inflate(*FromHex("789c4bcac94fce56c84d2c00001146036a")), ToBytes("block map"));
    // A packed empty text unpacks to empty bytes, while no input at all is a failure.
    EXPECT_EQ(Inflate(Deflate({})), Bytes{});
    EXPECT_FALSE(Inflate({}));
    EXPECT_FALSE(Inflate(ToBytes("plain text, not packed")));
}

}  // namespace
}  // namespace engine
