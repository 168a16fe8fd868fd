/*
 * Exercises small interface widgets one by one: selectors, toggles, slider captions, a gliding
 * object, list clearing, click bubbling and a popup menu. The tests build a widget in place, wire
 * its labels and callbacks by hand, and mostly call its methods directly instead of simulating
 * input. Some objects are kept off until everything on them is wired. The popup tests send taps
 * through the event lists of UiEvents, which are shared, so a listener left behind would outlast
 * its popup.
 */
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/ui/framework/tools.h"
#include "game/ui/widgets/popup_menu.h"
#include "game/ui/widgets/position_controller.h"
#include "game/ui/widgets/selectors.h"
#include "game/ui/widgets/toggles.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using SmallWidgetTest = SceneTest;

/// Counts the pointer messages that reach its object.
class Receiver : public engine::Component {
public:
    // Registers both handlers by message name, which is how a message sent to the object finds
    // them.
    static void Describe(engine::Type<Receiver>& type) {
        type.Message("OnClick", &Receiver::OnClick).Message("OnPress", &Receiver::OnPress);
    }
    void OnClick() { heard.emplace_back("click"); }
    void OnPress(bool down) { heard.emplace_back(down ? "press" : "release"); }
    std::vector<std::string> heard;
};

template <class T>
engine::Ref<T> Make(const std::string& name, const engine::Ref<engine::Object>& parent = {}) {
    return engine::Object::Create(name, parent)->Add<T>();
}

TEST_F(SmallWidgetTest, TheTextSelectorWrapsAndClamps) {
    engine::Ref<LRButton> selector = Make<LRButton>("selector");
    selector->label = Make<engine::Label>("label", selector->object());
    int changes = 0;
    // Adds 1 only if the selector is the current one while its callback runs.
    selector->onChange.Add(selector.get(), [&] { changes += LRButton::current() == selector; });
    selector->PreSet(2, {"low", "middle", "high"});
    EXPECT_EQ(selector->label->text(), "high");
    EXPECT_EQ(changes, 0);

    struct Step {
        std::function<void()> act;
        int index;
    };
    // From index 2, a step right wraps to 0 and a step left wraps back to 2; 7 is clamped to the
    // last index, 2, and an unknown text selects 0. All five calls raise onChange, even
    // SetIndex(7), which leaves the index where it was.
    for (const Step& step : {Step{[&] { selector->onRight(); }, 0}, Step{[&] { selector->onLeft(); }, 2},
                             Step{[&] { selector->SetIndex(7); }, 2}, Step{[&] { selector->SetValue("none"); }, 0},
                             Step{[&] { selector->SetValue("middle"); }, 1}}) {
        step.act();
        EXPECT_EQ(selector->index(), step.index);
    }
    EXPECT_EQ(selector->label->text(), "middle");
    EXPECT_EQ(changes, 5);

    // With no states there is no index to clamp to, so the result is -1 and an empty value.
    selector->SetStates({});
    selector->SetIndex(3);
    EXPECT_EQ(selector->index(), -1);
    EXPECT_EQ(selector->value(), "");
}

TEST_F(SmallWidgetTest, TheCounterStaysBetweenItsBounds) {
    engine::Ref<engine::Object> object = engine::Object::Create("counter");
    object->SetActive(false);
    engine::Ref<IncDecButton> counter = object->Add<IncDecButton>();
    counter->_countLabel = Make<engine::Label>("count", object);
    counter->_incButton = Make<engine::Button>("inc", object);
    counter->_decButton = Make<engine::Button>("dec", object);
    counter->SetMinCount(1);
    counter->SetMaxCount(5);
    object->SetActive(true);
    EXPECT_EQ(counter->_countLabel->text(), "1/5");
    EXPECT_FALSE(counter->_decButton->isEnabled());
    // Counting starts at the minimum of 1, so four clicks reach 5 and the last two change nothing.
    for (int step = 0; step < 6; ++step) counter->OnIncrementClick();
    EXPECT_EQ(counter->_countLabel->text(), "5/5");
    EXPECT_FALSE(counter->_incButton->isEnabled());
    EXPECT_TRUE(counter->_decButton->isEnabled());
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(counter->_countLabel->text(), "1/0");  // switching off forgets the maximum
}

