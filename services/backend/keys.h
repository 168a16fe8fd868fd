#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/crypto.h"

struct evp_pkey_st;

/// The backend's two secrets, both kept in its data folder and readable by their owner only: the signing key that it
/// shares with its clients, and its RSA key, whose public half travels in the login reply.
namespace services {

/// The key in the file, or a new random one written there. Nothing, with the fault logged, when the file holds
/// something else or cannot be written.
std::optional<std::string> LoadOrCreateSigningKey(const std::filesystem::path& file);

/// The private key in the PEM file when it is one of the OpenSSL key type, or a new one that `make` gives, written
/// there; the caller frees it. Nothing, with the fault logged, when the file holds something else or cannot be
/// written.
evp_pkey_st* LoadOrCreatePrivateKey(const std::filesystem::path& file, int type, std::string_view kind,
                                    const std::function<evp_pkey_st*()>& make);

class ServerKey {
public:
    /// The PEM key in the file, or a new one written there.
    static std::unique_ptr<ServerKey> LoadOrCreate(const std::filesystem::path& file);
    ServerKey(const ServerKey&) = delete;
    ~ServerKey();

    engine::RsaPublicKey publicKey() const;
    /// <RSAKeyValue><Modulus>...</Modulus><Exponent>...</Exponent></RSAKeyValue>, both numbers big-endian in Base64.
    std::string PublicKeyXml() const;
    /// The Base64 RSA signature (PKCS #1 v1.5 over SHA-256) of the text's bytes, which clients check with the public
    /// key. Empty when signing fails.
    std::string Sign(std::string_view text) const;

private:
    explicit ServerKey(evp_pkey_st* key) : key(key) {}

    evp_pkey_st* key;
};

}  // namespace services
