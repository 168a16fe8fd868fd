/*
 * Holds the current UI root, menu and tabbed menu root in file-wide references, through which the
 * static methods work; most of these quietly do nothing while the reference they need is empty.
 * Roots register themselves in Wake, and menus report through Enable, Disable and Destroy, so that
 * one menu at a time is current. Dialog calls go on to ModalPanel, tab calls to the header of the
 * registered Lox2Menu. Escape is offered to whatever lies on top first, one layer for each press.
 */
#include "game/ui/framework/menu_roots.h"

#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/host/http.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/widgets/sprite.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/text/lox_localize.h"
#include "game/core/velk.h"
#include "game/platform/simulated_payment_menu.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/head_panel.h"
#include "game/ui/framework/virtual_screen.h"
#include "game/ui/screens/burger_popup.h"

namespace velk {
namespace {

engine::Ref<Lox2UI> uiRoot;
engine::Ref<engine::Object> menu;
engine::Ref<Lox2Menu> menuRoot;
// The text BeginLoading showed last. EndLoading keeps it, so a later root can show it again.
std::optional<std::string> loadingText;
// Whether a menu root is current, for the application's state holder to read.
bool shown = false;

void TellMenuShown(bool isShown) { shown = isShown; }

// Searches a child's whole subtree before its next sibling, so of two objects with one name a deep
// one under the first child beats a direct second child. The starting object itself is not tested.
engine::Ref<engine::Object> FindDepthFirst(engine::Object& object, std::string_view name) {
    for (engine::Object* child : object.childList()) {
        if (child->name() == name) return child;
        if (engine::Ref<engine::Object> found = FindDepthFirst(*child, name)) return found;
    }
    return {};
}

void ShowBox(std::string_view name, std::string text, engine::Action handler) {
    engine::Ref<MessageBox> box = Lox2UI::FindAndOpenDialog<MessageBox>(name);
    // With no such box the handler is dropped without being run.
    if (!box) return;
    // The box is shared by all who open it, so the previous opener's handler must go, or a press
    // would run both.
    box->handler.Clear();
    box->handler.Add(std::move(handler));
    if (box->label) box->label->SetText(std::move(text));
}

}  // namespace

void Lox2UI::Describe(engine::Type<Lox2UI>& type) {
    type.Field("loading", &Lox2UI::loading)
        .Message("FindAndOpenDialog", &Lox2UI::OpenDialogMessage)
        .Message("CloseAllDialogs", &Lox2UI::CloseAllMessage);
}

engine::Ref<Lox2UI> Lox2UI::instance() { return uiRoot; }

void Lox2UI::LoadTexture(const engine::Ref<engine::UiTexture>& texture, std::string_view url) {
    // Pictures from outside: a menu's needs stay well under this.
    constexpr int kLargestSide = 2048;
    // 8 << 20 is 8,388,608 bytes, or 8 MiB, tested before the picture is decoded.
    constexpr std::size_t kLargestBytes = 8 << 20;
    if (!texture) return;
    // A copy, because the answer may come after the text behind `url` is gone.
    std::string address(url);
    engine::HttpGet(url, engine::HttpCallback(texture.get(), [texture, address](const engine::HttpAnswer& answer) {
                        if (!answer.ok())
                            return engine::LogWarning("The picture {} did not come: {}", address, answer.error);
                        if (answer.body.size() > kLargestBytes) {
                            return engine::LogError("The picture {} of {} bytes is too large", address,
                                                    answer.body.size());
                        }
                        std::shared_ptr<engine::Texture> picture =
                            engine::Texture::FromImageBytes(answer.body, address, kLargestSide);
                        // The widget may have gone while the picture was on its way, hence the
                        // second test. After any failure it keeps what it showed, and its object
                        // is not switched on.
                        if (!picture || !texture) return;
                        texture->texture = std::move(picture);
                        texture->object()->SetActive(true);
                    }));
}

engine::Ref<engine::Object> Lox2UI::FindObjectNamed(std::string_view name) {
    return uiRoot ? FindDepthFirst(*uiRoot->object(), name) : engine::Ref<engine::Object>();
}

void Lox2UI::FindAndOpenDialog(std::string_view name) { FindAndOpenDialog<ModalChild>(name); }

void Lox2UI::OpenDialogInTurn(std::string_view name) {
    if (engine::Ref<ModalChild> dialog = FindDialog<ModalChild>(name)) ModalPanel::OpenInTurn(*dialog);
}

void Lox2UI::CloseAllDialogs() { ModalPanel::CloseAll(); }

void Lox2UI::MessageBox(std::string text, engine::Action handler) {
    ShowBox("dialog_message", std::move(text), std::move(handler));
}

void Lox2UI::PushBox(std::string text, engine::Action handler) {
    ShowBox("push_invite", std::move(text), std::move(handler));
}

engine::Ref<engine::Object> Lox2UI::currentMenu() { return menu; }

void Lox2UI::SetCurrentMenu(const engine::Ref<engine::Object>& newMenu) {
    if (!newMenu) return;
    TellMenuShown(true);
    if (newMenu == menu) return;
    // The new menu is stored before the old one is switched off, because that leads through
    // Disable to CloseMenu. There the old menu no longer matches `menu`; in the other order it
    // would clear the reference and report that no menu is shown.
    engine::Ref<engine::Object> previous = std::exchange(menu, newMenu);
    if (previous) previous->SetActive(false);
    // A menu that got here through its own Enable is on already. For one switched on here, the
    // nested call from Enable ends at the equality test above.
    if (!newMenu->activeSelf()) newMenu->SetActive(true);
}

void Lox2UI::CloseMenu(engine::Object& closed) {
    // Only the current menu clears the reference, so a late Disable or Destroy of a replaced menu
    // changes nothing, and neither does the second call when a menu gets both.
    if (menu.get() == &closed) menu = {};
    TellMenuShown(static_cast<bool>(menu));
}

bool Lox2UI::menuShown() { return shown; }

void Lox2UI::Wake() {
    uiRoot = this;
    if (menu) TellMenuShown(false);
    menu = {};
    if (loading) return;
    // Used when the scene sets no overlay of its own. If the template is missing too, BeginLoading
    // and EndLoading do nothing.
    if (engine::Ref<engine::Object> overlay = engine::LoadTemplate("ui/loading")) {
        loading = engine::Instantiate(overlay, object());
    }
}

void Lox2UI::BeginLoading(std::optional<std::string> state) {
    if (!uiRoot || !uiRoot->loading) return;
    engine::Object& overlay = *uiRoot->loading;
    overlay.SetActive(true);
    // No state gives the standard text, "!" repeats the last one (empty if there was none), and
    // anything else is shown as it is. After BeginLoading("Joining"), a new root that calls
    // BeginLoading("!") shows "Joining" again.
    std::string text = !state ? Localize::T("ui_loading") : *state == "!" ? loadingText.value_or("") : *state;
    if (engine::Ref<engine::Object> label = overlay.FindDescendant("text")) {
        // Its localizing component would put the key's text back.
        if (engine::Ref<LoxLocalize> localizing = label->Get<LoxLocalize>()) localizing->SetEnabled(false);
        if (engine::Ref<engine::Label> shown = label->Get<engine::Label>()) shown->SetText(text);
    }
    loadingText = std::move(text);
}

void Lox2UI::EndLoading() {
    if (uiRoot && uiRoot->loading) uiRoot->loading->SetActive(false);
}

std::string Lox2UI::LoadingState() { return loadingText ? *loadingText : Localize::T("ui_loading"); }

void Lox2UI::Start() {
    ui::VUI::Recompute();
    // A scene loaded while the game waits keeps showing the wait.
    if (Velk::OH && Velk::OH->isLoading()) {
        BeginLoading("!");
    } else {
        // Also hides an overlay that came switched on from the scene or the template.
        EndLoading();
    }
}

void Lox2UI::Update() { ui::VUI::Recompute(); }

void Lox2MenuBase::Describe(engine::Type<Lox2MenuBase>& type) { type.Base<engine::Component>(); }

void Lox2MenuBase::Enable() { Lox2UI::SetCurrentMenu(object()); }

void Lox2MenuBase::Disable() { Lox2UI::CloseMenu(*object()); }

void Lox2MenuBase::Destroy() { Lox2UI::CloseMenu(*object()); }

void Lox2Menu::Describe(engine::Type<Lox2Menu>& type) {
    type.Base<Lox2MenuBase>()
        .Field("head", &Lox2Menu::head)
        .Message("OpenTab", &Lox2Menu::OpenTabMessage)
        .Message("CloseAndPopTab", &Lox2Menu::CloseAndPopMessage);
}

engine::Ref<Lox2Menu> Lox2Menu::instance() { return menuRoot; }

engine::Ref<engine::Object> Lox2Menu::FindChild(std::string_view name) {
    if (!menuRoot) return {};
    for (engine::Object* child : menuRoot->object()->childList()) {
        if (child->name() == name) return child;
    }
    return {};
}

engine::Ref<engine::Object> Lox2Menu::OpenTab(std::string_view name, bool push) {
    if (!menuRoot || !menuRoot->head) return {};
    HeadPanel& header = *menuRoot->head;
    engine::Ref<engine::Object> found = header.FindTabObject(name);
    if (!found) return {};
    int index = header.IndexOf(found);
    // Tabs may outnumber toggles: with three toggles, tab 4 has none and is selected directly.
    engine::Ref<engine::Toggle> toggle = index < static_cast<int>(header.btn.size()) ? header.btn[index] : nullptr;
    if (toggle && toggle->live()) {
        // The change reaches HeadPanel::onMenu, which selects with a push. So `push` matters only
        // for tabs without a toggle.
        toggle->SetValue(true);
    } else if (toggle) {
        // A hidden toggle tells nobody of its change (the home view's, while a tab shows): open as its press would.
        header.select(index, true);
    } else {
        header.select(index, push);
    }
    return found;
}

void Lox2Menu::CloseTab(std::string_view name) {
    if (!menuRoot || !menuRoot->head) return;
    engine::Ref<engine::Object> found = menuRoot->head->FindTabObject(name);
    // An unknown name closes nothing, rather than whatever tab shows.
    if (found) menuRoot->head->CloseAndPop(found);
}

void Lox2Menu::CloseTab() {
    // Goes home but remembers the tab, so a following CloseAndPopTab shows it again.
    if (menuRoot && menuRoot->head) menuRoot->head->select(-1, true);
}

void Lox2Menu::CloseAndPopTab() {
    if (menuRoot && menuRoot->head) menuRoot->head->CloseAndPop({});
}

void Lox2Menu::Forget(std::string_view name) {
    if (!menuRoot || !menuRoot->head) return;
    engine::Ref<engine::Object> found = menuRoot->head->FindTabObject(name);
    menuRoot->head->Forget(found);
    if (found) found->SetActive(false);
}

// The order of the tests is the order in which things lie over each other, and each branch
// returns, so one press never closes two layers. The payment screen alone can pass the key on, by
// returning false.
void Lox2Menu::HandleEscape() {
    // The publisher's payment screen lies over everything while it asks: Escape cancels the payment.
    if (engine::Ref<SimulatedPaymentMenu> payment = Lox2UI::Find<SimulatedPaymentMenu>("simulated_payment");
        payment && payment->object()->active() && payment->OnEscape())
        return;
    if (engine::Ref<ModalChild> dialog = ModalPanel::currentDialog()) {
        // The first open dialog in the tree may lie under a newer one of its stack: Escape goes to the one on top.
        engine::Ref<ModalPanel> panel = dialog->object()->GetInParents<ModalPanel>();
        if (panel && !panel->childs.empty() && panel->childs.back()) dialog = panel->childs.back();
        // An open dialog takes the key whatever its OnEscape does with it, so nothing beneath it
        // reacts.
        return dialog->OnEscape();
    }
    // The burger popup is no dialog, but it lies over the home view: Escape takes it away before anything else.
    if (engine::Ref<BurgerPopup> popup = Lox2UI::Find<BurgerPopup>("burger_popup"); popup && popup->object()->active())
        return popup->onCloseClick();
    if (menuRoot && menuRoot->head && menuRoot->head->currentTab()) return menuRoot->head->CloseAndPop({});
    // Reached when no tab shows. Only the menu root's direct children are searched, and a second
    // press hides the dialog again if it was not already handled as an open dialog above.
    if (engine::Ref<engine::Object> exit = FindChild("dialog_exit")) exit->SetActive(!exit->activeSelf());
}

void Lox2Menu::Wake() { menuRoot = this; }

void Lox2Menu::Update() {
    if (engine::Input::KeyDown("escape")) HandleEscape();
}

}  // namespace velk
