/*
 * Runs the phone's session from the agreement to the delivered purchase. StartUp waits for
 * consent, settles the server address and starts a login; a login that succeeds keeps its adapter
 * in _po, sets _playerUID and _secret, and ends in initDone. InitPayments fills the product list,
 * and until then purchases fail. A purchase then passes through StartPurchase, Cn1Store,
 * ProcessPurchase, ReceiptAnswered and Deliver, with its PurchaseReceiver carried along by value
 * to take the answer.
 */
#include "game/platform/platform_mobile.h"

#include <stdexcept>

#include "engine/assets/content.h"
#include "engine/base/bytes.h"
#include "engine/base/crypto.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/credentials.h"
#include "engine/host/device.h"
#include "engine/host/links.h"
#include "engine/host/preferences.h"
#include "engine/render/quality.h"
#include "engine/scene/scene.h"
#include "game/backend/game_params_script.h"
#include "game/backend/load_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/offer_box.h"
#include "game/economy/pack_box.h"
#include "game/platform/cn1_store.h"
#include "game/platform/gdrp_cn.h"
#include "game/platform/mobile_base.h"
#include "game/platform/quality_detection.h"
#include "game/platform/velk_analytics.h"
#include "game/platform/x_channel_login.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

// Holds "mob" after a guest login and "gpg" after a channel login. It is deleted by a refused
// sign-in and by a logout.
constexpr std::string_view kLoginKindKey = "socialmenu.sn2";
constexpr std::string_view kGuestIdKey = "mob.uid";
// Names the secret in both places: the plain preferences, from which it is moved, and the
// protected store.
constexpr std::string_view kGuestSecretKey = "mob.secret";
constexpr std::string_view kLocaleKey = "localeIndex";
constexpr std::string_view kTutorialKey = "tutorial";
constexpr std::string_view kReloginScene = "ReloginChina";
constexpr std::string_view kLoginMenu = "LogIn";
constexpr std::string_view kDamagedCredentialsText = "ui_signin_damaged";
constexpr std::string_view kAgreementDialog = "GDPRMenu";
constexpr std::string_view kQualityChosenKey = "s_fps";
constexpr std::string_view kQualityList = "config/fps.txt";
constexpr std::string_view kNoPrice = "?";
constexpr std::string_view kNoVipPrice = "0 USD";
constexpr float kAgreementPoll = 1;  // seconds
// With a count of 1, index 0 is the only one that CheckIndex lets through.
constexpr int kViralEvents = 1;
constexpr int kViralEventOpen = 0xFFFF;  // a state above it is a complete event
constexpr int kGoldItem = 39;            // the item that a pack of gold may hold instead of gold itself

/// A text as it stands, a number in decimal; nothing else.
std::string TextOf(const engine::Value& value) {
    // Whole numbers are tested before numbers in general, so a large 64-bit value keeps all its
    // digits instead of passing through a double.
    if (value.isText()) return value.AsText();
    if (value.isInteger()) return std::to_string(value.AsInt64());
    if (value.isNumber()) return fmt::format("{}", value.AsDouble());
    return {};
}

void CheckIndex(int index, int count, std::string_view what) {
    if (index < 0 || index >= count) throw std::out_of_range(fmt::format("{} {} is out of range", what, index));
}

}  // namespace

void PlatformMobile::Describe(engine::Type<PlatformMobile>& type) {
    type.Field("afterLogin", &PlatformMobile::afterLogin)
        .Field("phpServer", &PlatformMobile::phpServer)
        .Field("playStoreUrl", &PlatformMobile::playStoreUrl)
        .Message("OnAcceptClick", &PlatformMobile::OnAcceptClick)
        .Message("InitAsGuest", &PlatformMobile::InitAsGuest)
        .Message("InitAsApple", &PlatformMobile::InitAsApple)
        .Message("InitAsVK", &PlatformMobile::InitAsVK)
        .Message("InitAsPlatformSpecific", &PlatformMobile::InitAsPlatformSpecific)
        .Message("CMD_relogin", &PlatformMobile::CMD_relogin);
}

// Life cycle.

