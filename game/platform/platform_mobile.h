#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "game/platform/i_platform.h"
#include "game/platform/social_net_base.h"
#include "game/platform/store_catalogue.h"

/// The phone platform: the live `IPlatform` for the whole run, on an object of the entry scene kept across scene
/// changes. It chooses the player's language, runs the start-up (the first-run agreement, then the login that the
/// stored kind names), gives the player an identity through the publisher channel or as a guest, fires the
/// after-login event once per run and takes the re-login path on every later login.
namespace velk {

class PlatformMobile : public engine::Component, public IPlatform {
public:
    static void Describe(engine::Type<PlatformMobile>& type);

    // Life cycle.

    void Wake() override;
    void Start() override;
    void Destroy() override;

    // Start-up and logins.

    /// A login succeeded: the first time in a run fires `afterLogin`, every later time re-logins.
    void initDone();
    void ProcessRelogin();
    void OnAcceptClick() { gdprShown = true; }
    void InitAsGuest();
    void InitAsApple();
    /// The phone has no such login: the login menu opens again.
    void InitAsVK();
    /// The guest login under the present kind.
    void InitAsGoogle();
    void InitAsGameCenter();
    void InitAsPlatformSpecific();
    void OnAuth(bool success);
    void OnOpenLoginMenu();
    void CMD_relogin(std::vector<std::string>) { ProcessRelogin(); }

    // IPlatform: identity.

    bool isMobile() const override { return true; }
    platformType platform() const override { return platformType::mobile; }
    std::string platformName() const override { return std::string(PlatformTypeName(platform())); }
    std::string playerUID() const override { return _playerUID.value_or(""); }
    const engine::Texture* moneyIconTx() const override { return nullptr; }
    std::string MoneyValueStr(int index) override;
    std::string MoneyNameItem(const FastInventar& value) override;
    std::shared_ptr<FriendRecord> playerInfo() const override { return nullptr; }
    bool hasMoneyIcon() const override { return false; }
    std::string moneyName() const override { return {}; }
    float moneyValue() const override { return 1; }
    std::string refSite() const override { return {}; }
    int sex() const override { return 0; }
    int age() const override { return 0; }
    std::string locale() const override { return std::string(LocaleName(_locale)); }
    std::string sessionKey() const override { return {}; }
    std::string secret() const override { return _secret; }

    // IPlatform: social missions and the viral event.

    void gotoViralTask(int i, int task) override;
    bool isViralTaskDone(int i, int task) override;
    std::string MoneyNameFor(std::string_view v, int i) override;
    void EventDone(int i, data::VoidCallback onTakeBonus) override;
    ViralEvent& getViralEvent(int i) override;
    bool isViralEventDone(int i, IntCallback cb) override;
    /// A platform whose adapter lists no missions has no quest to finish.
    /// True without an adapter; an adapter without missions, as the phone's are, leaves no quest, which is then
    /// held collected.
    bool isQuestDone() override;
    void QuestDone() override;
    bool isMissionDone(int i) override;
    std::vector<SnMissionDesc> getMissions() override {
        return _po ? _po->getMissions() : std::vector<SnMissionDesc>{};
    }
    void OnMissionDone(std::string_view data) override;
    const SocialQuest& socialQuest() const override { return _socialQuest; }

    // IPlatform: purchases and page callbacks.

    void BuyVIP(int index, engine::Ref<engine::Object> gameObject, std::string v) override;
    void missionsFromServer(const engine::Value& data) override;
    void gotoMission(int) override {}
    void InviteFrends() override {}
    void ShowPayment(int id, engine::Ref<engine::Object> go, std::string func) override;
    void OnUserInfo(std::string_view) override {}
    void OnOrderSuccess() override;
    void OnOrderSuccess2(std::string_view) override { OnOrderSuccess(); }
    void gotoUserByUID(std::string_view) override {}
    void FillFriendsRating(engine::Ref<engine::Object> go, std::string method) override;
    void TakeScreenshot() override {}
    void TakeScreenshot(engine::Ref<engine::Object>, std::string) override {}
    void APICallback(std::string_view) override {}

    // IPlatform: wall posts, which the phone does not make.

