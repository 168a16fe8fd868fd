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
    return engine::ToLower(text);
}

std::string SignFields(const RequestFields& fields, std::string_view signingKey) {
    std::string signedText;
    for (const auto& [key, value] : fields) {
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

}  // namespace services::wire