void PlatformMobile::Wake() {
    Velk::SN.Take(this);
    // The login state, the product list and the routines of unfinished purchases live here, so the
    // object has to outlast the scene it started in.
    object()->KeepAcrossScenes();
    // A stored choice goes before the device's language. The stored number is the LocaleEnum value
    // itself, 5 for zh_TW, so renumbering the enum would change what players have chosen.
    _locale = engine::Preferences::Has(kLocaleKey) ? static_cast<LocaleEnum>(engine::Preferences::GetInt(kLocaleKey))
                                                   : DefaultLocale();
}

void PlatformMobile::Start() { StartRoutine(StartUp()); }

void PlatformMobile::Destroy() { Velk::SN.Release(this); }

LocaleEnum PlatformMobile::DefaultLocale() {
    // A desktop's first run speaks English unless the system reads Traditional Chinese.
    return engine::Device::language() == "zh_TW" ? LocaleEnum::zh_TW : LocaleEnum::en_US;
}

// The order matters: the listeners and the language come before the agreement, and the server
// address is settled before a login makes use of it.
engine::Routine PlatformMobile::StartUp() {
    // Listeners set by content take precedence. Only without them does each loader found in the
    // scene get the message "LoadDataFromNetwork" after the login.
    if (afterLogin.empty()) {
        // The start-up loader is found by its class's name, so that the platform needs nothing of it.
        if (const engine::TypeInfo* loader = engine::TypeInfo::Find("LoadParamsScript")) {
            for (const engine::Ref<engine::Component>& found : engine::FindAll(*loader)) {
                afterLogin.Add(SocialNetBase::messageToDelegate(found->object(), "LoadDataFromNetwork"));
            }
        }
    }
    SetLanguage();
    // When there is no dialog, ShowGDRP sets the flag itself and the loop below is not entered.
    // Otherwise the flag is looked at once a second, so start-up may go on up to a second after
    // consent.
    if (!gdprShown) ShowGDRP();
    while (!gdprShown) co_await engine::Seconds(kAgreementPoll);
    engine::Log("mobile analytics started");
    co_await engine::NextFrame();
    _playerUID = "";
    initPlatform();
    std::string kind = engine::Preferences::GetText(kLoginKindKey, "nop");
    // No stored kind and a last login as guest both lead to the channel login, so a guest is asked
    // to sign in there again at the next start.
    if (kind == "nop" || kind == "mob") kind = "gpg";
    co_await engine::NextFrame();
    ChooseLogin(kind);
}

void PlatformMobile::SetLanguage() {
    if (!Velk::GPS) return;
    // English first, so that what the player's language leaves out reads in English.
    if (_locale != LocaleEnum::en_US) Velk::GPS->SetLocale(LocaleEnum::en_US);
    Velk::GPS->SetLocale(_locale);
}

void PlatformMobile::ShowGDRP() {
    engine::Ref<engine::Object> dialog = Lox2UI::FindObjectNamed(kAgreementDialog);
    engine::Ref<GDRP_CN> agreement = dialog ? dialog->GetInChildren<GDRP_CN>(engine::Search::All) : nullptr;
    if (!agreement) {
        // The first scene asked already; waiting here for a dialog that is not there would never end.
        engine::LogError("There is no agreement in {}", kAgreementDialog);
        gdprShown = true;
        return;
    }
    // The reference is tested again inside the listener because the dialog may be gone by the time
    // the wait ends.
    agreement->afterSuccess.Add(this, [this, agreement] {
        if (agreement) agreement->object()->SetActive(false);
        OnAcceptClick();
    });
    // The loading screen is taken down first, because start-up stays here until the player has
    // answered.
    if (Velk::OH) Velk::OH->EndLoading();
    dialog->SetActive(true);
}

void PlatformMobile::initPlatform() {
    // Without the server object the quality detection is skipped as well.
    if (!Velk::SS) return;
    // One address serves both: whichever of the two was given it.
    if (phpServer.empty()) {
        phpServer = Velk::SS->phpServer;
    } else {
        // When both addresses are set, the platform's own one wins and overwrites the server's.
        Velk::SS->phpServer = phpServer;
    }
    // A failure in here is only logged, so that Configure below is still reached; it comes last
    // because it needs the settled address.
    try {
        DetectQuality();
    } catch (const std::exception& error) {
        engine::LogError("DetectQuality FAILED: {}", error.what());
    }
    Velk::SS->Configure();
}

