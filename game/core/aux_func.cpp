/*
 * Wraps the engine's digest, Base64 and compression calls, and adds a signature check with a key
 * read from XML text, a base-26 code writer and a weighted choice of a team. The weighted choice
 * draws from the engine's shared generator, so its result does not follow from its arguments.
 * CodeRandom keeps its whole state in `code`: equal seeds and an equal order of calls give equal
 * values.
 */
#include "game/core/aux_func.h"

#include <array>

#include "engine/base/compress.h"
#include "engine/base/crypto.h"
#include "engine/base/random.h"
#include "engine/base/text.h"

namespace velk {
namespace AuxFunc {
namespace {

constexpr std::string_view kLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr int kTeams = 4;

// A plain text search for the first exact pair of tags, so an opening tag with attributes is not
// found. A missing tag gives nothing.
std::optional<engine::Bytes> XmlMember(std::string_view xml, std::string_view name) {
    std::string open = "<" + std::string(name) + ">", close = "</" + std::string(name) + ">";
    std::size_t start = xml.find(open);
    if (start == xml.npos) return std::nullopt;
    start += open.size();
    std::size_t end = xml.find(close, start);
    if (end == xml.npos) return std::nullopt;
    return engine::FromBase64(engine::Trim(xml.substr(start, end - start)));
}

}  // namespace

bool VerifyData(std::string_view message, std::string_view signature, std::string_view publicKey) {
    std::optional<engine::Bytes> modulus = XmlMember(publicKey, "Modulus");
    std::optional<engine::Bytes> exponent = XmlMember(publicKey, "Exponent");
    std::optional<engine::Bytes> signatureBytes = engine::FromBase64(signature);
    if (!modulus || !exponent || !signatureBytes || modulus->empty() || exponent->empty()) return false;
    return engine::VerifyRsa({*modulus, *exponent}, engine::Digest::Sha256, engine::AsBytes(message), *signatureBytes);
}

std::string GetMD5(std::string_view text) { return engine::Md5Hex(text); }

std::string GetMD5(engine::ByteView bytes) { return engine::ToHex(engine::Md5(bytes)); }

std::string GetMD5WithColons(engine::ByteView bytes) {
    std::string hex = engine::ToUpper(GetMD5(bytes));
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (i > 0) text += ':';
        text += hex.substr(i, 2);
    }
    return text;
}

std::string GetBase64(std::string_view text) { return engine::ToBase64(engine::AsBytes(text)); }

engine::Bytes Zip(std::string_view text) { return engine::Gzip(engine::AsBytes(text)); }

std::optional<std::string> Unzip(engine::ByteView bytes) {
    std::optional<engine::Bytes> text = engine::Inflate(bytes);
    if (!text) return std::nullopt;
    return std::string(engine::AsText(*text));
}

// Digits are taken from the lowest up and put in front. For 30 and 3 letters: 30 % 26 = 4 gives
// "T", then 1 gives "W", then 0 pads with "Q", so "QWT". The loop body runs before its test, so
// even 0 letters yield one.
std::string GetLatin1Code(std::int64_t number, int letters) {
    if (letters < 0 || number < 0) return {};
    std::string code;
    do {
        code.insert(code.begin(), kLetters[number % kLetters.size()]);
        number /= static_cast<std::int64_t>(kLetters.size());
    } while (!(number == 0 && static_cast<int>(code.size()) >= letters) && static_cast<int>(code.size()) < letters + 1);
    return code;
}

int RandomSelectWithChance(std::span<const int> entries) {
    std::array<std::int64_t, kTeams> cumulative{};
    std::int64_t total = 0;
    for (int i = 0; i < kTeams && i < static_cast<int>(entries.size()); ++i) total += entries[i];
    std::int64_t sum = 0;
    for (int i = 0; i < kTeams; ++i) {
        int entry = i < static_cast<int>(entries.size()) ? entries[i] : 0;
        // A side's weight is the total less its own entry. Entries {1, 4, 0, 0} total 5 and weigh
        // 4, 1, 0, 0, so the running sums are 4, 5, 5, 5: a pick up to 4 takes team 0, a higher
        // one team 1.
        sum += entry != 0 ? total - entry : 0;
        cumulative[i] = sum;
    }
    float pick = engine::Rng().Fraction() * static_cast<float>(cumulative.back());
    for (int i = 0; i < kTeams && i < static_cast<int>(entries.size()); ++i) {
        float low = i == 0 ? 0.f : static_cast<float>(cumulative[i - 1]);
        // The entry test skips sides of zero width. A lone side also weighs 0, but then the pick
        // is 0 and falls within its bounds, so it is still chosen.
        if (entries[i] > 0 && low <= pick && pick <= static_cast<float>(cumulative[i])) return i;
    }
    return 0;
}

}  // namespace AuxFunc

std::uint32_t CodeRandom::NextRandom() {
    // The mask keeps the state in 16 bits: 2000 gives 90021, which becomes 24485.
    code = (code * 45 + 21) & 0xFFFF;
    return code;
}

float CodeRandom::Range(float min, float max) {
    return (max - min) * (static_cast<float>(NextRandom()) / 65535.f) + min;
}

}  // namespace velk
