/*
 * Exercises the tabs, dialogs, message boxes and loading overlay on the hand-built tree of
 * MenuTest. Opening a tab remembers the one before it, and closing goes back through that history.
 * Dialogs form a stack of their own that takes Escape before the tabs do. Most calls go through
 * static functions of Lox2Menu and Lox2UI, which act on the current menu and root, so the tests
 * read the outcome from the fixture's objects.
 */
#include "engine/input/input.h"
#include "game/core/text/localize.h"
#include "tests/game/ui/menu_fixture.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(MenuTest, TabsKeepTheirHistory) {
    EXPECT_EQ(Shown(), "home");
    EXPECT_THAT(head->tab.size(), 3u);  // a from the editor, b and c from the home view's siblings

    // From the home view nothing is remembered; opening b then remembers a, so the first close
    // returns to a and the second to home.
    Lox2Menu::OpenTab("a");
    Lox2Menu::OpenTab("b");
    EXPECT_EQ(Shown(), "b");
    EXPECT_FALSE(head->tab[0]->activeSelf());
    EXPECT_FALSE(head->home->activeSelf());
    Lox2Menu::CloseAndPopTab();
    EXPECT_EQ(Shown(), "a");
    Lox2Menu::CloseAndPopTab();
    EXPECT_EQ(Shown(), "home");
    EXPECT_TRUE(head->home->activeSelf());

    // Opening a tab that is remembered pushes the current one and keeps each tab once.
    Lox2Menu::OpenTab("a");
    Lox2Menu::OpenTab("b");
    Lox2Menu::OpenTab("a");
    // Tab a stays in the history from its first visit although it is shown now, and b is added as
    // the tab just left.
    EXPECT_THAT(History(), ElementsAre("a", "b"));
    std::vector<std::string> seen;
    // The three closes step from a to b, then to the remembered a, and then to home once the
    // history is empty.
    for (int step = 0; step < 3; ++step) {
        Lox2Menu::CloseAndPopTab();
        seen.push_back(Shown());
    }
    EXPECT_THAT(seen, ElementsAre("b", "a", "home"));
}

TEST_F(MenuTest, ATabOpensByItsNameAndByEachOfItsAliases) {
    // The component is added after the menu has started, so aliases must be looked up at the time
    // of opening.
    head->object()->Find("c")->Add<HeadTab>()->aliases = {"C_QD"};
    EXPECT_EQ(Lox2Menu::OpenTab("C_QD"), head->object()->Find("c"));
    EXPECT_EQ(Shown(), "c");
    Lox2Menu::OpenTab("a");
    EXPECT_EQ(Lox2Menu::OpenTab("c"), head->object()->Find("c"));
    EXPECT_THAT(History(), ElementsAre("c", "a"));
    // Only listed aliases count: tab a has none, so a name formed like that of c opens nothing.
    EXPECT_FALSE(Lox2Menu::OpenTab("A_QD"));
}

TEST_F(MenuTest, AnAliasOpensAndClosesTheSameTab) {
    // The list runs a, b, c, so index 1 is b.
    head->tab[1]->Add<HeadTab>()->aliases = {"b_menu"};
    Lox2Menu::OpenTab("b_menu");
    EXPECT_EQ(Shown(), "b");
    Lox2Menu::OpenTab("a");
    Lox2Menu::CloseTab("b_menu");  // not shown: only forgotten
    EXPECT_EQ(Shown(), "a");
    Lox2Menu::OpenTab("b_menu");
    // Now b is shown and a is the newest entry, so closing b by its own name goes back to a.
    Lox2Menu::CloseTab("b");
    EXPECT_EQ(Shown(), "a");
    Lox2Menu::OpenTab("nothing");
    EXPECT_EQ(Shown(), "a");
}

TEST_F(MenuTest, ClosingOrForgettingATabThatIsNotShown) {
    Lox2Menu::OpenTab("c");
    Lox2Menu::OpenTab("a");
    Lox2Menu::OpenTab("b");
    EXPECT_THAT(History(), ElementsAre("c", "a"));

    Lox2Menu::CloseTab("c");  // remembered but not shown: only the history goes
    EXPECT_EQ(Shown(), "b");
    // Closing a remembered tab empties the whole history: a is gone as well as c.
    EXPECT_THAT(History(), IsEmpty());

    Lox2Menu::OpenTab("a");
    Lox2Menu::OpenTab("c");
    // The history is b, a at this point, so the newest entry is a and b remains.
    Lox2Menu::Forget("a");  // drops the newest entry, whichever tab is named
    EXPECT_THAT(History(), ElementsAre("b"));
    EXPECT_FALSE(head->tab[0]->activeSelf());

    EXPECT_FALSE(Lox2Menu::OpenTab("nowhere"));
    // An unknown name must leave both the shown tab and its state alone.
    Lox2Menu::CloseTab("nowhere");
    EXPECT_EQ(Shown(), "c");

    // The home button drops the history as well, unlike CloseTab without a name, which keeps it.
    head->OnHomeClick();
    EXPECT_EQ(Shown(), "home");
    EXPECT_THAT(History(), IsEmpty());
}

