/*
 * Loads the backend's secrets from disk or makes them on first use, and signs text with the RSA
 * one. Both loaders follow one path: a file that can be read must hold a fitting key, or the load
 * fails and the file stays as it is; otherwise a new key is made and returned only once it is
 * written. ServerKey owns the OpenSSL key it gets that way, and its const methods derive the
 * public half and the signatures from it.
 */
#include "services/backend/keys.h"

#include <fmt/format.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "services/wire/signature.h"

namespace services {
namespace {

constexpr unsigned kRsaBits = 2048;
// The key is kept as hex, two digits to a byte, so half its text length is the number of random
// bytes to draw.
constexpr std::size_t kSigningKeyBytes = wire::kSigningKeyLength / 2;

// OpenSSL allocates the number because the pointer starts null, so it is freed here. The bytes are
// big-endian without leading zeros: an exponent of 65537 gives 01 00 01.
engine::Bytes NumberOf(EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    EVP_PKEY_get_bn_param(key, name, &number);
    engine::Bytes bytes(BN_num_bytes(number));
    BN_bn2bin(number, bytes.data());
    BN_free(number);
    return bytes;
}

EVP_PKEY* ReadKey(const std::string& pem) {
    BIO* input = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(input, nullptr, nullptr, nullptr);
    BIO_free(input);
    return key;
}

std::string WriteKey(EVP_PKEY* key) {
    BIO* output = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(output, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long size = BIO_get_mem_data(output, &data);
    // The data still belongs to the BIO, so it is copied before the BIO is freed.
    std::string pem(data, size);
    BIO_free(output);
    return pem;
}

}  // namespace

std::optional<std::string> LoadOrCreateSigningKey(const std::filesystem::path& file) {
    if (std::optional<std::string> stored = engine::ReadFile(file)) {
        std::optional<std::string> key = wire::ParseSigningKey(engine::Trim(*stored));
        if (!key) engine::LogError("backend: {} holds no signing key", file.string());
        return key;
    }
    std::string key = engine::ToHex(engine::RandomBytes(kSigningKeyBytes));
    // The newline added here is trimmed again on loading.
    if (!engine::WriteFile(file, key + "\n", engine::FileAccess::OwnerOnly)) return std::nullopt;
    engine::Log("backend: made a new signing key in {}", file.string());
    return key;
}

evp_pkey_st* LoadOrCreatePrivateKey(const std::filesystem::path& file, int type, std::string_view kind,
                                    const std::function<evp_pkey_st*()>& make) {
    if (std::optional<std::string> pem = engine::ReadFile(file)) {
        EVP_PKEY* key = ReadKey(*pem);
        if (!key || EVP_PKEY_get_base_id(key) != type) {
            // Freeing a null key does nothing, so unreadable PEM and a key of another type share
            // this branch.
            EVP_PKEY_free(key);
            engine::LogError("services: {} holds no {} key", file.string(), kind);
            return nullptr;
        }
        return key;
    }
    EVP_PKEY* key = make();
    if (!key) {
        engine::LogError("services: could not make an {} key", kind);
        return nullptr;
    }
    if (!engine::WriteFile(file, WriteKey(key), engine::FileAccess::OwnerOnly)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    engine::Log("services: made a new {} key in {}", kind, file.string());
    return key;
}

std::unique_ptr<ServerKey> ServerKey::LoadOrCreate(const std::filesystem::path& file) {
    EVP_PKEY* key = LoadOrCreatePrivateKey(file, EVP_PKEY_RSA, "RSA", [] { return EVP_RSA_gen(kRsaBits); });
    return key ? std::unique_ptr<ServerKey>(new ServerKey(key)) : nullptr;
}

ServerKey::~ServerKey() { EVP_PKEY_free(key); }

engine::RsaPublicKey ServerKey::publicKey() const {
    return {NumberOf(key, OSSL_PKEY_PARAM_RSA_N), NumberOf(key, OSSL_PKEY_PARAM_RSA_E)};
}

std::string ServerKey::PublicKeyXml() const {
    engine::RsaPublicKey half = publicKey();
    return fmt::format("<RSAKeyValue><Modulus>{}</Modulus><Exponent>{}</Exponent></RSAKeyValue>",
                       engine::ToBase64(half.modulus), engine::ToBase64(half.exponent));
}

std::string ServerKey::Sign(std::string_view text) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    engine::ByteView data = engine::AsBytes(text);
    // The first EVP_DigestSign has no buffer and only reports the largest signature size, 256
    // bytes for a 2048-bit key; the second signs and sets the true length, to which the buffer is
    // then cut.
    bool signedText = context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                      EVP_DigestSign(context, nullptr, &length, data.data(), data.size()) == 1;
    engine::Bytes signature(length);
    signedText = signedText && EVP_DigestSign(context, signature.data(), &length, data.data(), data.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signedText) {
        engine::LogError("backend: could not sign a text");
        return "";
    }
    signature.resize(length);
    return engine::ToBase64(signature);
}

}  // namespace services
