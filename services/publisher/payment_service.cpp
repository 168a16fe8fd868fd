/*
 * Signs payment notices with an Ed25519 key and checks such signatures. Signer and checker both
 * build the signed bytes with NoticeText, so a change there touches both sides at once. A request
 * passes the method, duplicate and length checks in Serve before Sign sees it, and the answer's
 * body is the bare signature in hexadecimal. ServePaymentsBeside opens the key, hands its public
 * half to the backend options and registers the route.
 */
#include "services/publisher/payment_service.h"

#include <openssl/evp.h>

#include <array>

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "services/backend/backend.h"
#include "services/backend/keys.h"

namespace services::publisher {
namespace {

constexpr std::string_view kKeyFile = "publisher_key.pem";
constexpr std::size_t kPublicKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;
constexpr std::size_t kLongestField = 64;  // bytes; an order reference has 24, a credential 32
constexpr std::string_view kNoticeHeading = "velk payment notice\n";
// The order here is the order in the signed text, so moving a name invalidates signatures made
// before. Serve also takes its required fields from this list.
constexpr std::array<std::string_view, 4> kNoticeFields = {"order", "uid", "ext", "price"};

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using KeyHandle = std::unique_ptr<EVP_PKEY, KeyFree>;

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using ContextHandle = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// A missing field and an empty one look the same to callers. The view points into the map and must
// not outlive it.
std::string_view ValueOf(const wire::RequestFields& fields, std::string_view key) {
    auto found = fields.find(key);
    return found == fields.end() ? std::string_view() : std::string_view(found->second);
}

HttpOutgoing Refused(int status, std::string_view why) {
    engine::LogWarning("publisher: payment refused: {}", why);
    return {status, std::string(why), "text/plain"};
}

}  // namespace

// The length before each value keeps a space or line break inside a value from passing for a field
// boundary. An order "ab" gives the line "order 2 ab". A missing field is written with length 0.
std::string NoticeText(const wire::RequestFields& notice) {
    std::string text(kNoticeHeading);
    for (std::string_view name : kNoticeFields) {
        std::string_view value = ValueOf(notice, name);
        text += name;
        text += ' ';
        text += std::to_string(value.size());
        text += ' ';
        text += value;
        text += '\n';
    }
    return text;
}

bool HasPublisherSignature(const wire::RequestFields& notice, std::string_view publicKey) {
    std::optional<engine::Bytes> half = engine::FromHex(publicKey);
    std::optional<engine::Bytes> signature = engine::FromHex(ValueOf(notice, wire::kSignatureField));
    // Sizes are checked before OpenSSL reads the buffers, and text that is not hexadecimal ends
    // here too.
    if (!half || half->size() != kPublicKeyBytes || !signature || signature->size() != kSignatureBytes) return false;
    KeyHandle key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, half->data(), half->size()));
    ContextHandle context(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing, and OpenSSL takes the message in
    // one call instead of in pieces.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    std::string text = NoticeText(notice);
    engine::ByteView data = engine::AsBytes(text);
    // Only 1 means a valid signature; 0 and negative results are both failures.
    return EVP_DigestVerify(context.get(), signature->data(), signature->size(), data.data(), data.size()) == 1;
}

std::unique_ptr<PaymentService> PaymentService::Open(const std::filesystem::path& keyFile) {
    EVP_PKEY* key = LoadOrCreatePrivateKey(keyFile, EVP_PKEY_ED25519, "Ed25519",
                                           [] { return EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"); });
    // The service takes over the raw key and frees it in its destructor, which is why it cannot be
    // copied.
    return key ? std::unique_ptr<PaymentService>(new PaymentService(key)) : nullptr;
}

PaymentService::~PaymentService() { EVP_PKEY_free(key); }

std::string PaymentService::publicKey() const {
    engine::Bytes half(kPublicKeyBytes);
    std::size_t length = half.size();
    // An empty text stands for failure; otherwise the 32 bytes become 64 digits.
    if (EVP_PKEY_get_raw_public_key(key, half.data(), &length) != 1) return "";
    half.resize(length);
    return engine::ToHex(half);
}

std::string PaymentService::Sign(std::string_view text) const {
    ContextHandle context(EVP_MD_CTX_new());
    engine::Bytes signature(kSignatureBytes);
    std::size_t length = signature.size();
    engine::ByteView data = engine::AsBytes(text);
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &length, data.data(), data.size()) != 1) {
        engine::LogError("publisher: could not sign a payment notice");
        return "";
    }
    // OpenSSL writes the true length back, so the buffer is cut to it before the digits are made.
    signature.resize(length);
    return engine::ToHex(signature);
}

HttpOutgoing PaymentService::Serve(const HttpIncoming& request) const {
    if (request.method != "GET") return Refused(405, "a payment is asked for by GET");
    wire::RequestFields notice;
    for (const auto& [name, value] : request.params) {
        // Taking either of two values would leave it open which one was signed, so a repeated name
        // is refused, even one that the signature does not cover.
        if (!notice.emplace(name, value).second) return Refused(400, "a field comes twice");
    }
    for (std::string_view name : kNoticeFields) {
        std::string_view value = ValueOf(notice, name);
        if (value.empty() || value.size() > kLongestField) return Refused(400, "a field is missing or too long");
    }
    std::string signature = Sign(NoticeText(notice));
    // Sign has already logged the reason, and an empty text must not go out as a signature with
    // status 200.
    if (signature.empty()) return {500, "", "text/plain"};
    engine::Log("publisher: simulated payment of {} for order {}", ValueOf(notice, "price"), ValueOf(notice, "order"));
    return {200, signature, "text/plain"};
}

bool ServePaymentsBeside(BackendOptions& options) {
    std::shared_ptr<const PaymentService> service = PaymentService::Open(options.dataFolder / kKeyFile);
    if (!service) return false;
    options.publisherKey = service->publicKey();
    // The handler shares ownership of the service, which keeps the key alive as long as the route
    // exists.
    options.beside["/" + std::string(kPaymentServicePath)] = [service](const HttpIncoming& request) {
        return service->Serve(request);
    };
    return true;
}

}  // namespace services::publisher
