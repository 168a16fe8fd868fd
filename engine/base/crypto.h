#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"

/// Digests, encodings and RSA signatures.
namespace engine {

Bytes Md5(ByteView data);
Bytes Sha256(ByteView data);
std::string Md5Hex(std::string_view text);
std::string Sha256Hex(std::string_view text);

/// Lower case.
std::string ToHex(ByteView data);
std::optional<Bytes> FromHex(std::string_view text);
std::string ToBase64(ByteView data);
std::optional<Bytes> FromBase64(std::string_view text);

/// Unpredictable even in a seeded run.
Bytes RandomBytes(std::size_t count);
/// Takes the same time wherever the two differ.
bool SecretsEqual(std::string_view first, std::string_view second);

/// Both numbers are big-endian.
struct RsaPublicKey {
    Bytes modulus;
    Bytes exponent;
};

enum class Digest { Md5, Sha1, Sha256 };

/// Checks a PKCS #1 v1.5 signature.
bool VerifyRsa(const RsaPublicKey& key, Digest digest, ByteView data, ByteView signature);

}  // namespace engine
