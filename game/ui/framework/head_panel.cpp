/*
 * Switches a menu between its home view and its tabs. Toggle changes, menu messages and closes all
 * end in select(int, bool), which hides the other tabs, updates the history and the current tab,
 * and then has DressTopBar set the bar from that state. A toggle's position in `btn` is its tab's
 * position in `tab`, so the order of both lists must match. Init has to run before the toggles
 * have any effect, and Enable or Start, whichever comes first, runs it.
 */
#include "game/ui/framework/head_panel.h"

#include <algorithm>

#include "engine/widgets/grid.h"
#include "game/core/velk.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/screens/burger_popup.h"

namespace velk {
namespace {

// Shared by all header panels and set only while CloseAndPop runs its select, so code called from
// that select can tell a return from a fresh opening.
engine::Ref<engine::Object> returningTo;

// An unset field is skipped, so a menu may leave out parts of the bar.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
    if (component) component->object()->SetActive(shown);
}

}  // namespace

void HeadPanel::Describe(engine::Type<HeadPanel>& type) {
    type.Field("btn", &HeadPanel::btn)
        .Field("tab", &HeadPanel::tab)
        .Field("home", &HeadPanel::home)
        .Field("quit", &HeadPanel::quit)
        .Field("BurgerButton", &HeadPanel::BurgerButton)
        .Field("HomeButton", &HeadPanel::HomeButton)
        .Field("close", &HeadPanel::close)
        .Field("toolbar", &HeadPanel::toolbar)
        .Field("currency", &HeadPanel::currency)
        .Field("Money", &HeadPanel::Money)
        .Message("OnHomeClick", &HeadPanel::OnHomeClick)
        .Message("CloseAll", &HeadPanel::CloseAll)
        .Message("onMenuNum", &HeadPanel::onMenuNum)
        .Message("onBurgerClick", &HeadPanel::onBurgerClick)
        .Message("onQuit", &HeadPanel::onQuit)
        .Message("onOptions", &HeadPanel::onOptions)
        .Message("onBank", &HeadPanel::onBank);
}

engine::Ref<engine::Object> HeadPanel::currentHistoryPop() { return returningTo; }

// An empty reference gives -1 even when `tab` has an empty slot that would match it.
int HeadPanel::IndexOf(const engine::Ref<engine::Object>& tabObject) const {
    auto found = std::ranges::find(tab, tabObject);
    return tabObject && found != tab.end() ? static_cast<int>(found - tab.begin()) : -1;
}

// The first match in list order wins, by name or alias alike: an alias on tab 0 is found before a
// tab 3 that has that very name.
engine::Ref<engine::Object> HeadPanel::FindTabObject(std::string_view name) const {
    for (const engine::Ref<engine::Object>& candidate : tab) {
        if (!candidate) continue;
        if (candidate->name() == name) return candidate;
        engine::Ref<HeadTab> head = candidate->Get<HeadTab>();
        if (head && std::ranges::find(head->aliases, name) != head->aliases.end()) return candidate;
    }
    return {};
}

// Empty on the home view and for a tab past the end of `btn`.
engine::Ref<engine::Toggle> HeadPanel::current() const {
    int index = IndexOf(currentTab_);
    return index >= 0 && index < static_cast<int>(btn.size()) ? btn[index] : engine::Ref<engine::Toggle>();
}

void HeadPanel::select(int index, bool push) {
    int count = static_cast<int>(tab.size());
    engine::Ref<engine::Toggle> toggle = index >= 0 && index < static_cast<int>(btn.size()) ? btn[index] : nullptr;
    // Tab toggles act as push buttons: off again at once, so that the next press turns them on.
    if (toggle) toggle->SetValue(false);
    // Pressing the current tab's own toggle skips the hiding, since the other tabs are hidden
    // already.
    if (!toggle || toggle != current()) {
        for (int other = 0; other < count; ++other) {
            if (other != index) Show(tab[other], false);
        }
    }
    engine::Ref<engine::Object> next = index >= 0 && index < count ? tab[index] : nullptr;
    // A tab enters the history once at most. From A, opening B gives [A]; opening A again gives
    // [A, B]; opening B once more adds nothing, as A is already there. Going home with `push`
    // remembers the tab as well.
    if (push && currentTab_ && next != currentTab_ && std::ranges::find(history_, currentTab_) == history_.end()) {
        history_.push_back(currentTab_);
    }
    Show(home, index == -1);
    // Cleared before the next tab is switched on, so whatever runs during that SetActive finds no
    // current tab yet.
    currentTab_ = {};
    if (index != -1 && next) {
        next->SetActive(true);
        currentTab_ = next;
    }
    DressTopBar();
}

