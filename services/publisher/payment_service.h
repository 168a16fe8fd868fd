#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/backend/http_listener.h"
#include "services/publisher/simulated_sdk.h"
#include "services/wire/signature.h"

struct evp_pkey_st;

/// The server side of the publisher's simulated payment, served by the services process beside the backend. The
/// SDK's payment screen asks it to pay an order, and it answers the payment notice's signature, made with an Ed25519
/// key of its own that only the services hold (made on the first start in their data folder). The backend takes a
/// notice only with that signature, which it checks with the key's public half; no client holds the key, so no client
/// can make a notice that the payment service did not sign.
namespace services {
struct BackendOptions;
}

namespace services::publisher {

/// The text that a notice's signature covers: its four fields, each with its length, so that no two notices share
/// one. The other fields of a notice are not covered.
std::string NoticeText(const wire::RequestFields& notice);

/// Whether the notice's "sig" is the signature of its text by the key whose public half is given (64 hexadecimal
/// digits). False for anything malformed.
bool HasPublisherSignature(const wire::RequestFields& notice, std::string_view publicKey);

class PaymentService {
public:
    /// On the key in the file, or a new one written there. Nothing, with the fault logged, when the file holds
    /// something else or cannot be written.
    static std::unique_ptr<PaymentService> Open(const std::filesystem::path& keyFile);
    PaymentService(const PaymentService&) = delete;
    ~PaymentService();

    /// 64 hexadecimal digits.
    std::string publicKey() const;
    /// 200 with the notice's signature, 128 hexadecimal digits; 400 when a field is missing, comes twice or is
    /// longer than any the backend issues, 405 for another method than GET.
    HttpOutgoing Serve(const HttpIncoming& request) const;

private:
    explicit PaymentService(evp_pkey_st* key) : key(key) {}
    std::string Sign(std::string_view text) const;

    evp_pkey_st* key;
};

/// Opens the payment service on the key in the backend's data folder and serves it on the backend's port; the
/// backend then takes only the notices that it signs. False, logged, when the key cannot be read or made.
bool ServePaymentsBeside(BackendOptions& options);

}  // namespace services::publisher