void PlatformMobile::DetectQuality() {
    // A stored -1 counts as no choice, just like a missing key, so the detection runs in both
    // cases.
    if (engine::Preferences::Has(kQualityChosenKey) && engine::Preferences::GetInt(kQualityChosenKey) != -1) return;
    int current = engine::Quality::level();
    // This host reports no graphics tier, so a model that the list does not name keeps the level it has.
    std::string list = engine::ReadContentFile(kQualityList).value_or("");
    int level = DetectedQualityLevel(list, engine::Device::modelName(), current);
    if (level != current) engine::Quality::SetLevel(level);
    engine::Preferences::SetInt(kQualityChosenKey, current);
}

void PlatformMobile::ChooseLogin(std::string kind) {
    // Signing in on without the lost secrets would make a new account unasked: the player is told and chooses.
    if (std::optional<std::filesystem::path> copy = engine::Credentials::TakeDamagedCopy()) {
        engine::LogWarning("The sign-in data could not be read; the login menu asks how to sign in");
        OnOpenLoginMenu();
        Lox2UI::MessageBox(Localize::T(kDamagedCredentialsText), {});
        return;
    }
    if (kind == "gpg" || kind == "ios") {
        InitAsPlatformSpecific();
    } else if (kind == "apl") {
        InitAsApple();
    } else {
        // "vk" starts nothing on the phone either; the player chooses in the login menu.
        OnOpenLoginMenu();
    }
}

// Logins.

void PlatformMobile::initDone() {
    // Only the first login raises afterLogin. One that finishes while the flag is set, say after a
    // change of account in the menu, loads the relogin scene instead.
    if (initialized) {
        ProcessRelogin();
        return;
    }
    // Set before the listeners run, so that a login finished from inside one of them takes the
    // relogin path.
    initialized = true;
    engine::Log("UID:{}", playerUID());
    afterLogin();
}

void PlatformMobile::ProcessRelogin() {
    engine::Log("ProcessRelogin");
    // The key carries no player id, so a mark left by one account would also hold for the next one
    // on this device.
    engine::Preferences::Delete(kTutorialKey);
    engine::LoadScene(kReloginScene);
}

void PlatformMobile::InitAsVK() { OnOpenLoginMenu(); }

void PlatformMobile::InitAsGoogle() { Init(); }

void PlatformMobile::InitAsGameCenter() {
    _sn = snType::ios;
    Init();
}

// Whatever kind is set, except vk and apple, ends as a guest login here: LoginAsNative puts mobile
// in _sn, even over the ios set by InitAsGameCenter.
void PlatformMobile::Init() {
    if (_sn == snType::vk || _sn == snType::apple) return OnOpenLoginMenu();
    LoginAsNative();
    initDone();
}

void PlatformMobile::InitAsGuest() {
    _sn = snType::mobile;
    LoginAsNative();
    initDone();
}

void PlatformMobile::LoginAsNative() {
    // A secret that an earlier installation kept in plain preferences moves into the protected store.
    if (engine::Preferences::Has(kGuestSecretKey)) {
        // Copied before the plain entry is deleted, so the secret is held in at least one of the
        // two stores while it moves.
        engine::Credentials::Set(kGuestSecretKey, engine::Preferences::GetText(kGuestSecretKey));
        engine::Preferences::Delete(kGuestSecretKey);
    }
    _playerUID = engine::Preferences::GetText(kGuestIdKey);
    _secret = engine::Credentials::Get(kGuestSecretKey).value_or("");
    _sn = snType::mobile;
    _po = std::make_unique<MobileBase>(this, this);
    // If either half is missing, both are made anew, so that the id and the secret always belong
    // together.
    if (_playerUID->empty() || _secret.empty()) {
        std::string device = engine::Device::modelName() + engine::Device::uniqueId();
        // The id is "mob@" and 32 hex digits, 36 characters in all. It depends on the device's
        // model and unique id alone, so the same device gets the same guest id again after its
        // preferences were emptied.
        _playerUID = "mob@" + engine::Md5Hex(device);
        _secret = engine::ToBase64(engine::AsBytes(device));
        engine::Preferences::SetText(kGuestIdKey, *_playerUID);
        engine::Credentials::Set(kGuestSecretKey, _secret);
    }
    engine::Preferences::SetText(kLoginKindKey, "mob");
}

