#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The signature that every backend request carries. The fields are ordered by key and written as key=value without
/// separators, the signing key is appended, and the lower-case hex MD5 of that text is the field "sig". Client and
/// backend share the key as a setting (`--signing-key` of velk-server); nothing in the program holds one.
namespace services::wire {

/// Ordered by key, byte by byte, which is the order that the signature needs.
using RequestFields = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view kSignatureField = "sig";
/// The form's number within the login's session: 1 for the first form after the login, growing by one with each
/// form sent; a form sent again keeps its number. The login and the presence probe carry none.
inline constexpr std::string_view kFormNumberField = "seq";
inline constexpr std::size_t kSigningKeyLength = 32;  // hexadecimal digits

/// The key in its one form, 32 lower-case hexadecimal digits; nothing for any other text.
std::optional<std::string> ParseSigningKey(std::string_view text);

/// Every field but "sig" is signed.
std::string SignFields(const RequestFields& fields, std::string_view signingKey);
/// Also the digest of the login reply's JSON segments and of signed purchase answers.
std::string KeyedDigest(std::string_view text, std::string_view signingKey);
/// Compares "sig" with the signature of the other fields, in the same time wherever they differ.
bool HasValidSignature(const RequestFields& fields, std::string_view signingKey);

/// A signed purchase answer: "status^tag^payload...^digest^time", where the digest covers the player id, the payload
/// fields without separators and the server time (Unix seconds), then the key. Status and tag are not covered.
std::string SignedAnswer(std::int64_t playerId, std::string_view status, std::string_view tag,
                         std::span<const std::string> payload, std::int64_t serverTime, std::string_view signingKey);
/// Whether the answer has at least four fields and a digest that matches.
bool HasValidAnswerSignature(std::string_view answer, std::int64_t playerId, std::string_view signingKey);

}  // namespace services::wire
