#pragma once

#include <string>
#include <vector>

#include "engine/scene/signal.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/ui/framework/menu_roots.h"

/// Dialogs: objects with a ModalChild that lie inactive in the scene and open when switched on. The open dialogs under
/// one ModalPanel form a stack in the order they were switched on, which gives each its drawing depth and shows the
/// dark backdrop behind the newest only.
namespace velk {

class ModalChild;

class ModalPanel : public engine::Component {
public:
    static void Describe(engine::Type<ModalPanel>& type);

    /// A dialog's panels start at this depth, ten for each place in the stack.
    static constexpr int kFirstDepth = 1000;
    static constexpr int kDepthStep = 10;

    /// The open dialogs, oldest first.
    std::vector<engine::Ref<ModalChild>> childs;
    /// Dialogs that wait their turn, in the order they asked to open; the first opens once none is open.
    std::vector<engine::Ref<ModalChild>> waiting;

    /// The dialog joins, or leaves, the stack of the nearest panel at or above it; without one nothing happens.
    static void Open(ModalChild& dialog);
    static void Close(ModalChild& dialog);
    /// For a dialog that the game opens by itself: it opens now when no other dialog of its stack is open or waits,
    /// else after those, one at a time in the order they asked.
    static void OpenInTurn(ModalChild& dialog);
    /// Switches every open dialog under the UI root off, without running their close handlers.
    static void CloseAll();
    /// The first open dialog under the UI root in the order of the tree, which need not be the newest.
    static engine::Ref<ModalChild> currentDialog();

    void InvalidateList();
    /// The k-th panel at or below the dialog, inactive ones included, gets `depth` + k.
    static void RefreshChilds(ModalChild& dialog, int depth);

    /// Opens the first dialog that waits, a frame after the last one closed, so that it opens by itself.
    void Update() override;
};

class ModalChild : public engine::Component {
public:
    static void Describe(engine::Type<ModalChild>& type);

    /// The dialog whose Close runs, or ran last: close handlers read the result through it.
    static engine::Ref<ModalChild> current();

    engine::Signal<> onClose;
    int modalResult = 0;  // 1 for OK, 0 for cancel
    bool closeOnEsc = true;

    void Close(int result);
    void CloseOk() { Close(1); }
    void OnEscape();
    /// Shows or hides the direct child "black"; nothing when there is none.
    void getBlack(bool show);

    void Enable() override;
    void Start() override;
    void Disable() override;

private:
    engine::Ref<engine::Object> black;
    bool blackLooked = false;
};

/// A text, a row of buttons and a handler that learns which one was pressed.
class MessageBox : public engine::Component {
public:
    static void Describe(engine::Type<MessageBox>& type);

    /// The box whose button was pressed last.
    static engine::Ref<MessageBox> current();

    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Signal<> handler;  // runs when a button is pressed
    int modalResult = -1;      // the index of the pressed button in `buttons`, -1 for another one
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> title;

    void Wake() override;

private:
    void OnButton();
};

/// A question with OK and NO. The opener fills the labels and `cb`, which OK runs before both close the dialog.
class DialogConfirm : public engine::Component {
public:
    static void Describe(engine::Type<DialogConfirm>& type);

    engine::Action cb;
    engine::Ref<engine::Label> mainLabel;
    engine::Ref<engine::Label> okLabel;

    void OnOk();
    void OnNo();
};

/// "dialog_check_text": says that the server checks a text, until the check's answer closes it.
class CheckTextDialog : public engine::Component {
public:
    static void Describe(engine::Type<CheckTextDialog>& type);

    /// The one switched on last.
    static engine::Ref<CheckTextDialog> current();
    /// Switches the open one off, when there is one.
    static void OnClose();

    /// What text inputs copy beside themselves while their text is checked.
    engine::Ref<engine::Object> waitingTemplate;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Label> label;

    void Wake() override;
    void Enable() override;
};

template <class T>
engine::Ref<T> Lox2UI::FindDialog(std::string_view name) {
    engine::Ref<ModalChild> dialog = Find<ModalChild>(name);
    if (!dialog) dialog = Lox2Menu::Find<ModalChild>(name);
    return dialog ? dialog->object()->Get<T>() : engine::Ref<T>();
}

template <class T>
engine::Ref<T> Lox2UI::FindAndOpenDialog(std::string_view name) {
    engine::Ref<ModalChild> dialog = FindDialog<ModalChild>(name);
    if (!dialog) return {};
    dialog->object()->SetActive(true);
    return dialog->object()->Get<T>();
}

}  // namespace velk
