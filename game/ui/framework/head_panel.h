#pragma once

#include <vector>

#include "engine/widgets/button.h"
#include "engine/widgets/toggle.h"

namespace velk {

/// The tab header of a tabbed menu root: it shows the home view or exactly one tab, dresses the top bar for it, and
/// keeps a history, so that closing a tab returns to the one it replaced, or home when there is none.
class HeadPanel : public engine::Component {
public:
    static void Describe(engine::Type<HeadPanel>& type);

    std::vector<engine::Ref<engine::Toggle>> btn;  // toggle i opens tab i; may be shorter than `tab`
    /// Index = tab number. The home view's siblings that are not listed join at the end, in scene order.
    std::vector<engine::Ref<engine::Object>> tab;
    engine::Ref<engine::Object> home;
    engine::Ref<engine::Object> quit;
    engine::Ref<engine::Button> BurgerButton;
    engine::Ref<engine::Button> HomeButton;
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Object> toolbar;
    /// The money display of tabs, then the gold display (which may be none).
    std::vector<engine::Ref<engine::Object>> currency;
    engine::Ref<engine::Object> Money;  // the home view's

    /// -1 shows the home view.
    void select(int index, bool push);
    void select(const engine::Ref<engine::Toggle>& toggle);
    engine::Ref<engine::Toggle> current() const;
    engine::Ref<engine::Object> currentTab() const { return currentTab_; }
    const std::vector<engine::Ref<engine::Object>>& history() const { return history_; }
    int IndexOf(const engine::Ref<engine::Object>& tabObject) const;

    /// With a tab: when the history holds it, the history is emptied, and unless it is the current tab nothing more
    /// happens. Then the current tab closes and the newest one remembered, or the home view, shows.
    void CloseAndPop(const engine::Ref<engine::Object>& onlyCurrent);
    void CloseAll() { CloseAndPop({}); }
    /// Drops the newest history entry, whichever tab is named.
    void Forget(const engine::Ref<engine::Object>& tabObject);
    void ForgetAll() { history_.clear(); }
    engine::Ref<engine::Object> FindTabObject(std::string_view name) const;
    template <class T>
    engine::Ref<T> FindTab(std::string_view name) const {
        engine::Ref<engine::Object> found = FindTabObject(name);
        return found ? found->GetInChildren<T>(engine::Search::All) : engine::Ref<T>();
    }
    /// The tab being returned to while a close runs.
    static engine::Ref<engine::Object> currentHistoryPop();

    void OnHomeClick();
    void onMenu();
    void onMenuNum(int numMenu);
    void onBurgerClick();
    void onQuit();
    void onOptions();
    /// The store's gold page.
    void onBank();

    void Enable() override;
    void Start() override;
    void Disable() override;

private:
    void Init();
    void CompleteTabs();
    void DressTopBar();

    bool isInit = false;
    engine::Ref<engine::Object> currentTab_;
    std::vector<engine::Ref<engine::Object>> history_;  // newest last
};

/// How the top bar looks while a tab shows. A tab without one shows the close button and no money.
class HeadTab : public engine::Component {
public:
    static void Describe(engine::Type<HeadTab>& type);

    bool hideCloseButton = false;
    bool hideMoney = false;
    bool showRuby = false;
    /// Further names by which the tab is opened.
    std::vector<std::string> aliases;
};

}  // namespace velk