TEST_F(SmallWidgetTest, StatesAndGroupsShowOne) {
    engine::Ref<ToggleState> states = Make<ToggleState>("states");
    for (const char* name : {"a", "b", "c"}) states->objects.push_back(engine::Object::Create(name, states->object()));
    states->SetState(1);
    for (int ignored : {-1, 3}) states->SetState(ignored);
    EXPECT_EQ(states->state(), 1);
    EXPECT_EQ(states->current()->name(), "b");
    EXPECT_FALSE(states->objects[0]->activeSelf());

    engine::Ref<engine::Object> group = engine::Object::Create("group");
    // The group is off while it is filled, so all three toggles exist before UIToggleGroup goes
    // live.
    group->SetActive(false);
    for (const char* name : {"one", "two", "three"}) Make<engine::Toggle>(name, group)->group = 4;
    engine::Ref<UIToggleGroup> toggles = group->Add<UIToggleGroup>();
    group->SetActive(true);
    // A value of 0 also stands for no toggle on, so it does not prove that the first one is on.
    EXPECT_EQ(toggles->value(), 0);  // none on
    toggles->SetValue(2);
    EXPECT_TRUE(toggles->current()->value());
    EXPECT_EQ(toggles->current()->object()->name(), "three");
}

TEST_F(SmallWidgetTest, SliderCaptions) {
    engine::UiRoot::SetWindowSize({1280, 720});
    engine::Ref<engine::Object> ui = engine::Object::Create("ui");
    ui->Add<engine::UiRoot>();
    auto slider = [&](const std::string& name) {
        engine::Ref<engine::Slider> made = Make<engine::Slider>(name, ui);
        made->object()->Add<engine::Widget>();
        return made;
    };
    engine::Ref<engine::Slider> quality = slider("quality"), volume = slider("volume"), sensitivity = slider("sens");
    quality->steps = 5;
    engine::Ref<SliderTextValue> named = quality->object()->Add<SliderTextValue>();
    named->states = {"lowest", "low", "medium", "high", "highest"};
    named->label = Make<engine::Label>("caption", ui);
    engine::Ref<SliderValue> percent = volume->object()->Add<SliderValue>();
    percent->label = Make<engine::Label>("percent", ui);
    engine::Ref<SliderValueMod> doubled = sensitivity->object()->Add<SliderValueMod>();
    doubled->label = Make<engine::Label>("doubled", ui);
    // The captions get a frame to start before the sliders move; afterwards they follow SetValue
    // at once.
    RunFrames(1);

    // Five steps give indices 0 to 4, and 0.5 * 4 = 2 is medium. The percentage is cut off, not
    // rounded: 99.9 shows as 99%. The third caption doubles its slider's value, so 0.5 reads 100%.
    quality->SetValue(0.5f);
    volume->SetValue(0.999f);
    sensitivity->SetValue(0.5f);
    EXPECT_EQ(named->label->text(), "medium");
    EXPECT_EQ(percent->label->text(), "99%");
    EXPECT_EQ(doubled->label->text(), "100%");
}

