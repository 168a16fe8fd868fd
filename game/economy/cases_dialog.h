#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"
#include "game/economy/case_answer.h"

/// The dialogs that open the cases which are no collection's: "dialog_case" for a case of character skins and
/// clothes, whose prize shows in "dialog_casegift", and "dialog_box" for a box, whose kinds of prize show with their
/// chances and whose three prizes turn over in "dialog_openbox". Either opens an owned one (paying the unpacking
/// silver of its case type) or one for its keys; the backend draws what it gives.
namespace velk {

struct CaseDescObj;

class CasesDialog : public engine::Component {
public:
    static void Describe(engine::Type<CasesDialog>& type);

    static constexpr std::string_view kCaseDialog = "dialog_case";
    static constexpr std::string_view kBoxDialog = "dialog_box";

    /// Opens the case or box that can drop the thing; nothing for a thing that no such case drops.
    static void ShowDialog(FastInventar fi);
    /// Opens a case item in its dialog: a box in "dialog_box", any other case in "dialog_case".
    static engine::Ref<CasesDialog> OpenCase(int item);
    /// Opens a box that the player was just given, straight into its prize cards.
    static void OpenReceived(int item);
    /// The first case item of the type, or (None, 0).
    static FastInventar DetectFI(CaseType ct);
    /// The picture of the case of the thing's case type; none when there is no such case.
    static std::shared_ptr<engine::Texture> DetectCaseIco(FastInventar fi);
    /// Applies a case answer for the dialog and shows what it gave.
    static void onStaticUnbox(engine::Ref<CasesDialog> origDlg, const engine::Value& ans);

    void Open();
    void onOpenBtn();
    void onUnbox(const data::CaseAnswer& answer);
    /// The broadcast "ItemsCubesUpdate": the buttons follow the holdings.
    void OnItemsCubesUpdate() { ItemsCubesUpdate(); }

    const std::vector<data::CaseGift>& gifts() const { return _gifts; }

    engine::Ref<engine::Object> btn;        // opens an owned one
    engine::Ref<engine::Object> btnKey;     // opens one for its keys
    engine::Ref<engine::Label> keyLabel;    // the keys it takes
    engine::Ref<engine::Object> container;  // the contents list
    engine::Ref<engine::Object> itemPrefab;
    engine::Ref<engine::UiTexture> icon;
    engine::Ref<engine::Label> titleLabel, descLabel, countLabel;
    CaseType caseType = CaseType::None;
    FastInventar fi;

protected:
    virtual void ShowGift();
    virtual void ItemsCubesUpdate();
    virtual bool IsCanBuy() const;
    virtual void DoOpenCase();
    virtual void DoBuyCase();
    virtual void SelectItemsForMenu() {}
    /// What a kind of dialog sets up once the holdings are shown.
    virtual void InternalOpen() {}

    const CaseDescObj* Case() const;
    int Owned() const;
    int NeedKeys() const;
    void ShowButtons(bool open, bool pay);
    /// Opening for keys: the key shop when they fall short.
    void DoBuyCaseKey();
    void ClearContainer();
    void Broadcast();

    FastInventar _gift{InventarType::None, 0};
    FastInventar _box{InventarType::None, 0};
    std::vector<data::CaseGift> _gifts;

private:
    /// What was taken before the request, given back when the backend refuses.
    struct Deduction {
        int item = -1, items = 0, keys = 0, silver = 0;
    };
    void Restore();

    Deduction _taken;
};

class BoxesDialog : public CasesDialog {
public:
    static void Describe(engine::Type<BoxesDialog>& type);

protected:
    void ShowGift() override;
    void ItemsCubesUpdate() override;
    bool IsCanBuy() const override { return true; }
    void DoBuyCase() override;
    void SelectItemsForMenu() override;
};

/// "dialog_revarded": the video box, one for each rewarded video watched to the end, up to five in a period of a day;
/// a box held opens as any box does. The backend counts the boxes of the period itself, so the counters kept here
/// only tell the player how many are left.
class RewardedBoxesDialog : public BoxesDialog {
public:
    static void Describe(engine::Type<RewardedBoxesDialog>& type);

    static constexpr std::string_view kName = "dialog_revarded";
    static constexpr std::string_view DAYKEY = "rv.unxitime_1";
    static constexpr std::string_view STEPKEY = "rv.turn_1";
    static constexpr int kVideosInPeriod = 5;
    static constexpr std::int64_t kPeriod = 24 * 3600;  // seconds

    /// Opens the dialog on the video box.
    static void Show();

    /// Plays a video; watched to the end, the backend grants a box.
    void onRewardedButton();
    void Redraw();

    engine::Ref<engine::Label> resetLabel;       // the time left in the period
    engine::Ref<engine::Object> rewardButton;    // watch a video
    engine::Ref<engine::Label> videoCountLabel;  // videos watched in the period

    void Wake() override;
    void Update() override;

protected:
    void ItemsCubesUpdate() override;
    void InternalOpen() override;

private:
    static std::int64_t Now();
    void ShowCountdown();
    void Granted();
    /// The backend gave no box for the video, which has been said: the counts are drawn again.
    void Refused();
    void AskReady();

    int _bonusStep = 0;
    std::int64_t _bonusDay = 0;  // Unix seconds of the period's start
    bool _asking = false;
    float _nextAsk = 0;  // application seconds: a video closed early tells nothing, so readiness is asked again
};

/// The picture of the case that drops a thing, on the button that leads to that case.
class CaseButtonIcon : public engine::Component {
public:
    static void Describe(engine::Type<CaseButtonIcon>& type);

    /// Shows the case that drops the thing, a box at its own width; nothing changes when no case drops it.
    void DetectCaseIco(FastInventar fi);

    engine::Ref<engine::UiTexture> caseIco;
    float caseWidth = 40;  // units
    float boxWidth = 40;
};

}  // namespace velk
