/*
 * Builds the login reply as length-prefixed segments and reads it back in two stages: the bytes
 * are split into texts, with each JSON text checked against its digest, and the texts are then
 * folded into one table. A segment's kind is written nowhere; its first character tells the
 * splitter whether a digest follows and the merger how to read the text. Segment order matters, as
 * the first holder of a name wins except for the public key. A fault in framing, digest or JSON
 * gives up the whole reply.
 */
#include "services/wire/reply_container.h"

#include <cstdint>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "services/wire/signature.h"

namespace services::wire {
namespace {

constexpr std::size_t kLengthSize = 4;
constexpr std::size_t kDigestSize = 32;
constexpr std::string_view kPublicKeyMember = "pub";
constexpr std::string_view kPriceMember = "price";
constexpr std::string_view kDroppedSetting = "eval";

bool IsJsonSegment(std::string_view text) { return !text.empty() && text.front() == '{'; }
bool IsPublicKeySegment(std::string_view text) { return !text.empty() && text.front() == '<'; }

// Needs at least four bytes. The bytes 2C 01 00 00 give 44 + 1 * 256 = 300; a set top bit makes
// the result negative, which the splitter refuses.
std::int32_t ReadLength(engine::ByteView bytes) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kLengthSize; ++i) length |= std::uint32_t{bytes[i]} << (8 * i);
    return static_cast<std::int32_t>(length);
}

bool MergeJson(engine::Table& merged, std::string_view text) {
    std::optional<engine::Value> object = engine::ParseJson(text);
    if (!object || !object->isTable()) return false;
    for (const auto& [name, value] : object->AsTable()) {
        if (!merged.Has(name)) merged.Set(name, value);
    }
    return true;
}

// Splits at the first space only, so "motd good day" gives "motd" the value "good day"; a text
// without a space, the empty one included, adds nothing.
void MergeSetting(engine::Table& merged, std::string_view text) {
    std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return;
    engine::Value name(text.substr(0, space));
    if (name.AsText() != kDroppedSetting && !merged.Has(name)) merged.Set(name, engine::Value(text.substr(space + 1)));
}

}  // namespace

void ReplyContainerWriter::AddJson(const engine::Value& object) {
    std::string text = engine::WriteJson(object);
    AddSegment(text);
    // The digest has no length of its own. The reader looks for it right after a text that begins
    // with "{", so nothing may come between the two.
    std::string digest = KeyedDigest(text, signingKey);
    bytes_.insert(bytes_.end(), digest.begin(), digest.end());
}

void ReplyContainerWriter::AddPublicKey(std::string_view xml) { AddSegment(xml); }

// The name must hold no space, because the reader ends it at the first one.
void ReplyContainerWriter::AddSetting(std::string_view name, std::string_view value) {
    AddSegment(std::string(name) + ' ' + std::string(value));
}

void ReplyContainerWriter::AddSegment(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    for (std::size_t i = 0; i < kLengthSize; ++i) bytes_.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

std::optional<std::vector<std::string>> SplitReplyContainer(engine::ByteView reply, std::string_view signingKey) {
    if (reply.size() < kLengthSize) {
        engine::LogError("login reply: {} bytes are too few", reply.size());
        return std::nullopt;
    }
    std::vector<std::string> segments;
    std::size_t offset = 0;
    while (offset + kLengthSize < reply.size()) {
        std::int32_t length = ReadLength(reply.subspan(offset, kLengthSize));
        std::size_t start = offset + kLengthSize;
        // The loop condition keeps `start` below the reply's size, so the subtraction cannot wrap.
        // The sign is tested first, because a negative length would turn into a huge one in the
        // cast.
        if (length < 0 || static_cast<std::size_t>(length) > reply.size() - start) {
            engine::LogError("login reply: a segment of length {} at byte {} does not fit in {} bytes", length, offset,
                             reply.size());
            return std::nullopt;
        }
        std::string text(engine::AsText(reply.subspan(start, length)));
        offset = start + length;
        if (IsJsonSegment(text)) {
            if (kDigestSize > reply.size() - offset) {
                engine::LogError("login reply: the digest of the segment at byte {} is cut off", start - kLengthSize);
                return std::nullopt;
            }
            std::string_view digest = engine::AsText(reply.subspan(offset, kDigestSize));
            if (digest != KeyedDigest(text, signingKey)) {
                engine::LogError("login reply: the segment at byte {} does not match its digest", start - kLengthSize);
                return std::nullopt;
            }
            offset += kDigestSize;
        }
        segments.push_back(std::move(text));
    }
    return segments;
}

std::optional<engine::Value> MergeReplySegments(const std::vector<std::string>& segments) {
    engine::Table merged;
    for (const std::string& text : segments) {
        if (IsJsonSegment(text)) {
            if (!MergeJson(merged, text)) {
                engine::LogError("login reply: a JSON segment is not an object");
                return std::nullopt;
            }
        } else if (IsPublicKeySegment(text)) {
            // Set without asking whether the name is there, so it replaces an earlier key or a
            // JSON member of that name; a later JSON member does not replace it.
            merged.Set(kPublicKeyMember, engine::Value(text));
        } else {
            MergeSetting(merged, text);
        }
    }
    if (!merged.Has(kPriceMember)) {
        engine::LogError("login reply: there is no price list");
        return std::nullopt;
    }
    return engine::Value(std::move(merged));
}

std::optional<engine::Value> ReadLoginReply(engine::ByteView reply, std::string_view signingKey) {
    std::optional<std::vector<std::string>> segments = SplitReplyContainer(reply, signingKey);
    // Digests are checked only while splitting, so nothing is merged unless the whole split
    // succeeded.
    return segments ? MergeReplySegments(*segments) : std::nullopt;
}

}  // namespace services::wire
