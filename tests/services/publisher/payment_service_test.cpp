#include "services/publisher/payment_service.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "services/backend/keys.h"

namespace services::publisher {
namespace {

const wire::RequestFields kNotice{
    {"order", "0123456789abcdef01234567"}, {"uid", "89abcdef01234567"}, {"ext", std::string(32, 'e')}, {"price", "18"}};

HttpIncoming Asking(const wire::RequestFields& fields) {
    HttpIncoming request{.method = "GET", .path = "/publisher/pay", .address = "127.0.0.1"};
    for (const auto& [name, value] : fields) request.params.emplace_back(name, value);
    return request;
}

wire::RequestFields Signed(const PaymentService& service, wire::RequestFields notice) {
    HttpOutgoing answer = service.Serve(Asking(notice));
    EXPECT_EQ(answer.status, 200) << answer.body;
    notice["sig"] = answer.body;
    return notice;
}

TEST(PaymentServiceTest, TheKeyIsMadeOnceAndItsSignatureCoversEveryFieldOfTheNotice) {
    engine::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "publisher_key.pem";
    std::unique_ptr<PaymentService> service = PaymentService::Open(file);
    ASSERT_TRUE(service);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::group_all,
              std::filesystem::perms::none);
    std::string publicKey = service->publicKey();
    EXPECT_EQ(publicKey.size(), 64u);
    service = PaymentService::Open(file);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->publicKey(), publicKey);
    std::unique_ptr<PaymentService> another = PaymentService::Open(folder.path() / "another.pem");
    ASSERT_TRUE(another);

    wire::RequestFields notice = Signed(*service, kNotice);
    EXPECT_EQ(notice["sig"].size(), 128u);
    EXPECT_TRUE(HasPublisherSignature(notice, publicKey));
    EXPECT_FALSE(HasPublisherSignature(notice, another->publicKey()));
    EXPECT_FALSE(HasPublisherSignature(Signed(*another, kNotice), publicKey));
    for (const auto& [name, value] : kNotice) {
        wire::RequestFields changed = notice;
        changed[name] += "0";
        EXPECT_FALSE(HasPublisherSignature(changed, publicKey)) << name;
        changed.erase(name);
        EXPECT_FALSE(HasPublisherSignature(changed, publicKey)) << name;
    }
    for (std::string signature : {std::string(), std::string("00"), std::string("zz"), notice["sig"].substr(2)}) {
        wire::RequestFields wrong = notice;
        wrong["sig"] = signature;
        EXPECT_FALSE(HasPublisherSignature(wrong, publicKey)) << signature;
    }
    EXPECT_FALSE(HasPublisherSignature(notice, ""));
    EXPECT_FALSE(HasPublisherSignature(notice, "not hexadecimal"));
}

TEST(PaymentServiceTest, AFileWithAnotherKeyOrNoneIsRefused) {
    engine::TemporaryFolder folder;
    std::filesystem::path rsa = folder.path() / "rsa_key.pem", text = folder.path() / "text.pem";
    ASSERT_TRUE(ServerKey::LoadOrCreate(rsa));
    ASSERT_TRUE(engine::WriteFile(text, "not a key"));
    EXPECT_FALSE(PaymentService::Open(rsa));
    EXPECT_FALSE(PaymentService::Open(text));
}

TEST(PaymentServiceTest, APaymentWithAFieldMissingTwiceOrTooLongIsNotSigned) {
    engine::TemporaryFolder folder;
    std::unique_ptr<PaymentService> service = PaymentService::Open(folder.path() / "publisher_key.pem");
    ASSERT_TRUE(service);
    for (const auto& [name, value] : kNotice) {
        wire::RequestFields missing = kNotice;
        missing.erase(name);
        EXPECT_EQ(service->Serve(Asking(missing)).status, 400) << name;
        wire::RequestFields empty = kNotice, tooLong = kNotice;
        empty[name].clear();
        tooLong[name] = std::string(65, '1');
        EXPECT_EQ(service->Serve(Asking(empty)).status, 400) << name;
        EXPECT_EQ(service->Serve(Asking(tooLong)).status, 400) << name;
    }
    HttpIncoming twice = Asking(kNotice);
    twice.params.emplace_back("price", "1");
    EXPECT_EQ(service->Serve(twice).status, 400);
    HttpIncoming posted = Asking(kNotice);
    posted.method = "POST";
    EXPECT_EQ(service->Serve(posted).status, 405);
}

}  // namespace
}  // namespace services::publisher
