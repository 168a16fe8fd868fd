/*
 * Runs the phone platform against a real local backend and a simulated publisher SDK, from the
 * choice of login through relogin, guest identity, social missions and prices to purchases.
 * StartPlatform supplies the backend client and its signing key, registers the login callback and
 * accepts the agreement; the login then proceeds over frames, so tests run frames until a
 * callback, a menu or an error appears. Preferences, credentials and the backend's data belong to
 * the fixture's temporary device. The SDK and the pack table are static state, which the fixture
 * and the tests that fill it reset themselves.
 */
#include "game/platform/platform_mobile.h"

#include "engine/assets/templates.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/host/credentials.h"
#include "engine/host/data_folder.h"
#include "engine/host/http.h"
#include "engine/host/preferences.h"
#include "engine/scene/frame.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/pack_box.h"
#include "game/platform/pub_sdk.h"
#include "game/platform/x_channel_login.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "services/backend/backend.h"
#include "services/publisher/simulated_sdk.h"
#include "services/wire/signature.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Preferences::GetText;
using engine::Preferences::Has;
using engine::Preferences::SetText;

/// The phone platform on a device of its own, a hidden login menu, and a real backend for the channel login.
class PlatformMobileTest : public SceneTest {
protected:
    // The backend's folder lies inside the device's, so the device must exist first; as a member
    // it is constructed before this body runs. The SDK restarts here and in the destructor, so no
    // publisher session passes from one test to another.
    PlatformMobileTest() {
        backend = services::Backend::Start({.dataFolder = device.path() / "backend"});
        PubSDKApi::Restart();
        MakeLoginMenu();
    }
    ~PlatformMobileTest() override { PubSDKApi::Restart(); }

    /// The scene's UI root with the login menu under it, switched off.
    void MakeLoginMenu() {
        engine::Ref<engine::Object> ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        ui->Add<Lox2UI>();
        loginMenu = engine::Object::Create("LogIn", ui);
        // It starts switched off so that an active menu can only mean that the platform opened it.
        loginMenu->SetActive(false);
    }

    /// The entry scene's platform, past the agreement, started as the first frame starts it.
    engine::Ref<PlatformMobile> StartPlatform(std::string server = {}) {
        // The backend client holds the key that signs the channel check, as in the game.
        if (!Velk::SS) engine::Object::Create("server")->Add<ServerScript>();
        // A client that a test created beforehand is kept and merely given the key, and a second
        // start within one test leaves the key as it is.
        if (!Velk::SS->hasSigningKey()) Velk::SS->SetSigningKey(backend->signingKey());
        engine::Ref<engine::Object> holder = engine::Object::Create("platform");
        engine::Ref<PlatformMobile> platform = holder->Add<PlatformMobile>();
        platform->phpServer = server.empty() ? backend->address() : server;
        // The listener is added before the agreement is accepted, so even the earliest login is
        // counted.
        platform->afterLogin.Add(platform.get(), [this] { ++afterLogins; });
        platform->OnAcceptClick();
        return platform;
    }
    // Returns at the first of a finished login, an opened menu or 300 frames, and reports none of
    // them, so the caller must check which it was. With a login already counted or the menu
    // already open it runs no frame at all.
    void WaitForLogin() {
        for (int frame = 0; frame < 300 && afterLogins == 0 && !loginMenu->activeSelf(); ++frame) RunFrames(1);
    }

    // Declared ahead of the backend because members are destroyed in reverse order: the backend
    // goes first, and the folder that holds its data after it.
    DataFolderScope device;
    std::unique_ptr<services::Backend> backend;
    engine::Ref<engine::Object> loginMenu;
    int afterLogins = 0;
};

TEST_F(PlatformMobileTest, ItHoldsTheLocatorSlotForItsLifeAndSpeaksTheStoredLanguage) {
    engine::Ref<PlatformMobile> platform = StartPlatform();
    // The cast compares the slot with the platform's IPlatform part, whose address may differ from
    // that of the whole object.
    EXPECT_EQ(Velk::SN.get(), static_cast<IPlatform*>(platform.get()));
    EXPECT_EQ(platform->locale(), "en_US");
    EXPECT_EQ(platform->platform(), platformType::mobile);
    EXPECT_EQ(platform->platformName(), "mobile");
    EXPECT_FALSE(platform->canPostOnWall());
    EXPECT_TRUE(platform->checkGroupLink(""));
    EXPECT_THROW(platform->isMissionDone(32), std::out_of_range);
    EXPECT_THROW(platform->getViralEvent(1), std::out_of_range);
    EXPECT_EQ(platform->getViralEvent(0).gold, 20);
    engine::Destroy(platform->object());
    RunFrames(1);
    EXPECT_FALSE(Velk::SN);

    // Stored before the new platform starts, since the language is taken from the preferences: the
    // first platform found no index and spoke en_US, this one finds 1 and speaks ru_RU.
    engine::Preferences::SetInt("localeIndex", 1);
    EXPECT_EQ(StartPlatform()->locale(), "ru_RU");
}

