/*
 * Shows the VIP offer with its remaining time, the player's key count and a price with its
 * currency icon. VIPDialog30 redraws from the profile in Velk::GPS when it is enabled and when a
 * purchase is announced. onBuyClick only sends the request; the new state comes back through the
 * EventBuyVIPDone message, which KeyCounter listens to as well. RealPriceButton is a separate
 * widget that the dialog fills with a ready price text.
 */
#include "game/economy/vip_dialog.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/price_widgets.h"

namespace velk {
namespace {

constexpr float kWithoutEnd = 1;
constexpr double kDay = 86400, kHour = 3600, kMinute = 60;
constexpr int kUnlimitedDays = 30;
constexpr float kIconGap = 8;  // units between a price and its icon

float Now() { return static_cast<float>(engine::Time::unscaledNow()); }

// The first entry of the option's price row is its price in keys. Without a profile the price is
// 0.
int KeyPrice() { return Velk::GPS ? Velk::GPS->vipPrice[VIPDialog30::kOption][0] : 0; }

}  // namespace

void VIPDialog30::Describe(engine::Type<VIPDialog30>& type) {
    type.Field("activate", &VIPDialog30::activate)
        .Field("vipactive", &VIPDialog30::vipactive)
        .Field("expireLabel", &VIPDialog30::expireLabel)
        .Field("givesLabel", &VIPDialog30::givesLabel)
        .Field("buttonBuy", &VIPDialog30::buttonBuy)
        .Field("buttonKey", &VIPDialog30::buttonKey)
        .Message("EventBuyVIPDone", &VIPDialog30::EventBuyVIPDone)
        .Message("onBuyClick", &VIPDialog30::onBuyClick);
}

// Days are rounded up and hours down. 216000 seconds are 2.5 days and read as 3 days; exactly
// 86400 make 1 day, which falls through to 24 hours and 0 minutes; 5400 give 1 hour and 30
// minutes.
std::string VIPDialog30::ExpriteTime(float end) {
    if (end == kWithoutEnd) return {};
    // Whole seconds: the end is a float, whose rounding would put a VIP of exactly 30 days a fraction beyond them.
    double left = std::floor(static_cast<double>(end) - Now());
    auto days = static_cast<int>(std::ceil(left / kDay));
    auto hours = static_cast<int>(std::floor(left / kHour));
    auto minutes = static_cast<int>(std::floor(std::fmod(left, kHour) / kMinute));
    // Exactly 30 days, 2592000 seconds, still show as days; one second more rounds up to 31 and
    // gives the unlimited text.
    if (days > kUnlimitedDays) return Localize::T("is_unlimit");
    if (days > 1) return Localize::T("is_time_left") + Localize::Format("is_days_left", days);
    return Localize::T("is_time_left") + Localize::Format("is_hours_left", hours, minutes);
}

bool VIPDialog30::Running() { return Velk::GPS && Velk::GPS->vipEnd > Now(); }

void VIPDialog30::Enable() { Redraw(); }

void VIPDialog30::EventBuyVIPDone() {
    // A closed dialog can skip the message, as Enable redraws it at the next opening.
    if (object()->active()) Redraw();
}

void VIPDialog30::Redraw() {
    if (buttonBuy) buttonBuy->SetActive(false);
    if (buttonKey) buttonKey->SetActive(true);
    // Each step of this chain may be missing in the layout; the price is then left as it is.
    engine::Ref<KeyButton> keys = buttonKey ? buttonKey->Get<KeyButton>() : nullptr;
    if (engine::Ref<engine::Label> price = keys ? keys->textLabel() : nullptr)
        price->SetText(std::to_string(KeyPrice()));
    // Read once, so that the two panels below get opposite states even if VIP runs out in between.
    bool running = Running();
    if (activate) activate->SetActive(!running);
    if (vipactive) vipactive->SetActive(running);
    if (!running && buttonBuy && Velk::SN) {
        if (engine::Ref<RealPriceButton> price = buttonBuy->GetInChildren<RealPriceButton>(engine::Search::All)) {
            price->SetValueStr(Velk::SN->MoneyNameFor("vip", kOption));
        }
    }
    if (expireLabel && Velk::GPS) expireLabel->SetText(ExpriteTime(Velk::GPS->vipEnd));
    if (givesLabel && Velk::GPS) givesLabel->SetText(Localize::Format("ui_vip_gives", Velk::GPS->vipBonus));
}

void VIPDialog30::onBuyClick(bool store) {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile) return;
    // Holding exactly the price is enough: at a price of 50, 49 keys lead to ShowGold and 50 go
    // on.
    if (profile->keyCount() < KeyPrice()) {
        MainMenu::ShowGold();
        return;
    }
    // The answer is addressed to the object of Velk::IS and not to this dialog, which the store
    // branch switches off right after its request.
    engine::Ref<engine::Object> receiver = Velk::IS ? Velk::IS->object() : nullptr;
    if (store) {
        if (Velk::SN) Velk::SN->BuyVIP(kOption, receiver, "BuyVIPDone");
        object()->SetActive(false);
        return;
    }
    profile->BuyVIP(kOption, receiver, "onBuyVIP");
}

