/*
 * Drives the name dialog from typed text to the message or the renamed profile. A name is cleaned
 * and checked locally first; one that passes is posted to the scripted backend, whose answer
 * decides between a message box and closing the dialog. The fixture builds the UI by hand, so the
 * order of its steps matters.
 */
#include "engine/assets/templates.h"
#include "engine/widgets/ui_root.h"
#include "game/core/text/localize.h"
#include "game/social/name_dialog.h"
#include "game/ui/framework/dialogs.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

/// The name dialog and the message box under a UI root, against a backend that answers from a script.
class NameDialogTest : public BackendClientTest {
protected:
    NameDialogTest() {
        PointAt(backend.address());
        profile->playerName = "Player 7";
        engine::UiRoot::SetWindowSize({1280, 720});
        engine::Ref<engine::Object> ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        ui->Add<Lox2UI>();
        engine::Ref<engine::Object> dialogs = engine::Object::Create("dialogs", ui);
        dialogs->Add<ModalPanel>();
        box = engine::Instantiate(engine::LoadTemplate("ui/message_box"), dialogs);
        box->SetName("dialog_message");
        box->SetActive(false);
        engine::Ref<engine::Object> window = engine::Object::Create("dialog_name", dialogs);
        // Stays inactive until nickname and applyBtn are set, so that the dialog is not activated
        // with empty references.
        window->SetActive(false);
        window->Add<ModalChild>();
        dialog = window->Add<NameDialog>();
        dialog->nickname = engine::Object::Create("input", window)->Add<engine::TextInput>();
        dialog->applyBtn = engine::Object::Create("apply", window)->Add<engine::Button>();
        window->SetActive(true);
        RunFrames(1);
    }

    /// Types the name, applies it and lets the answer arrive.
    void Apply(const std::string& name) {
        dialog->nickname->SetValue(name);
        RunFrames(1);
        // Called directly, so the button's enabled state does not hold an attempt back.
        dialog->onApply();
        RunSeconds(0.5);
    }
    std::string Message() { return box->activeSelf() ? box->Get<MessageBox>()->label->text() : std::string(); }
    // Needed between attempts: a box left open would let Message() return the previous text.
    void CloseMessage() {
        box->SetActive(false);
        RunFrames(1);
    }

    ScriptedBackend backend;
    engine::Ref<engine::Object> box;
    engine::Ref<NameDialog> dialog;
};

TEST_F(NameDialogTest, TheBackendJudgesTheNameAndOnlyATakenOneClosesTheDialog) {
    EXPECT_FALSE(dialog->applyBtn->isEnabled()) << "nothing typed yet";
    // Answers are used in order, one per post: -99 leads to the bad-name message, 0 to the
    // taken-name message, and 1 accepts the name.
    backend.Script({{200, "-99"}, {200, "0;taken"}, {200, "1;Ada Lovelace"}});

    Apply("Bad Name");
    EXPECT_EQ(Message(), Localize::T("nick_bad"));
    EXPECT_EQ(dialog->nickname->value(), "Player 7") << "the field shows the name there is";
    CloseMessage();

    Apply("Taken Name");
    EXPECT_EQ(Message(), Localize::T("nick_taken"));
    CloseMessage();

    Apply("  Ada   Lovelace ");
    EXPECT_EQ(profile->playerName, "Ada Lovelace");
    EXPECT_FALSE(dialog->object()->activeSelf());
    std::vector<httplib::Params> posts = backend.posts();
    // Three posts for three attempts: all of these names passed the local check. The last went out
    // with its outer and doubled blanks already removed.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[2].find("newname")->second, "Ada Lovelace");
}

// "[ab]" cleans to "ab", two characters, and is too short. The two emoji clean to nothing, which
// gives a different message. Neither reaches the backend, and the dialog stays open for another
// try.
TEST_F(NameDialogTest, ANameTooShortOrOfSymbolsIsRefusedWithoutAsking) {
    Apply("[ab]");
    EXPECT_EQ(Message(), Localize::T("ui_shortname"));
    CloseMessage();
    Apply("\xF0\x9F\x98\x80\xF0\x9F\x94\xA5");
    EXPECT_EQ(Message(), Localize::T("ui_errorbadname"));
    EXPECT_TRUE(backend.posts().empty());
    EXPECT_TRUE(dialog->object()->activeSelf());
}

}  // namespace
}  // namespace velk