// The adapter is put in place without being started, so that Logout can still forget the Apple id.
// With _sn at apple, a later Init also leads back to the menu.
void PlatformMobile::InitAsApple() {
    _sn = snType::apple;
    _po = std::make_unique<MobileApple>(this, this);
    // This device has no Apple sign-in, and a login that never starts would leave the loading screen up for ever.
    OnOpenLoginMenu();
}

void PlatformMobile::InitAsPlatformSpecific() {
    // A new adapter each time: the SDK answers only the newest login-state callback, which is the new one's.
    auto login = std::make_unique<XChannelLogin>(this, this, phpServer);
    // Taken before the move, which leaves `login` null. The adapter itself stays where it is, so
    // the reference remains good.
    XChannelLogin& started = *login;
    _po = std::move(login);
    // The adapter is already in _po at this point, so OnAuth finds it even if the answer comes at
    // once. The three callbacks are for the sign-in's result, for resetting the profile's
    // start-up, and for a logout.
    started.Init({this, &PlatformMobile::OnAuth},
                 {this,
                  [] {
                      if (Velk::GPS) Velk::GPS->ResetInit();
                  }},
                 {this, &PlatformMobile::LogoutHelper});
}

void PlatformMobile::OnAuth(bool success) {
    // A server that did not answer is no refused sign-in: the connection error tries the same sign-in again.
    if (!success && _po && _po->serverUnreachable &&
        LoadParamsScript::OpenConnectionError(*this, [this] { InitAsPlatformSpecific(); })) {
        return;
    }
    if (!success || !_po) {
        // The kind is forgotten, so the next start begins as if nobody had signed in.
        engine::Preferences::Delete(kLoginKindKey);
        OnOpenLoginMenu();
        return;
    }
    _playerUID = _po->playerUID.value_or("");
    _secret = _po->secret.value_or("");
    // A start with the kind "ios" comes through here too and is stored as "gpg" from then on.
    engine::Preferences::SetText(kLoginKindKey, "gpg");
    initDone();
}

void PlatformMobile::OnOpenLoginMenu() {
    if (Velk::OH) {
        Velk::OH->EndLoading();
    } else {
        Lox2UI::EndLoading();
    }
    // The loading screen is ended before the menu opens, since the login goes on only with the
    // player's choice.
    Lox2UI::FindAndOpenMenu<engine::Component>(kLoginMenu);
}

std::optional<std::string> PlatformMobile::defaultNickname() const { return _po ? _po->defaultNickname : std::nullopt; }

// The guest id stored on this device goes along with another kind of login. For a guest it is the
// player's own id already, so there is none to add.
std::optional<std::string> PlatformMobile::prewUID() const {
    if (_sn == snType::mobile) return std::nullopt;
    return engine::Preferences::GetText(kGuestIdKey);
}

// The session.

void PlatformMobile::Logout() {
    if (_po) _po->Logout();
}

// The guest's id and secret are kept, so the guest account of this device can be used again.
// ResetInit comes before Restart so that the profile starts over from an uninitialised state.
void PlatformMobile::LogoutHelper() {
    _playerUID = std::nullopt;
    engine::Preferences::Delete(kLoginKindKey);
    if (Velk::GPS) {
        Velk::GPS->ResetInit();
        Velk::GPS->Restart();
    } else {
        engine::LoadScene(kReloginScene);
    }
}

void PlatformMobile::Restart() { StartRoutine(Quit()); }

// The co_return is what makes this a routine, as StartRoutine needs. There is no wait before the
// quit request.
engine::Routine PlatformMobile::Quit() {
    QuitApplication();
    co_return;
}

std::string PlatformMobile::GetLocale(std::string_view p) { return Localize::T(p); }

void PlatformMobile::openURL(std::string_view url) {
    // The options menu names the two pages by their keys; the adapter knows where they are.
    if (url == "ui_public_url" || url == "ui_sn_url") {
        // With no adapter, or an adapter without that page, nothing is opened; the key itself must
        // not reach OpenLink as if it were an address.
        const std::optional<std::string>& page = !_po                 ? std::nullopt
                                                 : url == "ui_sn_url" ? _po->sn_url
                                                                      : _po->public_url;
        if (page) _po->OpenURL(*page);
        return;
    }
    engine::OpenLink(url);
}

