#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The cases page of the store: a tile for each case on sale, then the boxes and outfit cases that open for keys, then
/// one for each case the player holds that is not on sale. A tile shows the case's picture, name and price, or how many
/// the player holds; a press opens the case's screen. A skin screen may ask the page to mark the cases that can drop a
/// skin.
namespace velk {

class MarketCaseItem : public engine::Component {
public:
    static void Describe(engine::Type<MarketCaseItem>& type);

    int CaseId() const { return _caseId; }
    void Bind(int caseId) { _caseId = caseId; }
    virtual void Show();
    void SetCnt();
    void Highlight(bool shown);
    virtual void OnClick();

    engine::Ref<engine::UiTexture> icoTx;
    engine::Ref<engine::Label> nameLabel, priceLabel, countLabel;
    engine::Ref<engine::Object> _highlight;
    engine::Ref<engine::Object> _silverCoin, _goldCoin, _keyCoin, _videoCoin;

    void Enable() override;

private:
    int _caseId = 0;
};

/// The free case's tile: it counts down to the time when a video opens the next free case, and once that has come a
/// press plays the video, after which the backend grants the case and it opens on its screen at once.
class FreeCaseItem : public MarketCaseItem {
public:
    static void Describe(engine::Type<FreeCaseItem>& type);

    static constexpr std::string_view OPEN_TIME_KEY = "nextFreeCaseOpenTime";

    /// The next free case's time has come and a video is ready.
    static bool FreeCaseAvailable();
    static std::chrono::sys_seconds NextOpenTime();
    static void NextOpenTime(std::chrono::sys_seconds when);

    float OpenCaseDelay = 4 * 3600;  // seconds from one free case to the next

    void Show() override;
    void OnClick() override;
    void Enable() override;
    void Update() override;

private:
    bool _available = false;
    float _nextAsk = 0;  // application seconds
};

/// The emblem of a weapon skin's collection, or of its set of the pass.
class CollectionButtonIcon : public engine::Component {
public:
    static void Describe(engine::Type<CollectionButtonIcon>& type);

    void DetectCollectionIco(int skinId);

    engine::Ref<engine::UiTexture> collectionIco;
};

class CasesPage : public engine::Component {
public:
    static void Describe(engine::Type<CasesPage>& type);

    static engine::Ref<CasesPage> Instance() { return instance; }
    /// Marks the tiles of the cases that may hold the weapon skin, and only those.
    void HighlightSkinCases(int skinId);
    const std::vector<engine::Ref<MarketCaseItem>>& items() const { return _items; }

    engine::Ref<engine::Grid> grid;
    std::vector<engine::Ref<engine::Object>> caseItemPrefab;  // two tiles that take turns

    void Start() override;
    void Enable() override;
    void Destroy() override;

private:
    void InitializeCommonCases();
    /// The boxes and outfit cases, which open for keys, and the video box.
    void AddSpecialCases();
    void AddHaveCases();
    engine::Ref<MarketCaseItem> AddTile(int prefab, int caseId);

    static inline engine::Ref<CasesPage> instance;
    std::vector<engine::Ref<MarketCaseItem>> _items;
    std::vector<engine::Ref<MarketCaseItem>> _extraCasessList;
    bool _initialized = false;
};

}  // namespace velk
