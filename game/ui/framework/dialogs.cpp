/*
 * Manages modal dialogs under a ModalPanel, which keeps the open ones in childs, the last on top,
 * and those held back in waiting. Dialogs register and leave through their own Enable and Disable,
 * so switching the object on or off is enough to open or close it. Each change of the list hands
 * out depths and the "black" child again, and Update lets the next waiting dialog in once none is
 * open. The buttons and closing methods record result and sender before calling handlers, which
 * can read them through current().
 */
#include "game/ui/framework/dialogs.h"

#include <algorithm>

#include "engine/widgets/ui_root.h"
#include "game/core/text/localize.h"

namespace velk {
namespace {

// These name the latest dialog of their kind and aren't reset after the handlers have run.
engine::Ref<ModalChild> closing;
engine::Ref<MessageBox> pressedBox;
engine::Ref<CheckTextDialog> checking;

// A parent's panels are collected before those of its children, so RefreshChilds gives nested
// panels the greater depth.
void CollectPanels(engine::Object& object, std::vector<engine::Ref<engine::Panel>>& panels) {
    for (const engine::Ref<engine::Panel>& panel : object.GetAll<engine::Panel>()) panels.push_back(panel);
    for (engine::Object* child : object.childList()) CollectPanels(*child, panels);
}

}  // namespace

void ModalPanel::Describe(engine::Type<ModalPanel>& type) { type.Base<engine::Component>(); }

void ModalPanel::Open(ModalChild& dialog) {
    engine::Ref<ModalPanel> panel = dialog.object()->GetInParents<ModalPanel>();
    // Enable and Start both end up here, so a dialog already listed must not be added twice.
    if (!panel || std::ranges::find(panel->childs, engine::Ref<ModalChild>(&dialog)) != panel->childs.end()) return;
    panel->childs.emplace_back(&dialog);
    panel->InvalidateList();
}

void ModalPanel::OpenInTurn(ModalChild& dialog) {
    engine::Ref<ModalPanel> panel = dialog.object()->GetInParents<ModalPanel>();
    engine::Ref<ModalChild> self(&dialog);
    // Without a panel there is no queue to wait in, so the dialog opens right away.
    if (!panel || dialog.object()->active()) return dialog.object()->SetActive(true);
    // Destroyed dialogs are cleared out first, or they would make the queue look occupied.
    std::erase_if(panel->waiting, [](const engine::Ref<ModalChild>& child) { return !child; });
    if (panel->childs.empty() && panel->waiting.empty()) return dialog.object()->SetActive(true);
    // Asking again keeps the dialog's first place in the queue.
    if (std::ranges::find(panel->waiting, self) == panel->waiting.end()) panel->waiting.push_back(self);
}

void ModalPanel::Update() {
    std::erase_if(waiting, [](const engine::Ref<ModalChild>& child) { return !child; });
    if (!childs.empty() || waiting.empty()) return;
    engine::Ref<ModalChild> next = waiting.front();
    // Taken out before it is activated, because Enable also erases the dialog from the queue;
    // removing the front afterwards would drop the one behind it.
    waiting.erase(waiting.begin());
    next->object()->SetActive(true);
}

void ModalPanel::Close(ModalChild& dialog) {
    engine::Ref<ModalPanel> panel = dialog.object()->GetInParents<ModalPanel>();
    if (!panel) return;
    std::erase(panel->childs, engine::Ref<ModalChild>(&dialog));
    // The dialog below becomes the last in the list and gets its "black" child back.
    panel->InvalidateList();
}

// The queues are emptied before the open dialogs are closed; otherwise the next Update would bring
// up a waiting one. The loop ends because a deactivated dialog no longer turns up in the active
// search.
void ModalPanel::CloseAll() {
    if (engine::Ref<Lox2UI> root = Lox2UI::instance()) {
        for (const engine::Ref<ModalPanel>& panel : root->object()->GetAllInChildren<ModalPanel>())
            panel->waiting.clear();
    }
    while (engine::Ref<ModalChild> dialog = currentDialog()) dialog->object()->SetActive(false);
}

engine::Ref<ModalChild> ModalPanel::currentDialog() {
    engine::Ref<Lox2UI> root = Lox2UI::instance();
    if (!root || !root->object()->active()) return {};
    return root->object()->GetInChildren<ModalChild>(engine::Search::Active);
}

void ModalPanel::InvalidateList() {
    std::erase_if(childs, [](const engine::Ref<ModalChild>& child) { return !child; });
    for (std::size_t index = 0; index < childs.size(); ++index) {
        ModalChild& dialog = *childs[index];
        dialog.getBlack(index + 1 == childs.size());
        // Each dialog has a range of kDepthStep depths. One with more panels than that would reach
        // into the range of the dialog above it.
        RefreshChilds(dialog, kFirstDepth + kDepthStep * static_cast<int>(index));
    }
}

void ModalPanel::RefreshChilds(ModalChild& dialog, int depth) {
    std::vector<engine::Ref<engine::Panel>> panels;
    CollectPanels(*dialog.object(), panels);
    for (std::size_t k = 0; k < panels.size(); ++k) panels[k]->depth = depth + static_cast<int>(k);
}

void ModalChild::Describe(engine::Type<ModalChild>& type) {
    type.Field("onClose", &ModalChild::onClose)
        .Field("closeOnEsc", &ModalChild::closeOnEsc)
        .Message("Close", &ModalChild::Close)
        .Message("CloseOk", &ModalChild::CloseOk)
        .Message("OnEscape", &ModalChild::OnEscape);
}

engine::Ref<ModalChild> ModalChild::current() { return closing; }

// Sender and result are set before onClose, so its handlers can read them; deactivating comes last
// and removes the dialog from its panel through Disable.
void ModalChild::Close(int result) {
    closing = this;
    modalResult = result;
    onClose();
    object()->SetActive(false);
}

void ModalChild::OnEscape() {
    if (closeOnEsc) Close(0);
}

void ModalChild::getBlack(bool show) {
    // The search is done once and remembered even if it finds nothing, as InvalidateList calls
    // this for each dialog on every change.
    if (!blackLooked) {
        blackLooked = true;
        for (engine::Object* child : object()->childList()) {
            if (child->name() == "black") {
                black = child;
                break;
            }
        }
    }
    if (black) black->SetActive(show);
}

void ModalChild::Enable() {
    // A queued dialog that is opened directly leaves the queue, so it isn't opened a second time
    // later.
    if (engine::Ref<ModalPanel> panel = object()->GetInParents<ModalPanel>())
        std::erase(panel->waiting, engine::Ref<ModalChild>(this));
    ModalPanel::Open(*this);
}

void ModalChild::Start() {
    // Covers a dialog outside any ModalPanel, which InvalidateList never reaches.
    getBlack(true);
    if (live()) ModalPanel::Open(*this);
}

void ModalChild::Disable() { ModalPanel::Close(*this); }

void MessageBox::Describe(engine::Type<MessageBox>& type) {
    type.Field("buttons", &MessageBox::buttons)
        .Field("handler", &MessageBox::handler)
        .Field("label", &MessageBox::label)
        .Field("title", &MessageBox::title);
}

engine::Ref<MessageBox> MessageBox::current() { return pressedBox; }

void MessageBox::Wake() {
    for (const engine::Ref<engine::Button>& button : buttons) {
        if (button) button->click.Add(this, &MessageBox::OnButton);
    }
}

void MessageBox::OnButton() {
    pressedBox = this;
    auto found = std::ranges::find(buttons, engine::Button::current());
    // The result is the button's position, so the second one gives 1; a press from a button not in
    // the list gives -1.
    modalResult = found == buttons.end() ? -1 : static_cast<int>(found - buttons.begin());
    handler();
    object()->SetActive(false);
}

void DialogConfirm::Describe(engine::Type<DialogConfirm>& type) {
    type.Field("mainLabel", &DialogConfirm::mainLabel)
        .Field("okLabel", &DialogConfirm::okLabel)
        .Message("OnOk", &DialogConfirm::OnOk)
        .Message("OnNo", &DialogConfirm::OnNo);
}

void DialogConfirm::OnOk() {
    // Runs before OnNo, which clears the callback.
    cb();
    OnNo();
}

void DialogConfirm::OnNo() {
    // Dropped on either answer, so that a later use of the dialog can't run an old callback.
    cb = {};
    object()->SetActive(false);
}

void CheckTextDialog::Describe(engine::Type<CheckTextDialog>& type) {
    type.Field("waitingTemplate", &CheckTextDialog::waitingTemplate)
        .Field("button", &CheckTextDialog::button)
        .Field("label", &CheckTextDialog::label);
}

engine::Ref<CheckTextDialog> CheckTextDialog::current() { return checking; }

void CheckTextDialog::OnClose() {
    // Closes the dialog enabled last, as Enable records itself there.
    if (checking) checking->object()->SetActive(false);
}

void CheckTextDialog::Wake() {
    if (button) button->click.Add(this, [this] { object()->SetActive(false); });
}

void CheckTextDialog::Enable() {
    if (label) label->SetText(Localize::T("common_connect_server"));
    checking = this;
}

}  // namespace velk