TEST_F(MenuTest, ATabWithAToggleOpensAsItsPressWouldAndDressesTheTopBar) {
    head->tab[1]->Add<HeadTab>()->hideCloseButton = true;
    Lox2Menu::OpenTab("c");
    // The false asks not to remember the current tab. Tab a has a toggle, and c is remembered all
    // the same.
    Lox2Menu::OpenTab("a", false);  // through its toggle, which always remembers
    EXPECT_EQ(Shown(), "a");
    EXPECT_THAT(History(), ElementsAre("c"));
    EXPECT_FALSE(head->btn[0]->value());  // tab toggles spring back
    EXPECT_EQ(head->current(), head->btn[0]);
    EXPECT_TRUE(head->close->object()->activeSelf());
    EXPECT_TRUE(head->HomeButton->object()->activeSelf());

    Lox2Menu::OpenTab("b");
    EXPECT_FALSE(head->close->object()->activeSelf());

    // The toggles hide with the home view's bar; opening their tab from another tab still works.
    head->btn[0]->object()->SetActive(false);
    Lox2Menu::OpenTab("a");
    EXPECT_EQ(Shown(), "a");
    EXPECT_FALSE(head->btn[0]->value());
    head->btn[0]->object()->SetActive(true);
    Lox2Menu::OpenTab("b");
    // Called without a name, it goes straight home and leaves the history as it is. The list holds
    // c, a, b because the last opening of b found a already remembered.
    Lox2Menu::CloseTab();
    EXPECT_EQ(Shown(), "home");
    EXPECT_FALSE(head->HomeButton->object()->activeSelf());
    EXPECT_THAT(History(), ElementsAre("c", "a", "b"));
}

TEST_F(MenuTest, DialogsStackWithTheirDepthsAndOneBackdrop) {
    for (const char* name : {"one", "two", "three"}) Lox2UI::FindAndOpenDialog(name);
    // The stack starts at depth 1000 and each further dialog lies 10 higher. A nested panel keeps
    // its place one above its dialog, so the third gives 1020 and 1021.
    EXPECT_EQ(Depth("one"), 1000);
    EXPECT_EQ(Depth("two"), 1010);
    EXPECT_EQ(Depth("three"), 1020);
    EXPECT_EQ(Dialog("three")->object()->Find("inner")->Get<engine::Panel>()->depth, 1021);
    EXPECT_FALSE(Black("one"));
    EXPECT_FALSE(Black("two"));
    EXPECT_TRUE(Black("three"));

    Lox2UI::FindAndOpenDialog("two");  // already open: not added twice
    auto& stack = Dialog("one")->object()->parent()->Get<ModalPanel>()->childs;
    EXPECT_EQ(stack.size(), 3u);

    int result = -1;
    // The handler reads the result through ModalChild::current, so the closing dialog must still
    // be the current one while its handlers run.
    Dialog("three")->onClose.Add(ui.get(), [&result] { result = ModalChild::current()->modalResult; });
    Dialog("three")->CloseOk();
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Dialog("three")->object()->activeSelf());
    EXPECT_TRUE(Black("two"));
    EXPECT_EQ(stack.size(), 2u);

    // This handler would set 7; the result staying at 1 proves that closing all dialogs skips it.
    Dialog("two")->onClose.Add(ui.get(), [&result] { result = 7; });
    Lox2UI::CloseAllDialogs();
    EXPECT_EQ(result, 1);  // no close handler runs
    EXPECT_FALSE(ModalPanel::currentDialog());
    EXPECT_TRUE(stack.empty());
}

