/*
 * Follows a label's text from its key through the shared locale table, first when the component
 * starts and then after a language change. A change takes two steps: loading the table, then
 * sending OnLocalize so that the active components read it again. The three labels differ in where
 * the key comes from and where the text goes.
 */
#include "game/core/text/lox_localize.h"

#include "engine/scene/object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using engine::Label;
using engine::Object;
using engine::Ref;

using LoxLocalizeTest = SceneTest;

TEST_F(LoxLocalizeTest, LabelsFollowTheirKeysAcrossLanguages) {
    Localize::table().Load(engine::AsBytes("header\nui_techwork;Maintenance\nui_wrongpassword;Wrong password\n"));
    Ref<Label> keyed = Object::Create("keyed")->Add<Label>();
    keyed->object()->Add<LoxLocalize>()->key = "ui_techwork";
    Ref<Label> designed = Object::Create("designed")->Add<Label>();
    // No key is set here, so the label's own text serves as the key. It has to be remembered,
    // because the translation overwrites it.
    designed->SetText("ui_wrongpassword");
    designed->object()->Add<LoxLocalize>();
    Ref<Object> field = Object::Create("field");
    Ref<engine::TextInput> input = field->Add<engine::TextInput>();
    Ref<Label> shown = Object::Create("shown", field)->Add<Label>();
    // This label belongs to a text input, so its translation goes to the input's placeholder.
    input->label = shown;
    shown->object()->Add<LoxLocalize>()->key = "ui_techwork";
    EXPECT_EQ(keyed->text(), "");

    RunFrames();
    EXPECT_EQ(keyed->text(), "Maintenance");
    EXPECT_EQ(designed->text(), "Wrong password");
    EXPECT_EQ(input->placeholder, "Maintenance");

    Localize::table().Load(engine::AsBytes("header\nui_techwork;Down for maintenance\n"));
    // The message updates the labels at once, without a frame in between.
    Velk::SendMonoMessage("OnLocalize");
    EXPECT_EQ(keyed->text(), "Down for maintenance");
    EXPECT_EQ(designed->text(), "Wrong password");

    // An inactive object misses the message and keeps its old text, then catches up as soon as it
    // is activated.
    keyed->object()->SetActive(false);
    Localize::table().Load(engine::AsBytes("header\nui_techwork;Back soon\n"));
    Velk::SendMonoMessage("OnLocalize");
    EXPECT_EQ(keyed->text(), "Down for maintenance");
    keyed->object()->SetActive(true);
    EXPECT_EQ(keyed->text(), "Back soon");
}

}  // namespace
}  // namespace velk