TEST_F(PlatformMobileTest, TheStoredKindChoosesTheLoginAndEveryOtherKindOpensTheLoginMenu) {
    struct Case {
        std::optional<std::string> kind;
        bool channelLogin;
    };
    // An absent kind and the first three stored ones lead to the channel login; the rest, the
    // unknown "xyz" among them, lead to the menu. A channel login then stores "gpg" whatever was
    // there before, so "mob" and "ios" are overwritten too.
    const Case cases[] = {
        {std::nullopt, true}, {"mob", true},  {"gpg", true},  {"ios", true},
        {"vk", false},        {"apl", false}, {"xyz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.value_or("(none)"));
        // The world is emptied for each case, so the menu must be built again and StartPlatform
        // makes a new client. The preferences survive the reset, which is why the stored kind is
        // deleted separately.
        engine::ResetWorld();
        PubSDKApi::Restart();
        MakeLoginMenu();
        afterLogins = 0;
        engine::Preferences::Delete("socialmenu.sn2");
        if (c.kind) SetText("socialmenu.sn2", *c.kind);

        engine::Ref<PlatformMobile> platform = StartPlatform();
        WaitForLogin();
        EXPECT_EQ(afterLogins, c.channelLogin ? 1 : 0);
        // Exactly one of the two outcomes is allowed: the menu is open when the channel login was
        // not taken, and closed when it was.
        EXPECT_NE(loginMenu->activeSelf(), c.channelLogin);
        if (c.channelLogin) {
            EXPECT_EQ(platform->sn(), snType::gpg);
            EXPECT_TRUE(platform->playerUID().starts_with("chn@"));
            EXPECT_FALSE(platform->secret().empty());
            EXPECT_EQ(GetText("socialmenu.sn2"), "gpg");
            EXPECT_EQ(platform->prewUID(), "");  // never a guest on this device
        }
    }
}

TEST_F(PlatformMobileTest, ThePlatformAndTheBackendClientShareOneAddress) {
    std::vector<std::string> lines;
    engine::Subscription listening =
        engine::ListenToLog([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::Ref<ServerScript> client = engine::Object::Create("server")->Add<ServerScript>();
    client->phpServer = backend->address();
    engine::Ref<PlatformMobile> platform = StartPlatform();
    // Cleared before a frame has run, so the login finds no address on the platform and has to
    // take the backend client's.
    platform->phpServer.clear();
    WaitForLogin();
    EXPECT_EQ(afterLogins, 1);
    EXPECT_EQ(platform->phpServer, backend->address());
    EXPECT_THAT(lines, testing::Contains("PHP: " + backend->address()));
    // The quality was chosen once for this installation, from the level before the choice.
    EXPECT_TRUE(Has("s_fps"));
    // A marker that differs from the stored choice is not needed to be meaningful, only to
    // survive: if the second start chose again, the 7 would be overwritten.
    engine::Preferences::SetInt("s_fps", 7);

    // One that the platform was given goes to the backend client.
    engine::Destroy(platform->object());
    RunFrames(1);
    // The address only has to differ from the client's. No login is awaited here, just the few
    // frames in which it is passed on.
    platform = StartPlatform("http://127.0.0.1:1/");
    RunFrames(3);
    EXPECT_EQ(client->phpServer, "http://127.0.0.1:1/");
    EXPECT_EQ(engine::Preferences::GetInt("s_fps"), 7);  // not chosen again
}

TEST_F(PlatformMobileTest, ARejectedChannelLoginForgetsTheKindAndOpensTheLoginMenu) {
    // Another device proved this channel account first, so the backend refuses this device's credential.
    engine::Credentials::Set("publisher.uid", "0123456789abcdef");
    engine::Credentials::Set("publisher.ext", "00000000000000000000000000000001");
    std::optional<engine::HttpAnswer> first;
    // The signature covers these three fields, so they must carry the same values as the query
    // below. The uid is the device's own, while the ext "ffff" differs from the one stored above.
    services::wire::RequestFields fields{{"name", "x"}, {"uid", "0123456789abcdef"}, {"ext", "ffff"}};
    engine::HttpGet(backend->address() + "pubapi.php?name=x&uid=0123456789abcdef&ext=ffff&sig=" +
                        services::wire::SignFields(fields, backend->signingKey()),
                    [&](const engine::HttpAnswer& answer) { first = answer; });
    // The other device's request must be answered before the platform starts; otherwise this
    // device's credential could arrive first and be the one accepted.
    for (int frame = 0; frame < 300 && !first; ++frame) RunFrames(1);
    ASSERT_TRUE(first && first->ok());
    SetText("socialmenu.sn2", "gpg");
    engine::Ref<PlatformMobile> platform = StartPlatform();
    WaitForLogin();
    EXPECT_TRUE(loginMenu->activeSelf());
    EXPECT_EQ(afterLogins, 0);
    // The kind was stored just before the start, so its absence now shows that the refusal removed
    // it.
    EXPECT_FALSE(Has("socialmenu.sn2"));
    EXPECT_TRUE(platform->playerUID().empty());
}

// A server that never answered refused nothing: the connection error signs in again with the same kind.
TEST_F(PlatformMobileTest, AnUnansweredChannelLoginKeepsTheKindAndOpensTheConnectionError) {
    // Hidden at first, like the login menu, so that its activation is the platform's doing. The
    // parent is the UI root that the fixture made.
    engine::Ref<engine::Object> error = engine::Object::Create("ConnectionError", engine::FindObject("ui"));
    error->SetActive(false);
    engine::Ref<engine::Button> retry = engine::Object::Create("retry", error)->Add<engine::Button>();
    SetText("socialmenu.sn2", "gpg");
    engine::Ref<PlatformMobile> platform = StartPlatform("http://127.0.0.1:1/");
    // WaitForLogin would not do here: it watches for a login or the menu, neither of which should
    // come, and would run through all its frames.
    for (int frame = 0; frame < 300 && !error->activeSelf(); ++frame) RunFrames(1);
    EXPECT_TRUE(error->activeSelf());
    EXPECT_FALSE(loginMenu->activeSelf());
    EXPECT_EQ(GetText("socialmenu.sn2"), "gpg");

    // Only the address changes before the click. The retry reads it anew and signs in with the
    // kind that was kept, without the player choosing again.
    platform->phpServer = backend->address();
    retry->click();
    EXPECT_FALSE(error->activeSelf());
    WaitForLogin();
    EXPECT_EQ(afterLogins, 1);
    EXPECT_FALSE(platform->playerUID().empty());
}

TEST_F(PlatformMobileTest, TheAfterLoginEventFiresOnceAndLaterLoginsTakeTheReloginPath) {
    engine::Ref<PlatformMobile> platform = StartPlatform();
    WaitForLogin();
    ASSERT_EQ(afterLogins, 1);
    // Planted so that its removal below can be seen as an effect of the second initDone.
    engine::Preferences::SetInt("tutorial", 1);
    // Called by hand, this stands for a later login. The count stays at 1, the tutorial mark goes
    // and the relogin scene is loaded, where the first login only fired the event.
    platform->initDone();
    RunFrames(1);
    EXPECT_EQ(afterLogins, 1);
    EXPECT_FALSE(Has("tutorial"));
    EXPECT_EQ(engine::SceneName(), "ReloginChina");
}

TEST_F(PlatformMobileTest, DamagedSignInDataIsToldAndTheLoginMenuOffersToSignInAgain) {
    engine::Ref<engine::Object> dialogs = engine::Object::Create("dialogs", loginMenu->parent());
    dialogs->Add<ModalPanel>();
    engine::Ref<engine::Object> box = engine::Instantiate(engine::LoadTemplate("ui/message_box"), dialogs);
    box->SetName("dialog_message");
    box->SetActive(false);
    // The publisher account's id is there, its credential of the wrong type.
    engine::WriteFile(engine::DataFolder() / "credentials.json",
                      R"({"publisher.uid": "0123456789abcdef", "publisher.ext": 5})", engine::FileAccess::OwnerOnly);

    // The damaged file is in place before the platform starts, so its first login already meets
    // it.
    engine::Ref<PlatformMobile> platform = StartPlatform();
    WaitForLogin();
    EXPECT_EQ(afterLogins, 0) << "a new account was made unasked";
    EXPECT_TRUE(loginMenu->activeSelf());
    ASSERT_TRUE(box->activeSelf());
    EXPECT_EQ(box->Get<MessageBox>()->label->text(), Localize::T("ui_signin_damaged"));
    // The unreadable file is kept under another name with its text unchanged, so the account's id
    // is not lost when new credentials are written.
    EXPECT_EQ(engine::ReadFile(engine::DataFolder() / "credentials.json.damaged"),
              R"({"publisher.uid": "0123456789abcdef", "publisher.ext": 5})");

    // Signing in again from the menu goes through.
    box->SetActive(false);
    // WaitForLogin returns at once while the menu is open, so it must be closed before the second
    // attempt.
    loginMenu->SetActive(false);
    platform->InitAsPlatformSpecific();
    WaitForLogin();
    EXPECT_EQ(afterLogins, 1);
}

TEST_F(PlatformMobileTest, TheGuestIdentityIsMadeOnceAndItsSecretLivesInTheProtectedStore) {
    engine::Ref<PlatformMobile> platform = StartPlatform();
    // An older installation kept the secret among the plain preferences. The guest login must use
    // that value, move it to the credentials and delete the plain copy, while the id stays where
    // it is.
    SetText("mob.secret", "from-an-old-install");
    SetText("mob.uid", "mob@0123456789abcdef0123456789abcdef");
    platform->InitAsGuest();
    EXPECT_EQ(platform->playerUID(), "mob@0123456789abcdef0123456789abcdef");
    EXPECT_EQ(platform->secret(), "from-an-old-install");
    EXPECT_FALSE(Has("mob.secret"));
    EXPECT_EQ(engine::Credentials::Get("mob.secret"), "from-an-old-install");
    EXPECT_EQ(platform->prewUID(), std::nullopt);

    // Id and secret are both removed, so the next guest login has nothing to reuse and must make a
    // new pair: "mob@" followed by 32 lower-case hexadecimal digits, and a secret that does not
    // appear in the preferences.
    engine::Preferences::Delete("mob.uid");
    engine::Credentials::Delete("mob.secret");
    platform->InitAsGuest();
    std::string made = platform->playerUID();
    EXPECT_THAT(made, testing::MatchesRegex("mob@[0-9a-f]{32}"));
    EXPECT_EQ(GetText("mob.uid"), made);
    EXPECT_EQ(GetText("socialmenu.sn2"), "mob");
    EXPECT_FALSE(Has("mob.secret"));
    std::string secret = platform->secret();
    // A repeated login must find the stored pair. A fresh id here would cut the player off from
    // the former account.
    platform->InitAsGuest();
    EXPECT_EQ(platform->playerUID(), made);
    EXPECT_EQ(platform->secret(), secret);
    platform->Logout();  // the guest has nothing to log out of
    EXPECT_EQ(platform->playerUID(), made);
    RunFrames(1);
    TakeErrors();  // the second guest login of the run takes the re-login path, to a scene that tests lack
}

TEST_F(PlatformMobileTest, TheLoginsSocialMissionsOnlyAddUpAndTheQuestsBonusReadsInPairs) {
    engine::Ref<PlatformMobile> platform = StartPlatform();
    // The done missions arrive as bits: 5 is binary 101, so missions 0 and 2 are done and 1 is
    // not. Money comes as text and gold as a number, yet both are read as text. The bonus splits
    // into 12;3, x;1, 40;2 and a lone 7, of which the first and third pair remain.
    platform->missionsFromServer(
        engine::ParseJson(R"({"m": 5, "c": 1, "money": "300", "gold": 20, "bonus": "12;3;x;1;40;2;7"})").value());
    EXPECT_TRUE(platform->isMissionDone(0));
    EXPECT_FALSE(platform->isMissionDone(1));
    EXPECT_TRUE(platform->isMissionDone(2));
    EXPECT_EQ(platform->socialQuest().money, "300");
    EXPECT_EQ(platform->socialQuest().gold, "20");
    // A pair that is no number is skipped, and a lone number at the end is no pair.
    EXPECT_EQ(platform->socialQuest().bonus, (std::vector<std::pair<int, int>>{{12, 3}, {40, 2}}));
    TakeErrors();

    // The mask is merged, not replaced: 5 combined with 0 is still 5, so missions 0 and 2 stay
    // done. The bonus is replaced instead, and an answer without one empties it.
    platform->missionsFromServer(engine::ParseJson(R"({"m": "0", "c": 0})").value());
    EXPECT_TRUE(platform->isMissionDone(0));
    EXPECT_TRUE(platform->isMissionDone(2));
    EXPECT_TRUE(platform->socialQuest().bonus.empty());
    platform->missionsFromServer(engine::Value("damaged"));  // keeps what it had
    EXPECT_TRUE(platform->isMissionDone(2));
    // The phone's adapters have no missions, so there is no quest left to finish.
    EXPECT_TRUE(platform->getMissions().empty());
    EXPECT_TRUE(platform->isQuestDone());
}

TEST_F(PlatformMobileTest, ThePricesAreReadyOnceTheStoreHasPricedTheBanksRows) {
    Localize::table().Load(engine::AsBytes("en_US\nui_store_price;{0} CNY\n"));
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    // The first number is the price, so row 0 reads "6.00 CNY" once the store is up.
    profile->exchangeSpec[0] = {6, 60, 0, 600};
    // Pack 7 costs 30 and its value "i12;3" holds item 12. That links the item to the pack, so
    // asking for item 12 gives the pack's price, while item 13 has none.
    ASSERT_TRUE(data::PackBox::parse(engine::ParseJson(R"([{"id": "7", "price": 30, "value": "i12;3", "order": 0,
                                                            "type": 2, "icon": null, "other": "f0;g0"}])")
                                         .value()));
    engine::Ref<PlatformMobile> platform = StartPlatform();
    EXPECT_FALSE(platform->isPriceReady());
    EXPECT_EQ(platform->MoneyValueStr(0), "?");
    EXPECT_EQ(platform->MoneyNameForPack(data::PackBox::FindPack(7)), std::nullopt);  // before the store is up
    platform->InitPayments();
    EXPECT_EQ(platform->MoneyNameForPack(data::PackBox::FindPack(7)), "30.00 CNY");
    // An unknown pack gives no value at all, whereas an unpriced item or row gives "?"; callers
    // have to handle both forms.
    EXPECT_EQ(platform->MoneyNameForPack(data::PackInfo{.id = 99}), std::nullopt);
    EXPECT_EQ(platform->MoneyNameItem(FastInventar(InventarType::Items, 12)), "30.00 CNY");
    EXPECT_EQ(platform->MoneyNameItem(FastInventar(InventarType::Items, 13)), "?");  // in no pack
    EXPECT_TRUE(platform->isPriceReady());
    EXPECT_EQ(platform->MoneyValueStr(0), "6.00 CNY");
    // Indices beyond the priced rows, a negative one included, give the placeholder and do not
    // throw.
    EXPECT_EQ(platform->MoneyValueStr(6), "?");
    EXPECT_EQ(platform->MoneyValueStr(-1), "?");
    EXPECT_EQ(platform->MoneyNameFor("vip", 2), "0 USD");
    EXPECT_EQ(platform->MoneyNameFor("gold", 0), "0 USD");
    // The pack table is static, so the row loaded here would otherwise still be there for the next
    // test.
    data::PackBox::Reset();
}

TEST_F(PlatformMobileTest, APurchaseThatCannotBePaidReportsItselfFailedAndClaimsNothing) {
    std::optional<services::PriceList> prices = services::ReadPriceList(engine::ProgramFolder() / "content");
    ASSERT_TRUE(prices);
    // The old backend is released before its successor starts, as both use the same data folder.
    backend.reset();
    backend = services::Backend::Start({.dataFolder = device.path() / "backend",
                                        .prices = std::make_shared<const services::PriceList>(std::move(*prices))});
    engine::Ref<GameParamsScript> profile = engine::Object::Create("profile")->Add<GameParamsScript>();
    profile->exchangeSpec[0] = {6, 100, 0, 100};  // sold by the backend
    profile->exchangeSpec[1] = {6, 60, 0, 60};    // not sold by it
    engine::Ref<PlatformMobile> platform = StartPlatform();
    WaitForLogin();
    ASSERT_EQ(afterLogins, 1);
    services::publisher::SimulatedSdk& sdk = PubSDKApi::client()->sdk();
    std::optional<bool> result;
    // Runs frames until the purchase is answered or the SDK offers a payment, at most 200. An
    // offered payment leaves result empty, which is how a caller tells a purchase that is waiting
    // for the player from a failed one.
    auto buy = [&](std::string product) {
        result.reset();
        platform->BuyProduct(std::move(product), [&result](bool counted) { result = counted; });
        for (int frame = 0; frame < 200 && !result && !sdk.offeredPayment(); ++frame) RunFrames(1);
    };

    // A store that has not started sells nothing and asks nobody.
    buy("100.gold.coins");
    EXPECT_EQ(result, false);
    platform->InitPayments();
    buy("2.vip");  // listed, but the store has no price for it
    EXPECT_EQ(result, false);

    // Each row breaks one thing and leaves the others in order: the product, the address, or the
    // login flag.
    const struct {
        std::string_view what;
        std::string product;
        std::string server;
        bool signedIn;
    } failing[] = {
        {"a refused order", "60.gold.coins", backend->address(), true},
        {"an order request without an answer", "100.gold.coins", "http://127.0.0.1:1/", true},
        {"no channel login", "100.gold.coins", backend->address(), false},
    };
    for (const auto& [what, product, server, signedIn] : failing) {
        // Address and flag are both set in every round, so the failure of one row does not carry
        // over into the next.
        Velk::SS->phpServer = server;
        User::IsLoginSuccess = signedIn;
        buy(product);
        EXPECT_EQ(result, false) << what;
        EXPECT_FALSE(sdk.offeredPayment()) << what;
    }
    TakeErrors();

    // The player's cancel fails it too, and the bank's gold stays where it was.
    Velk::SS->phpServer = backend->address();
    // The last row left the flag false and, with the address above, it must be right again for the
    // order to reach the payment offer.
    User::IsLoginSuccess = true;
    buy("100.gold.coins");
    ASSERT_TRUE(sdk.offeredPayment());
    EXPECT_EQ(sdk.offeredPayment()->product, "100 gold");
    EXPECT_EQ(sdk.offeredPayment()->price, "6");
    // The offer has left result empty so far, so the false that follows can only come from the
    // cancel.
    sdk.CancelPayment();
    for (int frame = 0; frame < 10 && !result; ++frame) RunFrames(1);
    EXPECT_EQ(result, false);
}

/// Takes the purchase messages that the platform sends.
class PurchaseProbe : public engine::Component {
public:
    // The platform sends by name, so these strings must equal the message names in the cases of
    // the test below.
    static void Describe(engine::Type<PurchaseProbe>& type) {
        type.Message("PaymentAnswer", &PurchaseProbe::PaymentAnswer).Message("PackAnswer", &PurchaseProbe::PackAnswer);
    }
    void PaymentAnswer() { messages.push_back("PaymentAnswer"); }
    void PackAnswer(data::PackInfo pack) { messages.push_back("PackAnswer " + std::to_string(pack.id)); }

    std::vector<std::string> messages;
};

TEST_F(PlatformMobileTest, OnlyAReceiptThatTheBackendCountedClaimsThePurchase) {
    ASSERT_TRUE(data::PackBox::parse(engine::ParseJson(R"([{"id": "7", "price": 30, "value": "i12;3", "order": 0,
                                                            "type": 2, "icon": null, "other": "f0;g0"}])")
                                         .value()));
    engine::Ref<PlatformMobile> platform = StartPlatform();
    engine::Ref<PurchaseProbe> probe = engine::Object::Create("receiver")->Add<PurchaseProbe>();
    // Every product is tried with both answers, so the backend's answer alone decides: "0" claims
    // nothing and "1" claims, for coins and packs alike.
    const struct {
        std::string_view answer;
        std::string product, message;
        bool counted;
    } cases[] = {
        {"0", "100.gold.coins", "PaymentAnswer", false},
        {"0", "7.pack", "PackAnswer", false},
        {"1", "100.gold.coins", "PaymentAnswer", true},
        {"1", "7.pack", "PackAnswer", true},
    };
    for (const auto& [answer, product, message, counted] : cases) {
        probe->messages.clear();
        std::optional<bool> result;
        // The answer is handed over directly, without a store or a running purchase. The last
        // argument names the receiver, the message to send it and the callback for the result.
        platform->ReceiptAnswered(std::string(answer), StoreProduct{.id = product},
                                  {probe->object(), message, [&result](bool got) { result = got; }});
        EXPECT_EQ(result, counted) << answer << " " << product;
        // The callback reports either outcome, but the message goes out only for a counted
        // receipt. For "7.pack" it carries the pack found under id 7 in the table loaded above,
        // for coins it has no argument.
        std::vector<std::string> sent;
        if (counted) sent.push_back(product == "7.pack" ? "PackAnswer 7" : "PaymentAnswer");
        EXPECT_EQ(probe->messages, sent) << answer << " " << product;
    }
    data::PackBox::Reset();
}

}  // namespace
}  // namespace velk