void KeyCounter::Describe(engine::Type<KeyCounter>& type) {
    // The VIP answer sets the key count too, and says so only by its own broadcast.
    type.Field("label", &KeyCounter::label)
        .Message("ItemsCubesUpdate", &KeyCounter::ItemsCubesUpdate)
        .Message("EventBuyVIPDone", &KeyCounter::ItemsCubesUpdate);
}

void KeyCounter::Wake() {
    // The id is looked up once. Without Velk::IS it stays -1, and the label shows 0.
    _itemId = Velk::IS ? Velk::IS->keyItemId() : -1;
    Invalidate();
}

void KeyCounter::Invalidate() {
    const GameParamsScript* profile = Velk::GPS.get();
    if (!label || !profile) return;
    // The id serves as an index into the profile's counts, so both ends are checked; an id outside
    // the list counts as no keys.
    bool held = _itemId >= 0 && _itemId < std::ssize(profile->inventarItems);
    label->SetText(std::to_string(held ? profile->inventarItems[_itemId] : 0));
}

void RealPriceButton::Describe(engine::Type<RealPriceButton>& type) {
    type.Field("str", &RealPriceButton::str)
        .Field("gold", &RealPriceButton::gold)
        .Field("text", &RealPriceButton::text)
        .Field("center", &RealPriceButton::center);
}

// Hides the icon when the platform has none; SetValue then writes the currency name instead. A
// shared_ptr aliased to an empty one owns nothing, so dropping the texture does not delete the
// platform's icon.
void RealPriceButton::Start() {
    const engine::Texture* icon = Velk::SN ? Velk::SN->moneyIconTx() : nullptr;
    if (!gold) return;
    gold->object()->SetActive(icon != nullptr);
    // The platform keeps its icon for the whole run; the widget only borrows it.
    if (icon)
        gold->texture =
            std::shared_ptr<engine::Texture>(std::shared_ptr<engine::Texture>(), const_cast<engine::Texture*>(icon));
}

void RealPriceButton::Update() {
    // Repeated each frame, so the group stays centred when the text or the icon changes its size.
    if (center) Reposition();
}

void RealPriceButton::SetValue(int value) {
    std::string shown = std::to_string(value);
    if (Velk::SN && !Velk::SN->moneyIconTx()) shown += " " + Velk::SN->moneyName();
    // The format comes from the layout at run time, hence fmt::runtime; a malformed one throws
    // fmt::format_error here. With "{0}", a price of 120 and no icon, the label reads 120 and the
    // currency name.
    if (text) text->SetText(fmt::format(fmt::runtime(str), shown));
    if (center) Reposition();
}

// Takes a finished text: neither the format nor the currency name is applied.
void RealPriceButton::SetValueStr(std::string value) {
    if (text) text->SetText(std::move(value));
    if (center) Reposition();
}

// Places both widgets by their centres around 0. A text of 40 and an icon of 24 with the gap of 8
// span 72, so left is -36, the text sits at -16 and the icon at 24.
void RealPriceButton::Reposition() {
    if (!text || !gold) return;
    float wt = text->size.x, wg = gold->size.x;
    float left = -(wt + wg + kIconGap) / 2;
    text->object()->SetLocalPosition({left + wt / 2, 0, 0});
    gold->object()->SetLocalPosition({left + wt + kIconGap + wg / 2, 0, 0});
}

}  // namespace velk
