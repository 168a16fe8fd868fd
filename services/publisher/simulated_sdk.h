#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The publisher's platform SDK as it runs on this machine: sign-in, logout and payment, called by API name with a
/// JSON parameter object and answering later with one JSON object each, which echoes the call's "_id_". Its account
/// is the device's own: made on the first sign-in, kept in the device's protected store, and signed in without asking
/// at every start. After a logout the next sign-in offers the account to choose, or to cancel. Payments are simulated:
/// the SDK's own payment screen says that nothing is charged and offers to pay or to cancel; a payment made tells the
/// game's backend, through the notice that the game wires in, that the order is paid, and only once the backend has
/// taken the notice does the answer report success. Its rewarded video is a placeholder clip of its own, always loaded,
/// which the game's interface plays for it: watched to the end it answers success, closed early a failure.
namespace services::publisher {

/// The device's protected store, owner-only and never logged. The SDK keeps its account's credential there.
class AccountStore {
public:
    virtual ~AccountStore() = default;
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual void Set(std::string_view key, std::string_view value) = 0;
};

/// Login states, as the login-state callback receives them.
enum LoginState : int {
    kLoginSucceeded = 1,
    kLoginFailed = -1,
    kLoginCancelled = -2,
    kLogoutSucceeded = 5,
    kLogoutFailed = 6,
};
inline constexpr int kSucceeded = 1;
inline constexpr int kNoUpdate = 1;
inline constexpr int kFailed = -1;

/// What the payment service tells the game's backend of a payment made: the order, the account that paid it and
/// that account's credential, and the price paid.
struct PaymentNotice {
    std::string order;
    std::string uid;
    std::string ext;
    std::string price;
};

/// Where the publisher's payment service is served, beside the game's backend. Asked with a notice's fields by GET,
/// it answers the notice's signature, which the notice carries to the backend as "sig".
inline constexpr std::string_view kPaymentServicePath = "publisher/pay";

/// The payment on offer, as the SDK's payment screen shows it.
struct OfferedPayment {
    std::string product;  // the product's name
    std::string price;    // whole units of the store's money
    std::string coinName;
};

class SimulatedSdk {
public:
    /// Takes an answer's JSON text; the caller delivers it to the game later, on its main thread, one at a time.
    using Post = std::function<void(std::string answer)>;
    /// Has the publisher's payment service sign the notice, sends it to the backend and calls back, later, with
    /// whether the backend took it.
    using Notify = std::function<void(const PaymentNotice& notice, std::function<void(bool taken)> done)>;

    SimulatedSdk(AccountStore& store, Post post) : store(store), post(std::move(post)) {}

    /// The immediate text result: always empty, as every answer of these APIs comes later.
    std::string Invoke(std::string_view api, std::string_view parameters);
    bool IsSupport(std::string_view api) const;
    /// Where answers go; until it is called there is nowhere to send them, and they are dropped.
    bool SetCallbackDefault(std::string_view method, std::string_view object);

    // The account choice, the SDK's own screen, offered by the first sign-in after a logout.

    bool choosingAccount() const { return choosing; }
    /// The names of the accounts on offer.
    std::vector<std::string> offeredAccounts() const;
    /// An index outside the offer is ignored.
    void ChooseAccount(int index);
    void CancelChoice();

    // The payment screen, the SDK's own, which a payment opens until it is paid or cancelled.

    /// Without it a payment can only fail.
    void SetNotify(Notify notify) { this->notify = std::move(notify); }
    std::optional<OfferedPayment> offeredPayment() const;
    /// Pays the offered payment: the notice goes out, and the answer follows the backend's.
    void ConfirmPayment();
    void CancelPayment();

    // The placeholder clip of a rewarded video, shown by the game's interface while it plays.

    bool playingVideo() const { return video.has_value(); }
    /// The clip ran to its end.
    void FinishVideo();
    /// The player closed the clip before its end: no reward.
    void CloseVideo();

    static constexpr float kVideoSeconds = 5;  // the clip's length

private:
    struct Call {
        std::string api;
        std::string id;  // empty without a callback
    };
    struct Account {
        std::string uid;
        std::string name;
        std::string ext;
    };

    void Login();
    void Logout();
    void Pay(const Call& call, std::string_view parameters);
    void Paid(bool taken);

    void HasLoadedVideo(const Call& call);
    void ShowVideo(const Call& call);
    void EndVideo(int code, std::string_view message);
    void SignIn();
    void AnswerLoginState(int code, std::string_view message, bool withAccount);
    void Answer(const Call& call, int code, std::string_view message, std::string_view dataJson = {},
                bool keep = false);
    Account TheAccount();

    AccountStore& store;
    Post post;
    bool answering = false;
    Call loginState;  // the newest registration of the login-state callback
    bool signedIn = false;
    bool loggedOut = false;  // in this run: the next sign-in asks
    bool choosing = false;
    std::optional<Account> account;  // read from the store on first use
    Notify notify;
    struct Payment {
        Call call;
        OfferedPayment offer;
        std::string order;
        bool confirmed = false;  // the notice is under way
    };
    std::optional<Payment> payment;                         // the one on offer or under way
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // a notice's answer after the SDK has gone is dropped

    std::optional<Call> video;  // the show call of the clip that plays
};

}  // namespace services::publisher