void PlatformMobile::ShowRateApp() { engine::OpenLink(playStoreUrl); }

void PlatformMobile::ShowAppHomepage() { engine::OpenLink(playStoreUrl); }

void PlatformMobile::FillFriendsRating(engine::Ref<engine::Object> go, std::string method) {
    if (_po) return _po->FillFriendsRating(go, std::move(method));
    // Before a login there is no adapter to ask, and the empty list keeps the asker from waiting
    // for a message that never comes.
    if (go) go->Send(method, engine::Array{});
}

// Social missions and the viral event.

void PlatformMobile::gotoViralTask(int i, int) { CheckIndex(i, kViralEvents, "viral event"); }

bool PlatformMobile::isViralTaskDone(int i, int) {
    CheckIndex(i, kViralEvents, "viral event");
    // TODO(tasks): the viral event's task bits.
    return false;
}

void PlatformMobile::EventDone(int i, data::VoidCallback) {
    CheckIndex(i, kViralEvents, "viral event");
    // TODO(tasks): report the viral event and give its bonus.
}

ViralEvent& PlatformMobile::getViralEvent(int i) {
    CheckIndex(i, kViralEvents, "viral event");
    // A reference to the one shared event, so a change made by the caller shows in
    // isViralEventDone.
    return _viralEvent;
}

bool PlatformMobile::isViralEventDone(int i, IntCallback cb) {
    CheckIndex(i, kViralEvents, "viral event");
    // The comparison is strict: 65535 is still open and 65536 is complete.
    bool complete = _viralEvent.state > kViralEventOpen;
    // Without a callback nobody could hear the backend's answer, so the known state is returned
    // and no request is made.
    if (!cb) return complete;
    if (complete) {
        cb(_viralEvent.state);
        return true;
    }
    // The backend keeps the event's state; its answer replaces ours and is what the caller hears.
    if (!Velk::SS) return false;
    Velk::SS->Request(static_cast<int>(ServerRequestCode::Profiles), {{"vid", std::to_string(i)}},
                      JSONServerCallback(this, [this, cb](const engine::Value& answer) {
                          _viralEvent.state = data::TryConvert::ToInt32(answer["value"]);
                          cb(_viralEvent.state);
                      }));
    // False means only that the event was not known to be complete at the call. The callback hears
    // the state once the answer is in.
    return false;
}

bool PlatformMobile::isQuestDone() {
    if (!_po) return true;
    // An adapter without missions leaves nothing to do, so the quest counts as done, even if the
    // profile last said otherwise.
    if (_po->getMissions().empty()) _q = true;
    return _q;
}

void PlatformMobile::QuestDone() { _q = true; }

bool PlatformMobile::isMissionDone(int i) {
    // The index counts from 0, like the bits in the profile's "m".
    CheckIndex(i, kMissions, "mission");
    return _missions[i];
}

void PlatformMobile::OnMissionDone(std::string_view) {
    // TODO(missions): report the finished mission.
}

void PlatformMobile::missionsFromServer(const engine::Value& data) {
    if (!data.isTable()) {
        engine::LogWarning("platform: the social missions are no table, but {}", data.kindName());
        return;
    }
    // Missions done stay done: the bits only add to what this run knows.
    auto done = static_cast<std::uint32_t>(data::TryConvert::ToInt32(data["m"]));
    // A value of 5, binary 101, marks missions 0 and 2. Bits at kMissions and above are not looked
    // at.
    for (int k = 0; k < kMissions; ++k) {
        if (done & (1u << k)) _missions[k] = true;
    }
    // Unlike the missions, this flag is overwritten, so a profile without the mark takes back an
    // earlier QuestDone.
    _q = data::TryConvert::ToInt32(data["c"]) == 1;
    _socialQuest.money = TextOf(data["money"]);
    _socialQuest.gold = TextOf(data["gold"]);
    _socialQuest.bonus.clear();
    std::vector<std::string> bonus = engine::Split(TextOf(data["bonus"]), ';');
    // "39;2;40;1" gives the pairs (39, 2) and (40, 1). A last part without a partner is left out,
    // and a text without ";" gives no pair at all.
    for (std::size_t at = 0; at + 1 < bonus.size(); at += 2) {
        std::optional<int> item = data::TryConvert::StrictInt32(engine::Value(bonus[at]));
        std::optional<int> count = data::TryConvert::StrictInt32(engine::Value(bonus[at + 1]));
        if (!item || !count) {
            engine::LogWarning("platform: a social quest's bonus {};{} is no pair of numbers", bonus[at],
                               bonus[at + 1]);
            // Only the broken pair is dropped; the ones after it are still read.
            continue;
        }
        _socialQuest.bonus.emplace_back(*item, *count);
    }
}

