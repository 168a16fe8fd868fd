/*
 * Fills the store's grid with case tiles and keeps each tile's price, count and marks in step with
 * the player's holdings. CasesPage::Start builds the lasting tiles once, while AddHaveCases
 * rebuilds the tiles of held cases whenever the page is enabled again. Every tile is made by
 * AddTile, which binds a catalogue id first, because a tile looks up its picture, name, price and
 * count by that id. The free case's tile adds a stored time and a video: the time of the next free
 * case lives in the preferences and is compared with the server's clock.
 */
#include "game/economy/cases_page.h"

#include <algorithm>
#include <deque>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/base/clock.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/stable_sort.h"
#include "game/backend/asset_holders.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/case_data.h"
#include "game/economy/case_menu.h"
#include "game/economy/cases_dialog.h"
#include "game/platform/xads.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr int kOrderWeight = 100;  // a case's place on the page: its row index + 100 x its order
constexpr int kFreeCaseKind = 4;   // the chance tables of the free case
constexpr int kFreeTile = 2;       // its own tile

// Null for an id outside the catalogue and also for an item that is not a case, as the cast then
// fails. Callers have to test the result before reading it.
const CaseDescObj* CaseOf(int item) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || item < 0 || item >= std::ssize(catalogue->itemDesc)) return nullptr;
    return dynamic_cast<const CaseDescObj*>(catalogue->itemDesc[static_cast<std::size_t>(item)].get());
}

// The server's clock as the server script gives it, with the device's clock standing in while
// there is no server script.
std::chrono::sys_seconds ServerNow() {
    return Velk::SS ? Velk::SS->getUTC()
                    : std::chrono::sys_seconds{std::chrono::seconds(static_cast<std::int64_t>(engine::Clock::Unix()))};
}

// Counts as zero without a profile, and for an id past the end of the holdings, which may be a
// shorter list than the catalogue.
int Held(int item) {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!profile || item < 0 || item >= std::ssize(profile->inventarItems)) return 0;
    return profile->inventarItems[static_cast<std::size_t>(item)];
}

void ShowObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

/// A case of no collection and no pass: a box or an outfit case, opened for keys in the cases dialogs.
bool IsSpecial(const CaseDescObj& box) {
    return box.marketCaseType == MarketCaseType::None && box.bpCaseType == BpCaseType::None;
}

/// The box that rewarded videos pay out.
bool IsVideoBox(const CaseDescObj& box) { return box.caseType == CaseType::WeaponRentBox; }

}  // namespace

void MarketCaseItem::Describe(engine::Type<MarketCaseItem>& type) {
    type.Field("icoTx", &MarketCaseItem::icoTx)
        .Field("nameLabel", &MarketCaseItem::nameLabel)
        .Field("priceLabel", &MarketCaseItem::priceLabel)
        .Field("countLabel", &MarketCaseItem::countLabel)
        .Field("_highlight", &MarketCaseItem::_highlight)
        .Field("_silverCoin", &MarketCaseItem::_silverCoin)
        .Field("_goldCoin", &MarketCaseItem::_goldCoin)
        .Field("_keyCoin", &MarketCaseItem::_keyCoin)
        .Field("_videoCoin", &MarketCaseItem::_videoCoin)
        .Property("CaseId", &MarketCaseItem::CaseId, &MarketCaseItem::Bind)
        .Message("OnClick", &MarketCaseItem::OnClick)
        .Message("ItemsCubesUpdate", &MarketCaseItem::SetCnt);
}

void MarketCaseItem::Enable() {
    // The id is 0 until Bind has run, so a tile enabled before that does not show the count of
    // item 0.
    if (_caseId > 0) SetCnt();
}

// Shows either the count or the price with its coin, never both: one held case is enough to hide
// the price and all four coins. It also answers the "ItemsCubesUpdate" broadcast, so it must give
// the right result however often it runs.
void MarketCaseItem::SetCnt() {
    int held = Held(_caseId);
    const CaseDescObj* box = CaseOf(_caseId);
    bool gold = box && box->FillType != CaseDescObj::CaseFillType::Simple;
    if (countLabel) {
        countLabel->object()->SetActive(held >= 1);
        if (held >= 1) countLabel->SetText(Localize::T("ui_casecount") + " " + std::to_string(held));
    }
    if (priceLabel) priceLabel->object()->SetActive(held < 1);
    bool video = box && IsVideoBox(*box);
    // The video box can pass IsSpecial too, so it is taken out here; otherwise it would show the
    // key coin beside the video's mark.
    bool keys = box && IsSpecial(*box) && !video;
    ShowObject(_silverCoin, held < 1 && !gold && !keys && !video);
    ShowObject(_goldCoin, held < 1 && gold && !keys && !video);
    ShowObject(_keyCoin, held < 1 && keys);
    ShowObject(_videoCoin, held < 1 && video);
}

