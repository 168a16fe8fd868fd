/*
 * Builds a small menu tree by hand, so the framework of tabs and dialogs can be tested without the
 * game's scene. Lox2Menu and its HeadPanel run the tabs, a ModalPanel stacks the dialogs, and
 * Lox2UI on the root finds both by name. The whole tree is put together while its root is off and
 * then switched on once. Helper methods turn the state into plain names and numbers that a test
 * can compare.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/ui_root.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/head_panel.h"
#include "tests/support/scene_test.h"

namespace velk {

/// A UI root holding a tabbed menu root with a home view and tabs a, b and c (a and b with toggles), a dialog panel
/// with dialogs one, two and three, a message box with three buttons, and the exit dialog among the menu root's
/// children.
class MenuTest : public SceneTest {
protected:
    MenuTest() {
        engine::UiRoot::SetWindowSize({1280, 720});
        ui = engine::Object::Create("ui");
        // While the root is off, its components do not start, so they first run when the fields
        // and children set below are complete.
        ui->SetActive(false);
        ui->Add<engine::UiRoot>();
        ui->Add<Lox2UI>();

        menuObject = engine::Object::Create("menu", ui);
        menu = menuObject->Add<Lox2Menu>();
        engine::Ref<engine::Object> tabs = engine::Object::Create("tabs", menuObject);
        head = tabs->Add<HeadPanel>();
        menu->head = head;
        head->home = engine::Object::Create("home", tabs);
        for (const char* name : {"a", "b", "c"}) engine::Object::Create(name, tabs)->SetActive(false);
        head->tab = {tabs->Find("a")};  // b and c join from the home view's siblings
        // The toggles match the tabs by position: btn[0] belongs to a and btn[1] to b. Tab c has
        // none and so opens without one.
        for (const char* name : {"toggle_a", "toggle_b"}) {
            head->btn.push_back(engine::Object::Create(name, menuObject)->Add<engine::Toggle>());
        }
        head->close = engine::Object::Create("close", menuObject)->Add<engine::Button>();
        head->HomeButton = engine::Object::Create("home_button", menuObject)->Add<engine::Button>();
        // This dialog hangs from the menu root and not from the dialog panel, and it has no
        // backdrop or inner panel.
        exitDialog = engine::Object::Create("dialog_exit", menuObject);
        exitDialog->Add<ModalChild>();
        exitDialog->SetActive(false);

        engine::Ref<engine::Object> dialogs = engine::Object::Create("dialogs", ui);
        dialogs->Add<ModalPanel>();
        for (const char* name : {"one", "two", "three"}) MakeDialog(name, dialogs);
        box = MakeDialog("dialog_message", dialogs)->Add<MessageBox>();
        // The place in this list is the result that the box reports for its button.
        for (int index = 0; index < 3; ++index) {
            box->buttons.push_back(
                engine::Object::Create("button" + std::to_string(index), box->object())->Add<engine::Button>());
        }
        box->label = engine::Object::Create("text", box->object())->Add<engine::Label>();
        ui->SetActive(true);
        RunFrames(1);
    }

    // Makes a closed dialog with the parts the stacking works on: its own panel, a backdrop named
    // black and a nested panel whose depth must move along. Callers add their special component to
    // the returned object.
    engine::Ref<engine::Object> MakeDialog(const std::string& name, const engine::Ref<engine::Object>& parent) {
        engine::Ref<engine::Object> dialog = engine::Object::Create(name, parent);
        dialog->Add<engine::Panel>();
        dialog->Add<ModalChild>();
        engine::Object::Create("black", dialog);
        engine::Object::Create("inner", dialog)->Add<engine::Panel>();
        dialog->SetActive(false);
        return dialog;
    }

    engine::Ref<ModalChild> Dialog(std::string_view name) { return Lox2UI::FindDialog<ModalChild>(name); }
    int Depth(std::string_view name) { return Dialog(name)->object()->Get<engine::Panel>()->depth; }
    bool Black(std::string_view name) { return Dialog(name)->object()->Find("black")->activeSelf(); }
    // No current tab means the home view, which is given a name here so that both cases compare as
    // text.
    std::string Shown() {
        engine::Ref<engine::Object> current = head->currentTab();
        return current ? current->name() : "home";
    }
    // The oldest entry comes first and the one that a pop returns to comes last. The tab now shown
    // may also be in the list from an earlier visit.
    std::vector<std::string> History() {
        std::vector<std::string> names;
        for (const engine::Ref<engine::Object>& entry : head->history()) names.push_back(entry->name());
        return names;
    }

    engine::Ref<engine::Object> ui, menuObject, exitDialog;
    engine::Ref<Lox2Menu> menu;
    engine::Ref<HeadPanel> head;
    engine::Ref<MessageBox> box;
};

}  // namespace velk