// Purchases.

const StoreProduct* PlatformMobile::FindProduct(std::string_view id) const {
    // The pointer leads into `products` and is good only until InitPayments refills the list, so
    // whoever waits has to copy the product.
    auto found = std::ranges::find(products, id, &StoreProduct::id);
    return found == products.end() ? nullptr : &*found;
}

std::string PlatformMobile::MoneyValueStr(int index) {
    // The row is checked before the id is built, because the row is looked up in the exchange
    // table.
    if (!Velk::GPS || index < 0 || index >= static_cast<int>(Velk::GPS->exchangeSpec.size())) {
        return std::string(kNoPrice);
    }
    const StoreProduct* product = FindProduct(BankProductId(*Velk::GPS.get(), index, data::OfferBox::InBank(index)));
    return product ? product->priceText : std::string(kNoPrice);
}

std::string PlatformMobile::MoneyNameItem(const FastInventar& value) {
    // An item is sold in its pack; FindPackOfItem answers pack 0 when none holds it.
    const StoreProduct* product = FindProduct(PackProductId(data::PackBox::FindPackOfItem(value).id));
    return product ? product->priceText : std::string(kNoPrice);
}

std::string PlatformMobile::MoneyNameFor(std::string_view v, int i) {
    // "vip" and 2 look up the product "2.vip". Another kind is not looked up and gets the fixed
    // price text, as does an offer that is not listed.
    const StoreProduct* product = v == "vip" ? FindProduct(fmt::format("{}.vip", i)) : nullptr;
    return product ? product->priceText : std::string(kNoVipPrice);
}

void PlatformMobile::BuyVIP(int index, engine::Ref<engine::Object> gameObject, std::string v) {
    StartPurchase(fmt::format("{}.vip", index), {gameObject, std::move(v), {}});
    // Sent when the purchase is asked for, whatever becomes of it. ReportPayment sends the event
    // for those that were counted.
    VelkAnalytics::SendStat("inapp", engine::Table{{"t", "vip"}, {"i", index}});
}

void PlatformMobile::ShowPayment(int id, engine::Ref<engine::Object> go, std::string func) {
    // The products are listed bank rows first, so the bank's row is the product's position.
    std::string productId = id >= 0 && id < std::ssize(products) ? products[id].id : fmt::format("product {}", id);
    // A position outside the list, such as 99 of 20, has become the text "product 99" by now,
    // which StartPurchase looks up in vain and reports as a failure.
    StartPurchase(productId, {go, std::move(func), {}});
    VelkAnalytics::SendStat("inapp", engine::Table{{"t", "any"}, {"i", engine::Value(productId)}});
}

void PlatformMobile::OnOrderSuccess() {
    // Only a hosting web page reports orders; the phone's purchases report through the store.
}

void PlatformMobile::BuyPack(const data::PackInfo& info) {
    // When there is no inventory yet, the empty receiver is looked up once more in Deliver, after
    // the payment.
    StartPurchase(PackProductId(info.id), {Velk::IS ? Velk::IS->object() : nullptr, "PackAnswer", {}});
    VelkAnalytics::SendStat("inapp", engine::Table{{"t", "pack"}, {"i", info.id}});
}

void PlatformMobile::BuyProduct(std::string productId, PurchaseResult result) {
    // The empty message name makes Deliver send nothing, so the result is the only answer.
    StartPurchase(std::move(productId), {nullptr, {}, std::move(result)});
}

