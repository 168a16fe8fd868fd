#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/core/items/fast_inventar.h"

/// The UI root of a scene and its menu roots. No screen is made while the game runs: every menu, tab and dialog lies
/// inactive in its scene, is found by its object name and switched on, and closing one switches it off again.
namespace engine {
class UiTexture;
}

namespace velk {

class HeadPanel;
class ModalChild;

/// On the object of a scene's UI root, beside the toolkit's root. It keeps the one current menu root, finds screens
/// and dialogs under itself by name, and keeps the virtual screen's size.
class Lox2UI : public engine::Component {
public:
    static void Describe(engine::Type<Lox2UI>& type);

    /// The UI root that woke last; it outlives its scene until the next one wakes.
    static engine::Ref<Lox2UI> instance();

    /// The T on the first object of that name under the UI root, depth first, inactive ones included; none without
    /// a root or such an object.
    template <class T>
    static engine::Ref<T> Find(std::string_view name) {
        engine::Ref<engine::Object> found = FindObjectNamed(name);
        return found ? found->Get<T>() : engine::Ref<T>();
    }
    static engine::Ref<engine::Object> FindObjectNamed(std::string_view name);
    /// As Find, and switches the object on.
    template <class T>
    static engine::Ref<T> FindAndOpenMenu(std::string_view name) {
        engine::Ref<engine::Object> found = FindObjectNamed(name);
        if (found) found->SetActive(true);
        return found ? found->Get<T>() : engine::Ref<T>();
    }

    /// The dialog of that name under the UI root, else among the menu root's direct children; none when neither
    /// holds it. Defined in dialogs.h.
    template <class T>
    static engine::Ref<T> FindDialog(std::string_view name);
    /// Switches the dialog on when it is found. Defined in dialogs.h.
    template <class T>
    static engine::Ref<T> FindAndOpenDialog(std::string_view name);
    static void FindAndOpenDialog(std::string_view name);
    /// For a dialog that the game opens by itself: opens it after the dialogs that are open or wait, one at a time.
    static void OpenDialogInTurn(std::string_view name);
    static void CloseAllDialogs();
    /// Opens "dialog_message" with the text; `handler` learns the button through MessageBox::current().
    static void MessageBox(std::string text, engine::Action handler);
    /// The same with "push_invite", the box of incoming invitations.
    static void PushBox(std::string text, engine::Action handler);

    /// Downloads a picture (http or https only) into the widget, which shows once it has one. A picture that cannot
    /// be had or read, or that is too large, leaves the widget as it was.
    static void LoadTexture(const engine::Ref<engine::UiTexture>& texture, std::string_view url);

    static engine::Ref<engine::Object> currentMenu();
    /// Makes the menu root current and switches the previous one off. None changes nothing.
    static void SetCurrentMenu(const engine::Ref<engine::Object>& menu);
    /// When the menu is the current one, none is current afterwards.
    static void CloseMenu(engine::Object& menu);
    /// Set whenever a menu root becomes current, and cleared when the last one closes; the battle pauses the local
    /// player and hides its HUD while it holds.
    static bool menuShown();

    /// Shows the loading overlay with a text: none for the localized loading text, "!" for the text shown last.
    /// Nothing happens while there is no UI root or overlay.
    static void BeginLoading(std::optional<std::string> state = std::nullopt);
    static void EndLoading();
    /// The text shown last, or the localized loading text.
    static std::string LoadingState();

    /// The badge path of an item, which mirrors the menus down to it; none for kinds without one and numbers that
    /// the catalogue lacks.
    static std::optional<std::string> BuildURI(FastInventar fi);
    static void ToggleFIMark(FastInventar gift, bool mark);
    static void ToggleFIMarks(std::span<const FastInventarCnt> gifts, bool mark);

    /// The loading overlay; when the scene sets none the root adds one from the template ui/loading. Its label is
    /// its descendant "text".
    engine::Ref<engine::Object> loading;

    void Wake() override;
    void Start() override;
    void Update() override;

private:
    // For content: a button's handler names one dialog.
    void OpenDialogMessage(std::string name) { FindAndOpenDialog(name); }
    void CloseAllMessage() { CloseAllDialogs(); }
};

/// A menu root: while its component is enabled its object is the current menu, so at most one is active.
class Lox2MenuBase : public engine::Component {
public:
    static void Describe(engine::Type<Lox2MenuBase>& type);

    void Enable() override;
    void Disable() override;
    void Destroy() override;
};

/// The tabbed menu root: a home view and tabs under its tab header. It also answers Escape while it is current.
class Lox2Menu : public Lox2MenuBase {
public:
    static void Describe(engine::Type<Lox2Menu>& type);

    engine::Ref<HeadPanel> head;

    /// The menu root that woke last.
    static engine::Ref<Lox2Menu> instance();
    /// The T on the direct child of that name of the current tabbed menu root; none when it has no such child.
    template <class T>
    static engine::Ref<T> Find(std::string_view name) {
        engine::Ref<engine::Object> found = FindChild(name);
        return found ? found->Get<T>() : engine::Ref<T>();
    }
    static engine::Ref<engine::Object> FindChild(std::string_view name);

    /// The tab, or none when the header has no tab of that name. A tab with a toggle opens as a press of that toggle
    /// would, which always remembers the tab it replaces.
    static engine::Ref<engine::Object> OpenTab(std::string_view name, bool push = true);
    /// The first T on the opened tab or below it.
    template <class T>
    static engine::Ref<T> OpenTab(std::string_view name, bool push = true) {
        engine::Ref<engine::Object> tab = OpenTab(name, push);
        return tab ? tab->GetInChildren<T>(engine::Search::All) : engine::Ref<T>();
    }
    static void CloseTab(std::string_view name);
    /// Back to the home view, remembering the current tab.
    static void CloseTab();
    /// Closes the current tab and returns to the one before it.
    static void CloseAndPopTab();
    /// Drops the newest history entry and switches the named tab off.
    static void Forget(std::string_view name);

    /// Closes the newest dialog of the current dialog's stack, else the current tab, else switches the exit dialog
    /// "dialog_exit" on or off. A dialog that does not close on Escape uses the key up.
    static void HandleEscape();

    void Wake() override;
    void Update() override;

private:
    // For content: a button's handler names one tab.
    void OpenTabMessage(std::string name) { OpenTab(name, true); }
    void CloseAndPopMessage() { CloseAndPopTab(); }
};

}  // namespace velk