TEST_F(SmallWidgetTest, TheGlideClosesOnItsTargetAndReturns) {
    engine::Ref<PositionController> glide = Make<PositionController>("glide");
    glide->MovableObject = engine::Object::Create("camera");
    glide->DefaultPosition = engine::Object::Create("default");
    engine::Ref<engine::Object> shop = engine::Object::Create("shop");
    shop->SetPosition({10, 0, 0});
    shop->SetRotation(engine::Quat(engine::Vec3(0, 1.5f, 0)));
    glide->MoveTo(shop);
    RunFrames(1);
    // Each frame covers 2/60 of the distance left, so the first moves 10 * 2 / 60 = 0.33. What is
    // left shrinks to 29/30 a frame; after 5 more seconds, some 300 frames, about 0.0004 units
    // remain, within the tolerance.
    EXPECT_NEAR(glide->MovableObject->position().x, 10 * 2.f / 60, 1e-4);
    RunSeconds(5);
    EXPECT_NEAR(glide->MovableObject->position().x, 10, 1e-3);
    EXPECT_NEAR(glm::angle(glide->MovableObject->rotation()), 1.5f, 1e-3);
    glide->BackToDefault();
    RunSeconds(5);
    EXPECT_NEAR(glide->MovableObject->position().x, 0, 1e-3);
    EXPECT_EQ(glide->lastMovePos(), glide->DefaultPosition);
}

TEST_F(SmallWidgetTest, EmptyingAListSwitchesOffOrDestroysItsRows) {
    engine::Ref<engine::Object> grid = engine::Object::Create("grid");
    for (const char* name : {"row0", "row1"}) engine::Object::Create(name, grid);
    VGUITools::removeAllChildren(*grid, false);
    EXPECT_EQ(grid->childCount(), 2);
    EXPECT_FALSE(grid->child(0)->activeSelf() || grid->child(1)->activeSelf());
    // The rows are already off here and are still removed; the count is read a frame later, once
    // they are gone.
    VGUITools::removeAllChildren(*grid, true);
    RunFrames(1);
    EXPECT_EQ(grid->childCount(), 0);
}

TEST_F(SmallWidgetTest, PointerEventsBubbleToTheObjectsOfBubblesAbove) {
    engine::Ref<engine::Object> top = engine::Object::Create("top");
    engine::Ref<Receiver> unmarked = top->Add<Receiver>();
    engine::Ref<engine::Object> row = engine::Object::Create("row", top);
    row->Add<BubleUp>();
    engine::Ref<Receiver> rowHears = row->Add<Receiver>();
    engine::Ref<engine::Object> icon = engine::Object::Create("icon", row);
    engine::Ref<BubleUp> bubble = icon->Add<BubleUp>();
    engine::Ref<Receiver> iconHears = icon->Add<Receiver>();

    // The calls go straight to the component, so the Receiver on the icon hears them only because
    // BubleUp sends them on. The row hears each message once as well.
    bubble->OnPress(true);
    bubble->OnClick();
    EXPECT_THAT(iconHears->heard, testing::ElementsAre("press", "click"));
    EXPECT_THAT(rowHears->heard, testing::ElementsAre("press", "click"));
    EXPECT_TRUE(unmarked->heard.empty());  // no BubleUp there
    EXPECT_FALSE(BubleUp::current());

    bubble->eat = true;
    bubble->OnClick();
    EXPECT_EQ(rowHears->heard.size(), 2u);
}

TEST_F(SmallWidgetTest, ButtonsThatKeepAState) {
    engine::Ref<engine::Object> object = engine::Object::Create("sound");
    // This becomes the off picture: the button goes back to it when the value turns false, while
    // mNormalSprite is shown when the value is on.
    object->Add<engine::Sprite>()->sprite = "off_picture";
    engine::Ref<engine::Button> button = object->Add<engine::Button>();
    engine::Ref<ToggleTextButton> sound = object->Add<ToggleTextButton>();
    sound->mNormalSprite = "on_picture";
    sound->states = {"Sound off", "Sound on"};
    sound->label = Make<engine::Label>("label", object);
    int changes = 0;
    // Counts callbacks that run with this button current and its value on; a switch to off adds
    // nothing.
    sound->onChange.Add(object.get(), [&] { changes += ToggleTextButton::current() == sound && sound->value(); });
    RunFrames(1);
    EXPECT_EQ(sound->label->text(), "Sound off");

    button->OnClick();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sound->label->text(), "Sound on");
    EXPECT_EQ(button->normalSprite(), "on_picture");
    sound->SetValue(true);
    sound->SetValue(false);
    EXPECT_EQ(button->normalSprite(), "off_picture");
    EXPECT_EQ(sound->label->text(), "Sound off");
    EXPECT_EQ(changes, 1);

    engine::Ref<DayToggle> days = Make<DayToggle>("days");
    days->sprite = days->object()->Add<engine::Sprite>();
    days->states = {"monday", "tuesday"};
    std::vector<std::string> shown;
    // The first state counts as shown from the start, so the first click goes to the second and
    // the next one wraps.
    for (int click = 0; click < 3; ++click) {
        days->OnClick();
        shown.push_back(days->sprite->sprite);
    }
    EXPECT_THAT(shown, testing::ElementsAre("tuesday", "monday", "tuesday"));
}