// After a battle the home tab has several things to say ("New level", "Rewards for a video", the rate question): they
// come one at a time, in the order they were asked for, each a frame after the last one closed.
TEST_F(MenuTest, DialogsThatOpenInTurnComeOneAtATimeInOrder) {
    // Names come in the fixed order of this list, not in the order of opening, so the checks below
    // rely on a single dialog being open.
    auto shown = [this] {
        std::vector<std::string> names;
        for (const char* name : {"one", "two", "three"}) {
            if (Dialog(name)->object()->activeSelf()) names.emplace_back(name);
        }
        return names;
    };
    Lox2UI::OpenDialogInTurn("two");
    EXPECT_THAT(shown(), ElementsAre("two")) << "with nothing open it opens at once";
    Lox2UI::OpenDialogInTurn("three");
    // The waiting line is now three, one; the repeated request for three does not lengthen it.
    Lox2UI::OpenDialogInTurn("one");
    Lox2UI::OpenDialogInTurn("three");  // asked twice, it still comes once
    RunFrames(2);
    EXPECT_THAT(shown(), ElementsAre("two"));

    Dialog("two")->CloseOk();
    // The next dialog does not open within the close itself but on the following frame.
    EXPECT_THAT(shown(), IsEmpty());
    RunFrames(1);
    EXPECT_THAT(shown(), ElementsAre("three"));
    // A dialog closed by Escape lets the next one come just as one closed with OK does.
    Lox2Menu::HandleEscape();
    RunFrames(1);
    EXPECT_THAT(shown(), ElementsAre("one"));
    Dialog("one")->CloseOk();
    RunFrames(2);
    EXPECT_THAT(shown(), IsEmpty());

    // Closing all forgets those that wait too.
    Lox2UI::OpenDialogInTurn("one");
    Lox2UI::OpenDialogInTurn("two");
    Lox2UI::CloseAllDialogs();
    RunFrames(2);
    EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(MenuTest, AnAbsentDialogNameFindsNothingAndOpensNothing) {
    EXPECT_FALSE(Lox2UI::FindDialog<ModalChild>("dialog_nowhere"));
    EXPECT_FALSE(Lox2UI::FindAndOpenDialog<ModalChild>("dialog_nowhere"));
    Lox2UI::FindAndOpenDialog("dialog_nowhere");
    EXPECT_FALSE(ModalPanel::currentDialog());
    // A direct child of the menu root is found too.
    EXPECT_EQ(Lox2UI::FindDialog<ModalChild>("dialog_exit")->object(), exitDialog.get());
    // The exit dialog was made without a child named black, so the longer path finds nothing.
    EXPECT_FALSE(Lox2UI::Find<ModalChild>("dialog_exit/black"));
    // Screens under the UI root are found switched off, first in the tree, and opened.
    EXPECT_EQ(Lox2UI::Find<ModalChild>("dialog_exit"), exitDialog->Get<ModalChild>());
    // A second object named one is placed under the home view. The menu was created before the
    // dialogs, so a search through the tree meets this one first.
    engine::Object::Create("one", head->home)->SetActive(false);  // the menu lies before the dialogs
    EXPECT_EQ(Lox2UI::FindObjectNamed("one")->parent(), head->home);
    EXPECT_TRUE(Lox2UI::FindAndOpenMenu<engine::Panel>("two"));
    EXPECT_TRUE(Dialog("two")->object()->activeSelf());
}

TEST_F(MenuTest, EscapeClosesTheTopDialogThenTheTabThenTogglesTheExitDialog) {
    Lox2Menu::OpenTab("b");
    Lox2UI::FindAndOpenDialog("two");
    // The order of opening decides which dialog is on top, not the order in the tree.
    Lox2UI::FindAndOpenDialog("one");  // on top, though the first in the tree
    Dialog("one")->closeOnEsc = false;

    // A dialog that stays open uses the key up.
    Lox2Menu::HandleEscape();
    EXPECT_TRUE(Dialog("one")->object()->activeSelf());
    EXPECT_TRUE(Dialog("two")->object()->activeSelf());
    EXPECT_EQ(Shown(), "b");

    Dialog("one")->closeOnEsc = true;
    std::vector<std::string> steps;
    auto press = [&] {
        // Press and release are queued in separate frames, so the input passes through the real
        // key handling and not through a direct call.
        engine::Input::Queue({.kind = engine::Input::Event::Kind::Key, .key = "escape", .down = true});
        RunFrames(1);
        engine::Input::Queue({.kind = engine::Input::Event::Kind::Key, .key = "escape", .down = false});
        RunFrames(1);
        // Records the top dialog if there is one, otherwise the shown tab.
        steps.push_back(ModalPanel::currentDialog() ? ModalPanel::currentDialog()->object()->name() : Shown());
    };
    // The five presses close one, then two, then tab b, then open the exit dialog and close it
    // again.
    for (int count = 0; count < 5; ++count) press();
    EXPECT_THAT(steps, ElementsAre("two", "b", "home", "dialog_exit", "home"));
    // A dialog closed by Escape leaves 0, where CloseOk leaves 1.
    EXPECT_EQ(ModalChild::current()->modalResult, 0);
}

TEST_F(MenuTest, AMessageBoxTellsWhichButtonWasPressed) {
    // The start value of -2 is no button's index, so the later 1 must come from the handler.
    int result = -2;
    Lox2UI::MessageBox("Leave the squad?", {ui.get(), [&result] { result = MessageBox::current()->modalResult; }});
    EXPECT_TRUE(box->object()->activeSelf());
    EXPECT_EQ(box->label->text(), "Leave the squad?");
    box->buttons[1]->OnClick();
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(box->object()->activeSelf());

    Lox2UI::MessageBox("Again", {});  // without a handler it only closes
    box->buttons[2]->OnClick();
    EXPECT_EQ(box->modalResult, 2);
    // The box keeps its own result of 2, while the earlier handler is not called again and leaves
    // the 1.
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(box->object()->activeSelf());
}

TEST_F(MenuTest, OneMenuRootIsCurrent) {
    EXPECT_EQ(Lox2UI::currentMenu(), menuObject);
    engine::Ref<engine::Object> other = engine::Object::Create("other_menu", ui);
    // Adding a second menu root makes it the current one at once and switches the first off;
    // switching the first on again swaps them back.
    other->Add<Lox2MenuBase>();
    EXPECT_EQ(Lox2UI::currentMenu(), other);
    EXPECT_FALSE(menuObject->activeSelf());
    menuObject->SetActive(true);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(Lox2UI::menuShown());

    // An empty argument does not take away the current menu. Only switching that menu off leaves
    // none.
    Lox2UI::SetCurrentMenu({});
    EXPECT_EQ(Lox2UI::currentMenu(), menuObject);
    menuObject->SetActive(false);
    EXPECT_FALSE(Lox2UI::currentMenu());
    EXPECT_FALSE(Lox2UI::menuShown());
}

TEST_F(MenuTest, AConfirmationRunsItsActionOnlyOnOk) {
    engine::Ref<engine::Object> dialogs = Dialog("one")->object()->parent();
    engine::Ref<DialogConfirm> confirm = MakeDialog("dialog_confirm", dialogs)->Add<DialogConfirm>();
    engine::Ref<CheckTextDialog> check = MakeDialog("dialog_check_text", dialogs)->Add<CheckTextDialog>();
    check->label = engine::Object::Create("label", check->object())->Add<engine::Label>();
    int deleted = 0;
    for (bool ok : {false, true}) {
        // The action is set anew in each round because the dialog clears it after either answer,
        // which the last check of the loop confirms.
        Lox2UI::FindAndOpenDialog<DialogConfirm>("dialog_confirm")->cb = {ui.get(), [&deleted] { ++deleted; }};
        EXPECT_TRUE(confirm->object()->activeSelf());
        ok ? confirm->OnOk() : confirm->OnNo();
        EXPECT_FALSE(confirm->object()->activeSelf());
        EXPECT_FALSE(confirm->cb);
    }
    // The first round answers no and the second OK, so the action has run once.
    EXPECT_EQ(deleted, 1);

    CheckTextDialog::OnClose();  // none open: nothing happens
    Lox2UI::FindAndOpenDialog("dialog_check_text");
    EXPECT_EQ(CheckTextDialog::current(), check);
    // The dialog fills in its text by itself on opening; the test sets none.
    EXPECT_EQ(check->label->text(), Localize::T("common_connect_server"));
    CheckTextDialog::OnClose();
    EXPECT_FALSE(check->object()->activeSelf());
}

TEST_F(MenuTest, TheLoadingOverlayShowsWhatTheGameWaitsFor) {
    engine::Ref<engine::Object> overlay = Lox2UI::instance()->loading;
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->activeSelf());
    // The label is looked up anew on each call, so the text is read from the overlay as it stands
    // then.
    auto shown = [&] { return overlay->FindDescendant("text")->Get<engine::Label>()->text(); };
    Lox2UI::BeginLoading("Signing in");
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(shown(), "Signing in");
    // The text "!" is special: it leaves the overlay's present text in place.
    Lox2UI::BeginLoading("!");
    EXPECT_EQ(shown(), "Signing in");
    // Without an argument the overlay falls back to the localised default, and LoadingState
    // reports the same text.
    Lox2UI::BeginLoading();
    EXPECT_EQ(shown(), Localize::T("ui_loading"));
    EXPECT_EQ(Lox2UI::LoadingState(), Localize::T("ui_loading"));
    Lox2UI::EndLoading();
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
}  // namespace velk