void MarketCaseItem::Show() {
    if (icoTx) icoTx->texture = Velk::RM.gameItemsTex[_caseId];
    if (nameLabel && Velk::IS) nameLabel->SetText(Velk::IS->getLocaleByFI({InventarType::Items, _caseId}));
    SetCnt();
    const CaseDescObj* box = CaseOf(_caseId);
    if (!box || !priceLabel) return;
    if (IsVideoBox(*box)) {
        priceLabel->SetText(Localize::T("ui_videobox_price"));
        return;
    }
    // A special case is priced in keys. For the others the first price counts when it is at least
    // 1, and GoldPrice otherwise: price 0 with GoldPrice 50 reads "50". When the chosen number is
    // not positive the label is left empty rather than showing 0.
    int price = IsSpecial(*box) ? box->needKeyCount : box->price >= 1 ? box->price : box->GoldPrice;
    priceLabel->SetText(price > 0 ? std::to_string(price) : std::string());
}

void MarketCaseItem::Highlight(bool shown) { ShowObject(_highlight, shown); }

void MarketCaseItem::OnClick() { CaseMenu::ShowCase(_caseId); }

void FreeCaseItem::Describe(engine::Type<FreeCaseItem>& type) {
    type.Base<MarketCaseItem>().Field("OpenCaseDelay", &FreeCaseItem::OpenCaseDelay);
}

std::chrono::sys_seconds FreeCaseItem::NextOpenTime() {
    // A time that was not stored yet, or cannot be parsed, becomes 0, the start of 1970, so the
    // wait counts as over and the first free case is due at once.
    std::optional<std::int64_t> when = data::DataUtils::ParseDateTime(engine::Preferences::GetText(OPEN_TIME_KEY));
    return std::chrono::sys_seconds{std::chrono::seconds(when.value_or(0))};
}

void FreeCaseItem::NextOpenTime(std::chrono::sys_seconds when) {
    // The text has to stay in a form that ParseDateTime reads back in the getter above, or the
    // wait would be lost. It holds whole seconds of UTC and no zone.
    engine::Preferences::SetText(OPEN_TIME_KEY, fmt::format("{:%Y-%m-%d %H:%M:%S}", when));
}

bool FreeCaseItem::FreeCaseAvailable() {
    // The time is tested first, so the video service is not asked while the wait still runs.
    if (NextOpenTime() > ServerNow()) return false;
    return XADS::AdIsReady();
}

void FreeCaseItem::Show() {
    MarketCaseItem::Show();
    // Comes after the base Show, whose SetCnt turns the count on when a case is held.
    if (countLabel) countLabel->object()->SetActive(false);
}

void FreeCaseItem::Enable() {
    MarketCaseItem::Enable();
    if (nameLabel && Velk::IS) nameLabel->SetText(Velk::IS->getLocaleByFI({InventarType::Items, CaseId()}));
}

void FreeCaseItem::Update() {
    if (!priceLabel) return;
    std::int64_t left = (NextOpenTime() - ServerNow()).count();
    float now = static_cast<float>(engine::Time::unscaledNow());
    // Runs on unscaled time, so slowing or pausing the game's time does not hold it up. Asked at
    // 12.0 s, the next question comes at 13.0 s and _available keeps its answer in between. The
    // answer may be out of date once a new wait has begun, which is why both the label and the
    // video mark look at the time left first.
    if (left <= 0 && now >= _nextAsk) {
        // Asking also has the video service make ready, so not every frame.
        _nextAsk = now + 1;
        _available = FreeCaseAvailable();
    }
    // Minutes are not capped at an hour: four hours read 240:00.
    priceLabel->SetText(left > 0     ? Localize::Format("ui_timerformatMinutes", left / 60, left % 60)
                        : _available ? Localize::T("ui_freecase_price")
                                     : std::string());
    // A time, not a price: no coin beside it, and the video's mark once a video opens the case.
    bool video = left <= 0 && _available && Held(CaseId()) < 1;
    // SetCnt can turn a coin on again when the holdings change, so the marks are put right on each
    // frame. Comparing with activeSelf first spares the calls that would change nothing.
    for (auto [mark, shown] :
         {std::pair{_silverCoin, false}, std::pair{_goldCoin, false}, std::pair{_videoCoin, video}}) {
        if (mark && mark->activeSelf() != shown) mark->SetActive(shown);
    }
}

