#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"
#include "engine/scene/callback.h"
#include "engine/scene/ref.h"
#include "game/core/sn_type.h"

namespace engine {
class Object;
class Texture;
}  // namespace engine

/// The game's one door to whatever hosts it: the player's platform identity, real-money prices and purchases, wall
/// posts, social missions, invitations and outside links. The live platform is a component of the entry scene that
/// holds the locator slot `Velk::SN` from its first frame; every caller reaches it only through this interface.
/// Operations that a platform does not support answer a fixed value or do nothing, and never report an error.
namespace velk {

struct FastInventar;
class FriendRecord;
namespace data {
class PackInfo;
using VoidCallback = engine::Callback<void()>;
}  // namespace data
using IntCallback = engine::Callback<void(int)>;
/// Whether the purchase was paid and the backend counted it.
using PurchaseResult = engine::Callback<void(bool counted)>;

enum class platformType : std::int32_t { editor = 0, steam = 1, mobile = 6, web = 7 };

enum class LocaleEnum : std::int32_t {
    BAD = -1,
    en_US = 0,
    ru_RU = 1,
    pt_PT = 2,
    fr_FR = 3,
    es_ES = 4,
    zh_TW = 5,
    zh_CN = 6
};

/// The value's name, as the login request sends it or the locale files are named.
std::string_view PlatformTypeName(platformType type);
std::string_view LocaleName(LocaleEnum locale);

/// One social mission of an adapter; a mission table is a list of them in id order.
struct SnMissionDesc {
    int id = 0;  // 1 to 4
    std::string name;
    std::optional<std::string> url;  // none when the mission needs no link
};

struct ViralEvent {
    int gold = 20;
    int state = 0;  // bits; above 0xFFFF the event is complete
};

/// The social quest's reward as the backend sent it.
struct SocialQuest {
    std::string money;
    std::string gold;
    std::vector<std::pair<int, int>> bonus;  // item number and count
};

class IPlatform {
public:
    virtual ~IPlatform() = default;

    // Identity and the player's details, some empty until the end of the login.

    virtual bool isMobile() const = 0;
    virtual platformType platform() const = 0;
    virtual std::string platformName() const = 0;
    virtual std::string playerUID() const = 0;
    virtual const engine::Texture* moneyIconTx() const = 0;
    /// The row of the gold exchange table.
    virtual std::string MoneyValueStr(int index) = 0;
    virtual std::string MoneyNameItem(const FastInventar& value) = 0;
    virtual std::shared_ptr<FriendRecord> playerInfo() const = 0;
    virtual bool hasMoneyIcon() const = 0;
    virtual std::string moneyName() const = 0;
    /// Applied to table prices.
    virtual float moneyValue() const = 0;
    virtual std::string refSite() const = 0;
    virtual int sex() const = 0;
    virtual int age() const = 0;
    /// The name of the language whose texts are loaded, such as "en_US".
    virtual std::string locale() const = 0;
    virtual std::string sessionKey() const = 0;
    virtual std::string secret() const = 0;

    // Social missions and the viral event. Out-of-range indices fail with an index error.

    virtual void gotoViralTask(int i, int task) = 0;
    virtual bool isViralTaskDone(int i, int task) = 0;
    /// Kind "vip" and index 2: the price of the VIP offer.
    virtual std::string MoneyNameFor(std::string_view v, int i) = 0;
    virtual void EventDone(int i, data::VoidCallback onTakeBonus) = 0;
    virtual ViralEvent& getViralEvent(int i) = 0;
    virtual bool isViralEventDone(int i, IntCallback cb) = 0;
    virtual bool isQuestDone() = 0;
    virtual void QuestDone() = 0;
    virtual bool isMissionDone(int i) = 0;
    virtual std::vector<SnMissionDesc> getMissions() = 0;
    /// The mission's number as text.
    virtual void OnMissionDone(std::string_view data) = 0;
    virtual const SocialQuest& socialQuest() const = 0;

    // Purchases. Answers go by message name to the receiver object; a receiver without the method is no error.

    /// Answers "BuyVIPDone".
    virtual void BuyVIP(int index, engine::Ref<engine::Object> gameObject, std::string v) = 0;
    /// The profile part "sq", parsed.
    virtual void missionsFromServer(const engine::Value& data) = 0;
    virtual void gotoMission(int par1) = 0;
    virtual void InviteFrends() = 0;
    /// The product's position; answers "PaymentAnswer".
    virtual void ShowPayment(int id, engine::Ref<engine::Object> go, std::string func) = 0;

    // Callbacks of a hosting web page.

    virtual void OnUserInfo(std::string_view data) = 0;
    virtual void OnOrderSuccess() = 0;
    virtual void OnOrderSuccess2(std::string_view payment_id) = 0;
    virtual void gotoUserByUID(std::string_view uid) = 0;
    /// The state holder asks with "GotFriends"; the message carries a list of friend records.
    virtual void FillFriendsRating(engine::Ref<engine::Object> go, std::string method) = 0;
    /// The key F11.
    virtual void TakeScreenshot() = 0;
    virtual void TakeScreenshot(engine::Ref<engine::Object> go, std::string method) = 0;
    virtual void APICallback(std::string_view data) = 0;

    // Wall posts.

    virtual void PostLevelUpOnWall(int levelNum) = 0;
    virtual void PostWeaponOnWall(int weaponNum) = 0;
    virtual void PostItemOnWall(int itemNum) = 0;
    virtual void PostMissionOnWall(int missionNum) = 0;
    virtual void PostBonusOnWall() = 0;
    virtual void PostMapSlot(int playerNumMaps) = 0;
    virtual void openRangTable() = 0;
    /// Whether a clan may name this group link.
    virtual bool checkGroupLink(std::string_view home) = 0;
    virtual void openURL(std::string_view url) = 0;
    /// Answers "PackAnswer".
    virtual void BuyPack(const data::PackInfo& info) = 0;
    /// A real-money purchase of the store product ("100.gold.coins", "7.pack") through the publisher's payment,
    /// with its result and no message: for screens that apply what was bought themselves.
    virtual void BuyProduct(std::string productId, PurchaseResult result) = 0;
    /// None while the store is not ready.
    virtual std::optional<std::string> MoneyNameForPack(const data::PackInfo& info) = 0;
    virtual bool canPostOnWall() const = 0;
    virtual void PostWeaponSkinOnWall(int skinId) = 0;
    virtual void PostSpecOnWall(int itemId) = 0;
    virtual void PostSkinOnWall(int p) = 0;
    virtual void PostClothesOnWall(int p) = 0;

    // The session.

    /// Once the prices are known.
    virtual void InitPayments() = 0;
    virtual void Logout() = 0;
    /// The channel login's notice that the player logged out.
    virtual void LogoutHelper() = 0;
    virtual void Restart() = 0;
    virtual snType sn() const = 0;
    virtual void SetSn(snType sn) = 0;
    virtual bool canInviteFriends() const = 0;
    /// The profile load waits up to 60 s for it before the main menu.
    virtual bool isPriceReady() const = 0;
    /// The login request's "newname", sent only when there is one.
    virtual std::optional<std::string> defaultNickname() const = 0;
    /// The login request's "guid", sent only when there is one.
    virtual std::optional<std::string> prewUID() const = 0;
    virtual std::string GetLocale(std::string_view p) = 0;
    virtual void ShowRateApp() = 0;
    virtual void ShowAppHomepage() = 0;
};

/// Ends the application as its window's close button would.
void QuitApplication();

}  // namespace velk