void HeadPanel::select(const engine::Ref<engine::Toggle>& toggle) {
    // An empty or unlisted toggle gives -1 and so leads to the home view.
    auto found = std::ranges::find(btn, toggle);
    select(toggle && found != btn.end() ? static_cast<int>(found - btn.begin()) : -1, true);
}

void HeadPanel::DressTopBar() {
    bool onHome = !currentTab_;
    engine::Ref<HeadTab> dress = currentTab_ ? currentTab_->Get<HeadTab>() : nullptr;
    Show(BurgerButton, onHome);
    Show(HomeButton, !onHome);
    Show(close, !onHome && (!dress || !dress->hideCloseButton));
    Show(Money, onHome && !Velk::BCS);  // the home view's money shows outside a battle only
    if (!currency.empty()) Show(currency[0], dress && !dress->hideMoney);
    if (currency.size() > 1) Show(currency[1], dress && dress->showRuby);
    Show(toolbar, onHome);
}

void HeadPanel::CloseAndPop(const engine::Ref<engine::Object>& onlyCurrent) {
    // With history [A, B] and A showing again, closing A by name empties the list and goes home,
    // while a close without a name would return to B.
    if (onlyCurrent && std::ranges::find(history_, onlyCurrent) != history_.end()) history_.clear();
    if (onlyCurrent && onlyCurrent != currentTab_) return;
    int target = -1;
    if (!history_.empty()) {
        returningTo = history_.back();
        history_.pop_back();
        target = IndexOf(returningTo);
    }
    // Without a push, or the tab being closed would be remembered and the next close would bring
    // it back. An empty history, or an entry no longer in `tab`, leaves the target at -1, the home
    // view.
    select(target, false);
    returningTo = {};
}

void HeadPanel::Forget(const engine::Ref<engine::Object>&) {
    if (!history_.empty()) history_.pop_back();
}

void HeadPanel::OnHomeClick() {
    history_.clear();
    select(-1, false);
}

void HeadPanel::onMenu() {
    engine::Ref<engine::Toggle> toggle = engine::Toggle::current();
    // The value test keeps a change to off, such as the reset in select, from selecting again.
    if (toggle && toggle->value()) select(toggle);
}

void HeadPanel::onMenuNum(int numMenu) {
    // If one press arrives both here and through onMenu, the first select turns the toggle off and
    // the second call does nothing.
    if (numMenu >= 0 && numMenu < static_cast<int>(btn.size()) && btn[numMenu] && btn[numMenu]->value()) {
        select(btn[numMenu]);
    }
}

void HeadPanel::onBurgerClick() {
    if (engine::Ref<BurgerPopup> popup = Lox2UI::Find<BurgerPopup>("burger_popup")) popup->object()->SetActive(true);
}

void HeadPanel::onQuit() { Lox2UI::FindAndOpenDialog("dialog_exit"); }

void HeadPanel::onOptions() { Lox2Menu::OpenTab("OPTIONS_QD", true); }

void HeadPanel::onBank() { MainMenu::ShowGold(); }

void HeadPanel::Init() {
    // Quit shows on the desktop, which is the game's only platform.
    Show(quit, true);
    for (const engine::Ref<engine::Toggle>& toggle : btn) {
        if (!toggle) continue;
        toggle->changed.Add(this, [this](bool) { onMenu(); });
        // Goes with select, which turns the pressed toggle off at once and so leaves none on.
        toggle->optionCanBeNone = true;
    }
    if (home) select(-1, true);
    isInit = true;
    CompleteTabs();
}

void HeadPanel::CompleteTabs() {
    if (!home || !home->parent()) return;
    // Appending keeps the listed tabs at the numbers their toggles use: with two listed and one
    // further sibling, that one becomes tab 2.
    for (const engine::Ref<engine::Object>& child : home->parent()->children()) {
        if (child != home && std::ranges::find(tab, child) == tab.end()) tab.push_back(child);
    }
}

void HeadPanel::Enable() {
    if (!isInit) Init();
}

void HeadPanel::Start() {
    if (!isInit) Init();
    if (engine::Ref<engine::Grid> grid = toolbar ? toolbar->Get<engine::Grid>() : nullptr) grid->Reposition();
}

void HeadPanel::Disable() {
    // The open tab goes into the history, so a close after the panel returns can show it again. An
    // object about to be destroyed is left alone.
    if (isInit && !object()->doomed()) select(-1, true);
}

void HeadTab::Describe(engine::Type<HeadTab>& type) {
    type.Field("hideCloseButton", &HeadTab::hideCloseButton)
        .Field("hideMoney", &HeadTab::hideMoney)
        .Field("showRuby", &HeadTab::showRuby)
        .Field("aliases", &HeadTab::aliases);
}

}  // namespace velk