void FreeCaseItem::OnClick() {
    GameParamsScript* profile = Velk::GPS.get();
    FastInventarCnt free = profile && profile->rewardConfig ? profile->rewardConfig->freeCase : FastInventarCnt{};
    // The video is played only when the wait is over and a video is ready, the profile's free
    // reward is this very case, and none is held. Otherwise the press opens the case's screen like
    // that of any other tile, so a case already held is used up before another is earned.
    if (!FreeCaseAvailable() || free.fi != FastInventar{InventarType::Items, CaseId()} || Held(CaseId()) > 0) {
        MarketCaseItem::OnClick();
        return;
    }
    // Copied out of the tile because the grant's callback below holds no reference to it and can
    // run after the tile is gone.
    int item = CaseId();
    auto delay = std::chrono::seconds(static_cast<std::int64_t>(OpenCaseDelay));
    XADS::ShowWithCb("rewardedVideo", profile->deltaVideoTime,
                     engine::Callback<void(bool)>(this,
                                                  [free, item, delay](bool watched) {
                                                      // A video closed early grants nothing and leaves the
                                                      // wait unstarted, so the player can try again. The
                                                      // profile is looked up anew, as it may have gone
                                                      // while the video played.
                                                      if (!watched || !Velk::GPS) return;
                                                      FastInventarCnt granted[] = {free};
                                                      Velk::GPS->giveItems(GameParamsScript::GiveGoldEnum::freeCase,
                                                                           granted,
                                                                           engine::Callback<void()>([item, delay] {
                                                                               // The wait starts here, once the grant has come
                                                                               // through, and not at the press. With the default
                                                                               // delay of 14400 seconds, a case granted at 10:00:00
                                                                               // stores 14:00:00.
                                                                               NextOpenTime(ServerNow() + delay);
                                                                               // Opened at once, as any case that is
                                                                               // given.
                                                                               CaseMenu::OpenReceived(item);
                                                                           }));
                                                  }),
                     "freeCase");
}

void CollectionButtonIcon::Describe(engine::Type<CollectionButtonIcon>& type) {
    type.Field("collectionIco", &CollectionButtonIcon::collectionIco);
}

void CollectionButtonIcon::DetectCollectionIco(int skinId) {
    const data::WeaponSkins* skins = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    // Leaves the present picture alone when something needed is missing or the id is unknown. Past
    // these tests an index outside the icon list clears the picture instead.
    if (!collectionIco || !Velk::ASS2 || !skins || !skins->Contains(skinId)) return;
    const WSkinDescObj* skin = skins->all()[static_cast<std::size_t>(skinId)].get();
    if (!skin) return;
    int collection = static_cast<int>(skin->marketCaseType);
    int set = static_cast<int>(skin->bpCaseType);
    // The collection goes before the set, with 0 meaning no collection: collection 0 and set 3
    // take entry 3 of the set icons, while collection 2 and set 3 take entry 2 of the collection
    // icons.
    const auto& icons = collection != 0 ? Velk::ASS2->collectionIcon : Velk::ASS2->bpCollectionIcon;
    int index = collection != 0 ? collection : set;
    collectionIco->texture = index >= 0 && index < std::ssize(icons) ? icons[static_cast<std::size_t>(index)] : nullptr;
}

void CasesPage::Describe(engine::Type<CasesPage>& type) {
    type.Field("grid", &CasesPage::grid).Field("caseItemPrefab", &CasesPage::caseItemPrefab);
}

void CasesPage::Start() {
    InitializeCommonCases();
    // Set after the call, since InitializeCommonCases returns at once when the flag is already up.
    _initialized = true;
    instance = engine::Ref<CasesPage>(this);
}

void CasesPage::Enable() {
    // Before Start has run there are no tiles to refresh, and Start adds the held cases itself.
    if (!_initialized) return;
    for (const engine::Ref<MarketCaseItem>& item : _items) {
        if (item) item->Highlight(false);
    }
    AddHaveCases();
}

void CasesPage::Destroy() {
    // Cleared only while it still points here, so a page going away late does not unregister one
    // that has taken its place.
    if (instance.get() == this) instance = {};
}