void PlatformMobile::StartPurchase(std::string productId, PurchaseReceiver receiver) {
    // A store that failed to start sells nothing, and a product it does not list cannot be bought.
    if (products.empty()) return PurchaseFailed(productId, "the store is not initialised", receiver);
    const StoreProduct* product = FindProduct(productId);
    if (!product) return PurchaseFailed(productId, "the store has no such product", receiver);
    // Copied because the list may be refilled while the player is still paying.
    StoreProduct bought = *product;
    std::string server = Velk::SS ? Velk::SS->phpServer : phpServer;
    // The product and the receiver travel inside the callback by value, so two purchases under way
    // at once do not mix up their answers.
    StartRoutine(Cn1Store::Purchase(bought, server, playerUID(), _secret,
                                    {this, [this, bought, receiver](bool paid, const std::string& transactionId) {
                                         if (paid) {
                                             ProcessPurchase(bought, transactionId, receiver);
                                         } else {
                                             PurchaseFailed(bought.id, "the order was refused or not paid", receiver);
                                         }
                                     }}));
}

// A failure goes to `result` alone. No message is sent to the receiver object, so a screen that
// waits for "PaymentAnswer" or "PackAnswer" hears nothing.
void PlatformMobile::PurchaseFailed(std::string_view productId, std::string_view reason,
                                    const PurchaseReceiver& receiver) {
    engine::Log("Purchase failed: {}", productId);
    engine::Log("{}", reason);
    receiver.result(false);
}

void PlatformMobile::ProcessPurchase(const StoreProduct& product, const std::string& transactionId,
                                     PurchaseReceiver receiver) {
    // The transaction id is the order reference in the form the SDK was given, with "_" for each
    // ".".
    std::string receipt = engine::WriteJson(
        engine::Table{{"Store", "Cn1Store"}, {"TransactionID", engine::Value(transactionId)}, {"Payload", "receipt"}});
    engine::Log("Purchase OK: {}", product.id);
    engine::Log("Receipt: {}", receipt);
    // The receipt has been logged by now, so the reference of a paid order can still be found when
    // there is nobody to report it to.
    if (!Velk::GPS || !Velk::SS) return PurchaseFailed(product.id, "there is no profile to report it to", receiver);
    // Tested before the counter goes up below, so that it marks the player's first purchase only.
    // With the counter at 1 or more the event is not sent again.
    if (Velk::GPS->playerVoices == 0) VelkAnalytics::Event("unique_pu");
    Velk::SS->Request(
        static_cast<int>(ServerRequestCode::Purchase), {{"object", receipt}, {"rp", "Android"}, {"item", product.id}},
        ServerCallback(
            this, [this, product, receiver](const std::string& answer) { ReceiptAnswered(answer, product, receiver); }),
        true);
    // Counted when the report is sent, not when it is answered, so a purchase that the backend
    // then refuses is included.
    ++Velk::GPS->playerVoices;
}

void PlatformMobile::ReceiptAnswered(const std::string& answer, const StoreProduct& product,
                                     const PurchaseReceiver& receiver) {
    engine::Log("purchase report answered {}", answer);
    // Not counted: nothing was granted, so nothing is claimed.
    if (answer == "0") return PurchaseFailed(product.id, "the backend did not count it", receiver);
    // The statistics come before the delivery and only after the check for "0", so uncounted
    // purchases do not enter the revenue.
    ReportPayment(product);
    VelkAnalytics::RevenueEvent(product.id, product.price, product.currency);
    Deliver(product, receiver);
}

void PlatformMobile::ReportPayment(const StoreProduct& product) const {
    // Bank rows are reported under the content id that InitPayments has noted. A product without
    // an entry goes by its own id and as the type "pack".
    auto content = inapIdTypeById.find(product.id);
    auto kind = InappTypeById.find(product.id);
    VelkAnalytics::SendStat(
        "payment_succeed",
        engine::Table{{"inapp_id", engine::Value(content != inapIdTypeById.end() ? content->second : product.id)},
                      {"currency", engine::Value(product.currency)},
                      {"price", product.price},
                      {"inapp_type", engine::Value(kind != InappTypeById.end() ? kind->second : "pack")}});
}

