/*
 * Wraps OpenSSL's hashes, random bytes and RSA signature check, and converts bytes to and from hex
 * and base64. Malformed text gives nothing and a failed signature check gives false, while missing
 * randomness throws.
 */
#include "engine/base/crypto.h"

#include <fmt/format.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

#include <charconv>

#include "engine/base/text.h"

namespace engine {
namespace {

// Ties an OpenSSL object to its own release function, so that every way out frees it.
template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* resource, void (*release)(T*)) {
    return {resource, release};
}

const EVP_MD* Algorithm(Digest digest) {
    return digest == Digest::Md5 ? EVP_md5() : digest == Digest::Sha1 ? EVP_sha1() : EVP_sha256();
}

Bytes Hash(ByteView data, Digest digest) {
    Bytes hash(EVP_MD_get_size(Algorithm(digest)));
    EVP_Digest(data.data(), data.size(), hash.data(), nullptr, Algorithm(digest), nullptr);
    return hash;
}

// Builds an OpenSSL key from the modulus and exponent, both read as big-endian numbers. The result
// is null if OpenSSL does not accept them, which VerifyRsa checks.
auto ImportKey(const RsaPublicKey& key) {
    auto toNumber = [](const Bytes& bytes) {
        return Own(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), BN_free);
    };
    auto modulus = toNumber(key.modulus);
    auto exponent = toNumber(key.exponent);
    auto builder = Own(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get());
    OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get());
    auto parameters = Own(OSSL_PARAM_BLD_to_param(builder.get()), OSSL_PARAM_free);

    auto context = Own(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* imported = nullptr;
    if (parameters && EVP_PKEY_fromdata_init(context.get()) == 1) {
        EVP_PKEY_fromdata(context.get(), &imported, EVP_PKEY_PUBLIC_KEY, parameters.get());
    }
    return Own(imported, EVP_PKEY_free);
}

}  // namespace

Bytes Md5(ByteView data) { return Hash(data, Digest::Md5); }
Bytes Sha256(ByteView data) { return Hash(data, Digest::Sha256); }
std::string Md5Hex(std::string_view text) { return ToHex(Md5(AsBytes(text))); }
std::string Sha256Hex(std::string_view text) { return ToHex(Sha256(AsBytes(text))); }

std::string ToHex(ByteView data) { return fmt::format("{:02x}", fmt::join(data, "")); }

std::optional<Bytes> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes data(text.size() / 2);
    for (const char* digits = text.data(); std::uint8_t& byte : data) {
        // Both digits must be read: "1g" stops after the first and is refused.
        if (std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2) return std::nullopt;
        digits += 2;
    }
    return data;
}

std::string ToBase64(ByteView data) {
    // Four characters for every three bytes begun, and one for the zero that EVP_EncodeBlock adds:
    // 4 bytes need 8 + 1. The zero is left out of the result.
    Bytes encoded((data.size() + 2) / 3 * 4 + 1);
    int length = EVP_EncodeBlock(encoded.data(), data.data(), static_cast<int>(data.size()));
    return {encoded.begin(), encoded.begin() + length};
}

std::optional<Bytes> FromBase64(std::string_view text) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    text = Trim(text);
    std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes data;
    std::uint32_t bits = 0;
    for (std::size_t at = 0; at < text.size() - padding; ++at) {
        std::size_t digit = kDigits.find(text[at]);
        if (digit == kDigits.npos) return std::nullopt;
        // Six bits a digit. Older digits stay in the upper bits, and the casts to a byte cut them
        // off.
        bits = bits << 6 | static_cast<std::uint32_t>(digit);
        if (at % 4 == 3) {
            data.insert(data.end(), {std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)});
        }
    }
    // Three last digits hold 18 bits, of which the lowest 2 are dropped; two hold 12, of which 4
    // are dropped. So "TQ==" gives 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, the letter M.
    if (padding == 1) data.insert(data.end(), {std::uint8_t(bits >> 10), std::uint8_t(bits >> 2)});
    if (padding == 2) data.push_back(std::uint8_t(bits >> 4));
    return data;
}

Bytes RandomBytes(std::size_t count) {
    Bytes bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw std::runtime_error("no source of randomness");
    return bytes;
}

// For equal lengths the time taken does not tell where the contents differ. Unequal lengths answer
// at once.
bool SecretsEqual(std::string_view first, std::string_view second) {
    return first.size() == second.size() && CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

bool VerifyRsa(const RsaPublicKey& key, Digest digest, ByteView data, ByteView signature) {
    auto imported = ImportKey(key);
    auto context = Own(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Compared with 1 because OpenSSL may also report errors as negative numbers, which would
    // count as true.
    return imported && EVP_DigestVerifyInit(context.get(), nullptr, Algorithm(digest), nullptr, imported.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

}  // namespace engine
