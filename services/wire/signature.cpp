/*
 * Forms and checks keyed digests for request fields and for answers joined with "^". Both kinds go
 * through KeyedDigest, and each checker rebuilds the covered text from what it received, so writer
 * and checker must cover the same bytes in the same order.
 */
#include "services/wire/signature.h"

#include <algorithm>
#include <cctype>

#include "engine/base/crypto.h"
#include "engine/base/text.h"

namespace services::wire {

std::optional<std::string> ParseSigningKey(std::string_view text) {
    bool hex =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (text.size() != kSigningKeyLength || !hex) return std::nullopt;
    // The key's characters are themselves hashed, so the same key in capitals would give other
    // digests.
    return engine::ToLower(text);
}

std::string SignFields(const RequestFields& fields, std::string_view signingKey) {
    std::string signedText;
    for (const auto& [key, value] : fields) {
        // Skipping the signature lets one function serve both signing and checking; a=1 and b=2
        // give "a=1b=2" before the key.
        if (key == kSignatureField) continue;
        signedText += key;
        signedText += '=';
        signedText += value;
    }
    return KeyedDigest(signedText, signingKey);
}

std::string KeyedDigest(std::string_view text, std::string_view signingKey) {
    std::string keyed(text);
    keyed += signingKey;
    return engine::Md5Hex(keyed);
}

bool HasValidSignature(const RequestFields& fields, std::string_view signingKey) {
    auto signature = fields.find(kSignatureField);
    return signature != fields.end() && engine::SecretsEqual(signature->second, SignFields(fields, signingKey));
}

// For player 7, payload x and y and time 100, the digest covers "7xy100" and the answer ends in
// "^x^y^digest^100". A payload field must hold no "^", as the checker splits there and leaves it
// out of the covered text.
std::string SignedAnswer(std::int64_t playerId, std::string_view status, std::string_view tag,
                         std::span<const std::string> payload, std::int64_t serverTime, std::string_view signingKey) {
    std::string time = std::to_string(serverTime);
    std::string covered = std::to_string(playerId) + engine::Join(payload, "") + time;
    std::string answer = std::string(status) + '^' + std::string(tag);
    for (const std::string& field : payload) answer += '^' + field;
    return answer + '^' + KeyedDigest(covered, signingKey) + '^' + time;
}

bool HasValidAnswerSignature(std::string_view answer, std::int64_t playerId, std::string_view signingKey) {
    constexpr std::size_t kFewestFields = 4;
    std::vector<std::string> fields = engine::Split(answer, '^');
    if (fields.size() < kFewestFields) return false;
    std::string covered = std::to_string(playerId);
    // The payload runs from the third field to the one before the digest; with just four fields
    // the loop adds nothing, and the digest covers the id and the time.
    for (std::size_t i = 2; i + 2 < fields.size(); ++i) covered += fields[i];
    covered += fields.back();
    return engine::SecretsEqual(fields[fields.size() - 2], KeyedDigest(covered, signingKey));
}

}  // namespace services::wire
