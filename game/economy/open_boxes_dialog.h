#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"

/// What the player has just received: "dialog_openbox" turns the prize cards of an opened box over one after another,
/// and "dialog_casegift" shows one received thing with its icon, a title by its kind and its count. The prize cards
/// dialog also offers a free box for a rewarded video once a day, with a countdown until the next.
namespace velk {

class CardPrize;
class ItemDescIcon;

class OpenBoxesDialog : public engine::Component {
public:
    static void Describe(engine::Type<OpenBoxesDialog>& type);

    static constexpr std::string_view kName = "dialog_openbox";
    static constexpr float kRevealStep = 0.5f;  // seconds between two cards

    /// Lays the cards out for the gifts, face down, and starts turning them; cards beyond the gifts show their lock.
    void Open();
    /// Closes once every card is shown.
    void onDoneClick();
    bool showAll() const { return _showAll; }

    /// The free box's countdown is over: the stored time of the next video is not later than the server's clock.
    static bool WatchTimerExpired();
    /// When the next free box may be taken; absent, long past.
    static std::chrono::sys_seconds nextWatchTime();
    static void nextWatchTime(std::chrono::sys_seconds when);
    static constexpr std::string_view WATCH_TIME_KEY = "adsPack_nextWatchTime";

    /// Opens `_box` through the backend, paid with an owned one or its keys; its prizes turn over here.
    void OpenBox();
    /// The open button: asks whether to watch a video for the free box.
    void OnRevardedSuccess();
    /// Plays the video; watched to the end, the backend grants the day's box, which opens here.
    void OnRevardedClick();
    void RedrawButtons();
    void UpdateTimer();

    std::vector<engine::Ref<CardPrize>> _cards;
    engine::Ref<engine::Object> doneButton;  // shown once every card is
    engine::Ref<engine::Object> _openButton;
    engine::Ref<engine::Object> _comeLaterLabel;  // while no video is ready
    engine::Ref<engine::Label> _watchTimerLabel;
    std::vector<FastInventarCnt> _gifts;
    FastInventar _box;

    void Enable() override;
    void Update() override;

private:
    engine::Routine Reveal();

    bool _showAll = false;
    float _lastUpdateTime = 0;               // the buttons are not redrawn before this
    bool _asking = false;                    // a readiness answer is awaited
    std::vector<engine::Color> _lockColors;  // of each card's lock as the scene made it
    engine::RoutineHandle _revealing;
};

class CaseGiftDialog : public engine::Component {
public:
    static void Describe(engine::Type<CaseGiftDialog>& type);

    static constexpr std::string_view kName = "dialog_casegift";

    /// Shows `fi` with `giveCnt`, which it then forgets. A replacement pack is a case's result.
    void Open(bool isReplacementPack);
    void onOk() { object()->SetActive(false); }

    FastInventar fi;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> title, count;
    engine::Ref<ItemDescIcon> item;  // optional: names the thing in the colour of its rarity
    int giveCnt = 0;
    int ItemsTextureWidth = 170;
    int CoinsTextureWidth = 100;
};

}  // namespace velk