    void PostLevelUpOnWall(int) override {}
    void PostWeaponOnWall(int) override {}
    void PostItemOnWall(int) override {}
    void PostMissionOnWall(int) override {}
    void PostBonusOnWall() override {}
    void PostMapSlot(int) override {}
    void openRangTable() override {}
    bool checkGroupLink(std::string_view) override { return true; }
    void openURL(std::string_view url) override;
    void BuyPack(const data::PackInfo& info) override;
    void BuyProduct(std::string productId, PurchaseResult result) override;
    std::optional<std::string> MoneyNameForPack(const data::PackInfo& info) override;
    bool canPostOnWall() const override { return false; }
    void PostWeaponSkinOnWall(int) override {}
    void PostSpecOnWall(int) override {}
    void PostSkinOnWall(int) override {}
    void PostClothesOnWall(int) override {}

    // IPlatform: the session.

    void InitPayments() override;
    void Logout() override;
    void LogoutHelper() override;
    void Restart() override;
    snType sn() const override { return _sn; }
    void SetSn(snType sn) override { _sn = sn; }
    bool canInviteFriends() const override { return false; }
    bool isPriceReady() const override { return _isPriceReady; }
    std::optional<std::string> defaultNickname() const override;
    std::optional<std::string> prewUID() const override;
    std::string GetLocale(std::string_view p) override;
    void ShowRateApp() override;
    void ShowAppHomepage() override;

    // The store's answers.

    /// Where a purchase's result goes: the message to the receiver (to the item catalogue when the receiver has
    /// gone), and the result callback.
    struct PurchaseReceiver {
        engine::Ref<engine::Object> go;
        std::string message;  // empty: no message
        PurchaseResult result;
    };
    /// The backend's answer to a paid purchase's receipt: "0" did not count it, and nothing is claimed.
    void ReceiptAnswered(const std::string& answer, const StoreProduct& product, const PurchaseReceiver& receiver);

    /// Fired once, after the first successful login of the run.
    engine::Signal<> afterLogin;
    bool gdprShown = false;
    std::string phpServer;  // the backend's address, ending in "/"
    std::string playStoreUrl;

private:
    static constexpr int kMissions = 32;

    engine::Routine StartUp();
    engine::Routine Quit();
    /// The game's texts in the player's language.
    void SetLanguage();
    /// Shows the dialog "GDPRMenu", whose success lets the start-up go on.
    void ShowGDRP();
    /// Anything but a vk or Apple kind signs in as a guest.
    void Init();
    const StoreProduct* FindProduct(std::string_view id) const;

    void StartPurchase(std::string productId, PurchaseReceiver receiver);
    /// The paid purchase is reported to the backend with its receipt (request 903).
    void ProcessPurchase(const StoreProduct& product, const std::string& transactionId, PurchaseReceiver receiver);
    void PurchaseFailed(std::string_view productId, std::string_view reason, const PurchaseReceiver& receiver);
    static void Deliver(const StoreProduct& product, const PurchaseReceiver& receiver);
    /// The purchase report of a counted purchase, with its content id and purchase type.
    void ReportPayment(const StoreProduct& product) const;
    /// Gives the backend client its address and configures it; without one registered it does nothing.
    void initPlatform();
    /// Once per installation: the graphics quality that the machine's model calls for.
    void DetectQuality();
    void ChooseLogin(std::string kind);
    void LoginAsNative();
    static LocaleEnum DefaultLocale();

    snType _sn = snType::none;
    std::optional<std::string> _playerUID;
    std::string _secret;
    LocaleEnum _locale = LocaleEnum::ru_RU;
    bool initialized = false;
    std::unique_ptr<SocialNetBase> _po;  // the login adapter
    bool _isPriceReady = false;
    std::vector<StoreProduct> products;  // what the store sells, once its prices are ready
    // The purchase report's content id and purchase type of each product, filled with the catalogue; a product
    // without an entry reports its own id and "pack".
    std::map<std::string, std::string, std::less<>> inapIdTypeById, InappTypeById;
    std::array<bool, kMissions> _missions{};
    bool _q = false;
    SocialQuest _socialQuest;
    ViralEvent _viralEvent;
};

}  // namespace velk