void PlatformMobile::Deliver(const StoreProduct& product, const PurchaseReceiver& receiver) {
    std::vector<std::string> parts = engine::Split(product.id, '.');
    std::optional<data::PackInfo> pack;
    // "7.pack" splits into "7" and "pack" and finds pack 7, while "2.vip" and "100.gold.coins"
    // leave `pack` empty. A first part that is no number looks up pack 0.
    if (parts.size() >= 2 && parts[1] == "pack") pack = data::PackBox::FindPack(engine::ParseInt(parts[0]).value_or(0));
    if (!receiver.message.empty()) {
        engine::Ref<engine::Object> target = receiver.go;
        std::string message = receiver.message;
        // The receiver may have gone while the player was paying. The inventory's object then gets
        // the answer under the standard name, whatever name was asked for.
        if (!target) {
            target = Velk::IS ? Velk::IS->object() : nullptr;
            message = pack ? "PackAnswer" : "PaymentAnswer";
        }
        if (target && pack) {
            // A pack's message carries the pack itself, because the method that receives it needs
            // to know what was bought; the others carry nothing.
            target->Send(message, *pack);
        } else if (target) {
            target->Send(message);
        }
    }
    // Called even when no object was left to take the message, since the backend has counted the
    // purchase.
    receiver.result(true);
}

std::optional<std::string> PlatformMobile::MoneyNameForPack(const data::PackInfo& info) {
    if (!_isPriceReady) return std::nullopt;
    const StoreProduct* product = FindProduct(PackProductId(info.id));
    // A pack that the ready store does not list gives the same empty answer as a store that is not
    // ready.
    if (!product) return std::nullopt;
    return product->priceText;
}

void PlatformMobile::InitPayments() {
    // All three are emptied first, so that a second call replaces the earlier prices and types
    // instead of adding to them.
    products.clear();
    inapIdTypeById.clear();
    InappTypeById.clear();
    if (Velk::GPS) {
        const GameParamsScript& profile = *Velk::GPS.get();
        for (int row = 0; row < std::ssize(profile.exchangeSpec); ++row) {
            // Built with the same InBank flag as in MoneyValueStr, so that both arrive at the same
            // id for a row.
            std::string id = BankProductId(profile, row, data::OfferBox::InBank(row));
            // The number is written without decimals, so 250.0 gives "250.gold.coins".
            inapIdTypeById[id] = fmt::format("{:.0f}.gold.coins", profile.exchangeSpec[row][3]);
            InappTypeById[id] = "soft_currency";
        }
        for (const data::PackInfo& pack : data::PackBox::packs()) {
            const FastInventar* first = pack.items.empty() ? nullptr : &pack.items.front();
            // Only the first item decides: a pack that begins with coins or with item 39 is hard
            // currency, whatever follows. An empty pack has no first item and stays "pack".
            bool gold = first && (first->type == InventarType::Coin ||
                                  (first->type == InventarType::Items && first->num == kGoldItem));
            InappTypeById[PackProductId(pack.id)] = gold ? "hard_currency" : "pack";
        }
        // The ids follow the price table from 0, in the form that BuyVIP and MoneyNameFor build.
        for (std::size_t i = 0; i < profile.vipPrice.size(); ++i) InappTypeById[fmt::format("{}.vip", i)] = "vip";
    }
    if (Velk::GPS) {
        std::vector<StoreProduct> priced = BuildPrices(*Velk::GPS.get());
        // The store answers for the products asked for, in their order, and leaves out those it has no price for.
        for (const std::string& id : CatalogueProductIds(*Velk::GPS.get())) {
            auto found = std::ranges::find(priced, id, &StoreProduct::id);
            // An id that is listed twice is taken once, at its first place. The resulting order is
            // what ShowPayment's positions refer to.
            if (found != priced.end() && !FindProduct(id)) products.push_back(*found);
        }
    }
    if (products.empty()) {
        engine::Log("Billing failed to initialize!");
        engine::Log("No products available for purchase!");
    } else {
        engine::Log("Available items:");
        for (const StoreProduct& product : products) {
            engine::Log("{} - {} - {} - {} - {} -  - ", product.title, product.description, product.currency,
                        product.price, product.priceText);
        }
    }
    // Set even when no product was found, so that whoever waits for the prices goes on. An empty
    // list then makes StartPurchase fail.
    _isPriceReady = true;
}

}  // namespace velk
