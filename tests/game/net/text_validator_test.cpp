#include "game/net/menus/text_validator.h"

#include "engine/scene/object.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/widget.h"
#include "tests/game/backend/backend_client_fixture.h"

namespace velk {
namespace {

// While the backend checks the text, the field takes no typing, which the approved text would overwrite; the answer
// gives the field back with that text in it.
TEST_F(BackendClientTest, TheTextCheckHoldsItsInputUntilTheBackendAnswers) {
    ScriptedBackend backend;
    backend.Script({{200, R"({"checkText": "my room", "checkText_ssl": "sig"})"}});
    PointAt(backend.address());
    engine::Ref<engine::Object> field = engine::Object::Create("name");
    field->Add<engine::Widget>();
    engine::Ref<engine::TextInput> input = field->Add<engine::TextInput>();
    engine::Ref<TextValidator> validator = field->Add<TextValidator>();
    input->SetValue("my  room");
    std::vector<std::string> heard;
    validator->Validate(true, [&](const std::string& answer) { heard.push_back(answer); });
    EXPECT_FALSE(input->enabled()) << "the field takes typing while its text is checked";
    EXPECT_FLOAT_EQ(field->Get<engine::Widget>()->alpha, 0.3f);
    RunSeconds(1.5);
    ASSERT_EQ(heard, std::vector<std::string>{"sig.my room"});
    EXPECT_TRUE(input->enabled());
    EXPECT_FLOAT_EQ(field->Get<engine::Widget>()->alpha, 1.f);
    EXPECT_EQ(input->value(), "my room");
    EXPECT_TRUE(validator->isChecked());
}

}  // namespace
}  // namespace velk