/// A popup under the UI root beside a list entry that opened it.
class PopupMenuTest : public SceneTest {
protected:
    PopupMenuTest() {
        engine::UiRoot::SetWindowSize({1280, 720});
        ui = engine::Object::Create("ui");
        ui->Add<engine::UiRoot>();
        entry = engine::Object::Create("entry", ui);
        popup = Make<UIPopupMenu>("popup", ui);
        // Being a child of the popup makes a tap on this object count as inside.
        inside = engine::Object::Create("button", popup->object());
        popup->object()->SetActive(false);
        RunFrames(1);
    }

    engine::Ref<engine::Object> ui, entry, inside;
    engine::Ref<UIPopupMenu> popup;
};

TEST_F(PopupMenuTest, AnOutsideTapHidesItAndTheSameTapDoesNotReopenIt) {
    popup->Popup(entry);
    EXPECT_TRUE(popup->object()->activeSelf());
    engine::UiEvents::onClick()(inside);
    EXPECT_TRUE(popup->object()->activeSelf());

    engine::UiEvents::onClick()(entry);
    EXPECT_FALSE(popup->object()->activeSelf());
    // A popup hidden in this frame refuses to open again in it; otherwise the tap that closed it
    // would open it at once.
    popup->Popup(entry);  // the entry's own click in the same frame
    EXPECT_FALSE(popup->object()->activeSelf());
    RunFrames(1);
    popup->Popup(entry);
    EXPECT_TRUE(popup->object()->activeSelf());

    // The popup also closes when the entry that opened it is switched off, by the next frame.
    entry->SetActive(false);
    RunFrames(1);
    EXPECT_FALSE(popup->object()->activeSelf());
}

TEST_F(PopupMenuTest, ItListensOnlyWhileOn) {
    // The lists are shared, so this one must start empty for the checks below to speak for this
    // popup alone.
    ASSERT_TRUE(engine::UiEvents::onClick().empty());
    popup->Popup(entry);
    popup->object()->SetActive(false);  // closed by its screen, not by a tap
    // Two frames pass so that a handler still attached would write a newer number into hideFrame
    // and be noticed.
    RunFrames(2);
    int hidden = popup->hideFrame;
    engine::UiEvents::onClick()(entry);
    engine::UiEvents::onDragStart()(entry);
    EXPECT_EQ(popup->hideFrame, hidden);
    EXPECT_TRUE(engine::UiEvents::onClick().empty());

    popup->Popup(entry);
    EXPECT_FALSE(engine::UiEvents::onPress().empty());
    // Destroying the popup while it is open must also take its handlers off all three lists, or
    // they would be called for an object that is gone.
    engine::Destroy(popup->object());
    RunFrames(1);
    EXPECT_TRUE(engine::UiEvents::onPress().empty());
    EXPECT_TRUE(engine::UiEvents::onClick().empty());
    EXPECT_TRUE(engine::UiEvents::onDragStart().empty());
}

}  // namespace
}  // namespace velk
