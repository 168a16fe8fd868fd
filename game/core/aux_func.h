#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/bytes.h"
#include "services/wire/black_market.h"

/// Texts, digests, server signatures and weighted choices. The seeded operations here give every client that starts
/// from the same code the same order and values, so that clients agree on them without sending them.
namespace velk::AuxFunc {

/// Whether `signature` (Base64) is an RSA PKCS #1 v1.5 SHA-256 signature of the message's UTF-8 bytes, under a key
/// written as "<RSAKeyValue><Modulus>...</Modulus><Exponent>...</Exponent></RSAKeyValue>". False for anything that
/// does not read.
bool VerifyData(std::string_view message, std::string_view signature, std::string_view publicKey);

/// 32 lower-case hexadecimal digits.
std::string GetMD5(std::string_view text);
std::string GetMD5(engine::ByteView bytes);
/// Upper-case byte pairs joined by ":".
std::string GetMD5WithColons(engine::ByteView bytes);
std::string GetBase64(std::string_view text);

engine::Bytes Zip(std::string_view text);
/// Nothing for damaged data.
std::optional<std::string> Unzip(engine::ByteView bytes);

/// `number` in base 26 written with the letters of a keyboard's rows ("Q" is 0), padded in front with "Q" to
/// `letters`, of which at most `letters` + 1 are kept, the lowest.
std::string GetLatin1Code(std::int64_t number, int letters);

/// One of four teams, a side with a lower score more often. An entry is the side's score + 1, or 0 for a side that the
/// map cannot hold.
int RandomSelectWithChance(std::span<const int> entries);

}  // namespace velk::AuxFunc

namespace velk {

/// The small seeded sequence c = (45 c + 21) AND 0xFFFF.
class CodeRandom {
public:
    explicit CodeRandom(std::uint32_t code) : code(code) {}

    /// 0 to 65535.
    std::uint32_t NextRandom();
    /// Both ends can occur.
    float Range(float min, float max);

private:
    std::uint32_t code;
};

}  // namespace velk

namespace velk::RandomExtensions {

/// The order that every client derives from a room's code. Not a uniform shuffle: each position is taken modulo the
/// whole length, as all clients do.
template <class T>
std::span<T> ShuffleCode(std::span<T> elements, std::uint32_t code) {
    services::wire::ShuffleByCode(elements, code);
    return elements;
}

}  // namespace velk::RandomExtensions