engine::Ref<MarketCaseItem> CasesPage::AddTile(int prefab, int caseId) {
    // An empty result means no tile was added; this covers a missing grid as well as an index past
    // the prefabs or an empty prefab slot.
    if (!grid || prefab >= std::ssize(caseItemPrefab) || !caseItemPrefab[static_cast<std::size_t>(prefab)]) return {};
    engine::Ref<engine::Object> made =
        engine::Instantiate(caseItemPrefab[static_cast<std::size_t>(prefab)], grid->object());
    made->SetName("case" + std::to_string(caseId));
    engine::Ref<MarketCaseItem> tile = made->Get<MarketCaseItem>();
    if (!tile) return {};
    // Bind must come before Show, which reads the id. Show is virtual, so a free case's prefab
    // draws itself in its own way.
    tile->Bind(caseId);
    tile->Show();
    _items.push_back(tile);
    return tile;
}

void CasesPage::InitializeCommonCases() {
    // HighlightSkinCases may have filled the page before Start, and a second run would double the
    // tiles.
    if (_initialized || !_items.empty() || !grid) return;
    // Copied first, so that destroying the children cannot disturb the list being walked.
    std::vector<engine::Object*> old(grid->object()->childList().begin(), grid->object()->childList().end());
    for (engine::Object* child : old) engine::Destroy(engine::Ref<engine::Object>(child));
    std::vector<const CaseDescObj*> cases = data::CaseBox::GetAllCommonCases(false);
    // Order 2 with row 5 gives 205 and so comes after order 1 with row 30, which gives 130. This
    // holds while row indices stay below 100; equal places keep the order they came in.
    engine::StableSort(cases, std::less<>{},
                       [](const CaseDescObj* box) { return box->RowIndex + kOrderWeight * box->order; });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The free case still uses up its turn: as the fourth case (i = 3) it takes tile 2, and
        // the next one (i = 4) takes tile 0.
        bool free = cases[i]->PriceCaseType == kFreeCaseKind;
        AddTile(free ? kFreeTile : static_cast<int>(i & 1), cases[i]->id);
    }
    AddSpecialCases();
    // Has to be last, because it also lays out the grid for all the tiles added before it.
    AddHaveCases();
}

void CasesPage::AddSpecialCases() {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue) return;
    int n = 0;
    for (const auto& desc : catalogue->itemDesc) {
        const auto* box = dynamic_cast<const CaseDescObj*>(desc.get());
        // A special case with neither a key price nor a video to earn it gets no tile. The counter
        // below moves on for accepted cases alone, so skipped items do not break the alternation.
        if (box && !box->hidden && IsSpecial(*box) && (box->needKeyCount > 0 || IsVideoBox(*box))) {
            AddTile(n++ & 1, box->id);
        }
    }
}

void CasesPage::AddHaveCases() {
    // The tiles of the last run leave both lists before new ones are made, otherwise _items would
    // go on naming destroyed tiles and a held case would appear twice.
    for (const engine::Ref<MarketCaseItem>& extra : _extraCasessList) {
        std::erase(_items, extra);
        if (!extra) continue;
        extra->object()->SetActive(false);
        engine::Destroy(extra->object());
    }
    _extraCasessList.clear();
    std::deque<const CaseDescObj*> simple, other;
    for (const CaseDescObj* box : data::CaseBox::GetAllCommonCases(true)) {
        (box->FillType == CaseDescObj::CaseFillType::Simple ? simple : other).push_back(box);
    }
    // Even places take from the other cases and odd ones from the simple cases, until one list
    // runs out and the rest follow from the remaining one. Others X, Y, Z with simple A give X, A,
    // Y, Z. The prefab goes by place and not by kind, so the two looks keep alternating through
    // that tail.
    for (int n = 0;; ++n) {
        int index = n % 2;
        std::deque<const CaseDescObj*>* from = nullptr;
        if (other.empty()) {
            if (simple.empty()) break;
            from = &simple;
        } else {
            from = index == 1 && !simple.empty() ? &simple : &other;
        }
        const CaseDescObj* box = from->front();
        from->pop_front();
        if (engine::Ref<MarketCaseItem> tile = AddTile(index, box->id)) _extraCasessList.push_back(tile);
    }
    if (grid) grid->Reposition();
}

void CasesPage::HighlightSkinCases(int skinId) {
    // The page may be asked for marks before its Start, so the tiles are made now if there are
    // none.
    if (_items.empty()) InitializeCommonCases();
    std::vector<FastInventar> cases = data::CaseBox::FindAllCasesForFI({InventarType::WeaponSkin, skinId});
    for (const engine::Ref<MarketCaseItem>& item : _items) {
        if (!item) continue;
        // Tiles without a match are set to false, which wipes the marks of an earlier skin. Enable
        // wipes the marks too, so a caller has to show the page before asking for them.
        item->Highlight(std::ranges::any_of(
            cases, [&](FastInventar fi) { return fi.type == InventarType::Items && fi.num == item->CaseId(); }));
    }
}

}  // namespace velk
