/*
 * Sends pointer, wheel and keyboard input to widgets and checks the events, values and looks that
 * result. Recorders on the widgets and handlers on the global events write to one journal, which
 * shows the order between the two. Hover, selection and pressed pointers carry over from step to
 * step, so an expectation depends on the input before it. Tests run Layout or some frames after
 * changing widgets and before aiming at them, and turn interface units into window positions with
 * Pixels.
 */
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down the events that its object gets.
struct Recorder : Component, PointerListener {
    void OnHover(bool over) override { Note(over ? "hover" : "unhover"); }
    void OnPress(bool down) override { Note(down ? "press" : "release"); }
    void OnClick() override {
        // Noted before the callback runs, so that whatever the callback causes comes after the
        // click in the journal.
        Note("click");
        if (clicked) clicked();
    }
    void OnSelect(bool selected) override { Note(selected ? "select" : "deselect"); }
    // Decides whether a drag stops at this object or goes on to one above it.
    bool WantsDrag() const override { return wantsDrag; }
    void OnDragStart() override { Note("drag start"); }
    void OnDrag(Vec2) override { Note("drag"); }
    void OnDragEnd() override { Note("drag end"); }
    // The journal pointer must be set before the first event arrives; Listen does this right after
    // adding the component.
    void Note(const std::string& event) { journal->push_back(object()->name() + " " + event); }

    // Not owned: it points at the fixture's vector.
    std::vector<std::string>* journal = nullptr;
    bool wantsDrag = false;
    std::function<void()> clicked;
};

class EventsTest : public WidgetTest {
protected:
    Ref<Recorder> Listen(const Ref<Widget>& widget) {
        Ref<Recorder> recorder = widget->object()->Add<Recorder>();
        recorder->journal = &journal;
        return recorder;
    }
    // Returns the events since the last call and leaves the journal empty.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    /// A panel over the whole screen, its children placed from its top left.
    Ref<Panel> Screen(const std::string& name) {
        Ref<Panel> panel = Make<Panel>(name, {1067, 600});
        panel->pivot = {0, 0};
        return panel;
    }

    std::vector<std::string> journal;
};

TEST_F(EventsTest, PointerEventsComeInOrderAndOnlyOnChange) {
    Ref<Widget> list = Make("list", {400, 400}, {200, 200});
    Ref<Widget> item = Make("item", {100, 40}, {}, list->object());
    Listen(list)->wantsDrag = true;
    Listen(item);
    // A press on empty space arrives with an empty reference, noted here as "-".
    UiEvents::onPress().Add(root.get(), [this](Ref<Object> object, bool down) {
        journal.push_back(fmt::format("global {} {}", down ? "press" : "release", object ? object->name() : "-"));
    });
    UiEvents::onClick().Add(root.get(),
                            [this](Ref<Object> object) { journal.push_back("global click " + object->name()); });
    UiEvents::onDragStart().Add(root.get(),
                                [this](Ref<Object> object) { journal.push_back("global drag " + object->name()); });
    // Parks the pointer away from both widgets, so that the first hover comes from the move below.
    UiEvents::MouseMove(Pixels({900, 10}));
    Layout();

    UiEvents::MouseMove(Pixels({200, 200}));
    UiEvents::MouseMove(Pixels({201, 201}));
    EXPECT_THAT(Take(), ElementsAre("item hover"));
    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({201, 201}));
    // A second press without a release in between is ignored, so the journal shows one press.
    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({201, 201}));
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({201, 201}));
    // The global handlers run before the widget's own for a press and a click, but after it for a
    // release.
    EXPECT_THAT(Take(), ElementsAre("global press item", "item select", "item press", "item release",
                                    "global release item", "global click item", "item click"));
    EXPECT_EQ(UiEvents::hovered(), item->object());
    EXPECT_EQ(UiEvents::selected(), item->object());
    EXPECT_EQ(UiEvents::currentTouchId(), UiEvents::kLeftMouse);

    // A drag that starts on the item goes to the list above it, and makes no click.
    UiEvents::PointerDown(3, Pixels({201, 201}));
    // Two units are too little to start a drag, so nothing is noted for this move.
    UiEvents::PointerMove(3, Pixels({201, 203}));
    EXPECT_THAT(Take(), ElementsAre("global press item", "item press"));
    // Now 59 units from the press, the drag starts. The global event names the item that was
    // pressed, while the list, which wants drags, gets the drag itself. The item still gets its
    // release, but no click.
    UiEvents::PointerMove(3, Pixels({201, 260}));
    UiEvents::PointerUp(3, Pixels({201, 260}));
    EXPECT_THAT(Take(), ElementsAre("global drag item", "list drag start", "list drag", "item release",
                                    "global release item", "list drag end"));
    EXPECT_EQ(UiEvents::currentTouchId(), 3);
    EXPECT_EQ(UiEvents::lastEventPosition(), Pixels({201, 260}));

    // Inside the list but off the item, whose 40 units of height end at y 220.
    UiEvents::MouseMove(Pixels({390, 390}));
    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({390, 390}));
    EXPECT_THAT(Take(), ElementsAre("item unhover", "list hover", "global press list", "item deselect", "list select",
                                    "list press"));
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({390, 390}));
    UiEvents::MouseMove(Pixels({900, 10}));
    // Pressing on empty space clears the selection.
    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({900, 10}));
    EXPECT_THAT(Take(), ElementsAre("list release", "global release list", "global click list", "list click",
                                    "list unhover", "global press -", "list deselect"));
    // Leaves no pointer held down.
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({900, 10}));
}

TEST_F(EventsTest, HiddenClippedFadedAndCoveredWidgetsGetNoClick) {
    Ref<Widget> button = Make("button", {100, 100}, {200, 200});
    Listen(button);
    Ref<Panel> cover = Make<Panel>("cover", {400, 400}, {200, 200});
    cover->depth = 5;
    // Enough to stop the pointer even though nothing on the cover listens.
    cover->raycastTarget = true;
    Layout();
    Click({200, 200});
    EXPECT_THAT(Take(), IsEmpty());

    cover->object()->SetActive(false);
    Layout();
    Click({200, 200});
    EXPECT_THAT(Take(), ElementsAre("button hover", "button select", "button press", "button release", "button click"));

    button->alpha = 0;
    Layout();
    Click({210, 210});
    // At zero alpha the button can no longer be hit, so the click lands on nothing and takes away
    // both hover and selection.
    EXPECT_THAT(Take(), ElementsAre("button unhover", "button deselect"));

    button->alpha = 1;
    Ref<Panel> window = Make<Panel>("window", {50, 50}, {500, 500});
    window->clipping = Clipping::Clip;
    button->object()->SetParent(window->object(), false);
    button->object()->SetLocalPosition({60, 0, 0});
    Layout();
    // The button spans x 510 to 610 here, but the window shows just 475 to 525. The point lies on
    // the button and outside the clip.
    Click({560, 500});
    EXPECT_THAT(Take(), IsEmpty());
    button->object()->SetLocalPosition({20, 0, 0});
    Layout();
    // The same button, moved so that its centre at 520 falls inside the window.
    Click({520, 500});
    EXPECT_THAT(Take(), ElementsAre("button hover", "button select", "button press", "button release", "button click"));
}

// Two screens at one spot, as the home tab's Play and the play menu's Quick match: what shows between a press and its
// release gets neither, and the pressed screen, hidden and shown again meanwhile, gets no click either.
TEST_F(EventsTest, AClickActsOnlyOnTheShowingOfTheScreenItWasPressedOn) {
    Ref<Panel> home = Screen("home");
    Ref<Panel> next = Screen("next");
    Listen(Make("play", {200, 80}, {300, 200}, home->object()));
    Listen(Make("quick", {200, 80}, {300, 200}, next->object()));
    next->object()->SetActive(false);
    Layout();
    UiEvents::MouseMove(Pixels({300, 200}));
    // Discards the hover on play.
    Take();

    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({300, 200}));
    home->object()->SetActive(false);
    next->object()->SetActive(true);
    Layout();
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({300, 200}));
    // The hidden button gets no release. The one that took its place is hovered, but it was not
    // pressed and so gets neither release nor click.
    EXPECT_THAT(Take(), ElementsAre("play select", "play press", "quick hover"));

    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({300, 200}));
    // Hidden and shown with no frame in between, which must still count as a new showing.
    next->object()->SetActive(false);
    next->object()->SetActive(true);
    Layout();
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({300, 200}));
    EXPECT_THAT(Take(), ElementsAre("quick select", "quick press", "quick release"))
        << "shown anew, the screen is another one";

    Click({300, 200});
    // No select this time, because quick has stayed selected since the press before.
    EXPECT_THAT(Take(), ElementsAre("quick press", "quick release", "quick click"));
}

// A dialog that opens by itself under a busy pointer takes no press for its grace, and lets none through to what
// lies below; one that a click opened takes the next press at once.
TEST_F(EventsTest, AScreenThatShowsByItselfTakesNoPressForItsGrace) {
    Ref<Widget> below = Make("below", {200, 80}, {300, 200});
    Listen(below);
    Ref<Panel> dialog = Screen("dialog");
    dialog->depth = 1000;
    dialog->openGrace = 0.3f;
    // Makes the dialog catch the pointer during its grace as well, so that the press cannot reach
    // the widget below.
    dialog->raycastTarget = true;
    Listen(Make("watch", {200, 80}, {300, 200}, dialog->object()));
    dialog->object()->SetActive(false);
    Layout();
    UiEvents::MouseMove(Pixels({300, 200}));
    Take();

    dialog->object()->SetActive(true);
    Layout();
    EXPECT_NEAR(UiEvents::GraceLeft(*dialog->object()), 0.3f, 1e-4f);
    // 0.25 seconds leave part of the 0.3 second grace; the further 0.1 below ends it.
    RunSeconds(0.25);
    Click({300, 200});
    EXPECT_THAT(Take(), ElementsAre("below unhover", "watch hover")) << "neither the dialog nor what lies below";
    RunSeconds(0.1);
    EXPECT_EQ(UiEvents::GraceLeft(*dialog->object()), 0);
    Click({300, 200});
    EXPECT_THAT(Take(), ElementsAre("watch select", "watch press", "watch release", "watch click"));

    dialog->object()->SetActive(false);
    // Opens the dialog from inside the click handler, which is what spares it the grace.
    below->object()->Get<Recorder>()->clicked = [&] { dialog->object()->SetActive(true); };
    Layout();
    Click({300, 200});
    Layout();
    // Drops the click on below and the hover changes that came with the dialog, so the next list
    // starts with the selection.
    Take();
    EXPECT_EQ(UiEvents::GraceLeft(*dialog->object()), 0) << "the player's own click opened it";
    Click({300, 200});
    EXPECT_THAT(Take(), ElementsAre("below deselect", "watch select", "watch press", "watch release", "watch click"));
}

// A deep panel that listens (a scroll view over tiles) lies over other panels, but below its own widgets.
TEST_F(EventsTest, ADeepPanelLeavesThePointerToItsOwnWidgets) {
    Ref<Panel> list = Make<Panel>("list", {400, 400}, {300, 300});
    list->depth = 900;
    Listen(list)->wantsDrag = true;
    Ref<Widget> tile = Make("tile", {100, 100}, {}, list->object());
    Listen(tile);
    Layout();
    Click({300, 300});
    EXPECT_THAT(Take(), ElementsAre("tile hover", "tile select", "tile press", "tile release", "tile click"));
    // Within the list, which reaches to 500, but outside the tile, which ends at 350.
    Click({450, 450});
    EXPECT_THAT(Take(), ElementsAre("tile unhover", "list hover", "tile deselect", "list select", "list press",
                                    "list release", "list click"));
}

// One handler removes a later one and adds another during the call. The removed one must not run
// any more, and the added one must wait for the next click.
TEST_F(EventsTest, AHandlerListMayBeEditedWhileItRuns) {
    Ref<Sprite> background = Make<Sprite>("play", {120, 48}, {300, 300});
    Ref<Button> button = background->object()->Add<Button>();
    Ref<Object> first = Object::Create("first"), second = Object::Create("second"), third = Object::Create("third");
    std::vector<std::string> calls;
    button->click.Add(first.get(), [&] {
        calls.push_back("first " + Button::current()->object()->name());
        button->click.Remove(second.get());
        button->click.Add(third.get(), [&] { calls.push_back("third"); });
    });
    button->click.Add(second.get(), [&] { calls.push_back("second"); });
    RunFrames();

    Click({300, 300});
    EXPECT_THAT(calls, ElementsAre("first play"));
    // The current button is set just while its handlers run.
    EXPECT_FALSE(Button::current());
    Click({300, 300});
    // The first handler adds the third again during this click, yet the third runs once.
    EXPECT_THAT(calls, ElementsAre("first play", "first play", "third"));

    button->SetIsEnabled(false);
    // The disabled colour is applied at once, without a frame in between.
    EXPECT_EQ(background->color, button->disabled);
    Click({300, 300});
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EventsTest, RadioTogglesAndSlidersChangeOnlyOnChange) {
    std::vector<std::string> changes;
    std::vector<Ref<Toggle>> toggles;
    for (int index = 0; index < 3; ++index) {
        Ref<Widget> widget = Make(fmt::format("option{}", index), {50, 50}, {100.f + 100 * index, 100});
        Ref<Toggle> toggle = widget->object()->Add<Toggle>();
        // Toggles that share a group number act as radio buttons: turning one on turns the other
        // off.
        toggle->group = 1;
        toggle->changed.Add(widget.get(), [&changes](bool on) {
            changes.push_back(fmt::format("{} {}", Toggle::current()->object()->name(), on));
        });
        toggles.push_back(toggle);
    }
    toggles[0]->SetValue(true);
    Layout();
    Click({200, 100});
    Click({200, 100});
    // The old option reports off before the new one reports on. The second click on option1 adds
    // nothing, since a click does not turn off the chosen option of a group.
    EXPECT_THAT(changes, ElementsAre("option0 true", "option0 false", "option1 true"));

    Ref<Widget> track = Make("volume", {200, 20}, {500, 300});
    Ref<Slider> slider = track->object()->Add<Slider>();
    // Five steps allow the values 0, 0.25, 0.5, 0.75 and 1.
    slider->steps = 5;
    std::vector<float> values;
    slider->changed.Add(track.get(), [&values](float value) { values.push_back(value); });
    RunFrames();
    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({451, 300}));
    UiEvents::PointerMove(UiEvents::kLeftMouse, Pixels({452, 300}));
    UiEvents::PointerMove(UiEvents::kLeftMouse, Pixels({560, 300}));
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({560, 300}));
    // The track runs from x 400 to 600. 451 gives 0.255 and 452 gives 0.26, both rounded to 0.25,
    // so the first move reports nothing; 560 gives 0.8, rounded to 0.75.
    EXPECT_THAT(values, ElementsAre(0.25f, 0.75f));
}

TEST_F(EventsTest, AScrollViewMovesItsPanelAndClipOffsetAndSpringsBack) {
    Ref<Panel> window = Make<Panel>("window", {200, 200}, {300, 300});
    window->clipping = Clipping::Clip;
    Ref<ScrollView> scroll = window->object()->Add<ScrollView>();
    Ref<Widget> column = Make("column", {200, 600}, {0, 200}, window->object());
    // Sits at the top of the column, with its centre at y 220 on the screen, where the drags below
    // begin.
    Ref<Widget> row = Make("row", {200, 40}, {0, -280}, column->object());
    Listen(row);
    RunFrames();
    EXPECT_EQ(*window->screenClip(), (Rect{200, 200, 200, 200}));

    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({300, 220}));
    UiEvents::PointerMove(UiEvents::kLeftMouse, Pixels({300, 120}));
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({300, 120}));
    // Dragging up by 100 moves the panel from 300 to 200 and its clip offset by the same 100 the
    // other way. The two cancel out, so the visible window stays put while the content moves.
    EXPECT_NEAR(window->object()->localPosition().y, 200, 0.01f);
    EXPECT_NEAR(window->clipOffset.y, 100, 0.01f);
    // The drag scrolls the view, so the row gets a release but no click.
    EXPECT_THAT(Take(), ElementsAre("row select", "row press", "row release"));
    RunFrames();
    EXPECT_EQ(*window->screenClip(), (Rect{200, 200, 200, 200}));
    EXPECT_NEAR(window->object()->localPosition().y, 200, 0.01f);

    // The wheel goes no further than the content's end: 400 units of it below the window.
    for (int step = 0; step < 10; ++step) {
        UiEvents::Wheel(Pixels({300, 300}), -1);
        RunFrames();
    }
    // The content is 600 high and the window 200, so scrolling ends after 400 units, at 300 - 400
    // = -100.
    EXPECT_NEAR(window->object()->localPosition().y, -100, 0.01f);
    EXPECT_NEAR(window->clipOffset.y, 400, 0.01f);

    // Pulled past the start, it springs back.
    scroll->ResetPosition();
    RunFrames();
    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({300, 220}));
    UiEvents::PointerMove(UiEvents::kLeftMouse, Pixels({300, 300}));
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({300, 300}));
    // During the drag the panel follows the pointer for the full 80 units, past the start at 300.
    EXPECT_NEAR(window->object()->localPosition().y, 380, 0.01f);
    RunSeconds(1);
    EXPECT_NEAR(window->object()->localPosition().y, 300, 0.1f);
    EXPECT_NEAR(window->clipOffset.y, 0, 0.1f);
}

TEST_F(EventsTest, ATextInputTakesTypingWhileSelected) {
    Ref<Sprite> field = Make<Sprite>("name", {300, 48}, {300, 300});
    Ref<Label> label = Make<Label>("text", {280, 40}, {}, field->object());
    Ref<TextInput> input = field->object()->Add<TextInput>();
    input->label = label;
    input->maxLength = 5;
    input->placeholder = "Your name";
    std::vector<std::string> submitted;
    input->submit.Add(field.get(), [&submitted](std::string text) { submitted.push_back(text); });
    RunFrames();
    EXPECT_EQ(label->text(), "Your name");
    input->SetPlaceholder("Nickname");
    EXPECT_EQ(label->text(), "Nickname");

    // Nothing is selected yet, so this text goes nowhere.
    UiEvents::TypeText("lost");
    EXPECT_EQ(input->value(), "");
    Click({300, 300});
    EXPECT_TRUE(input->focused());
    UiEvents::TypeText("Zoë");
    // The line break is dropped, "42" brings the value to the limit of five, and the "x" no longer
    // fits. The limit counts characters: "ë" takes two bytes in UTF-8 but uses up one place.
    UiEvents::TypeText("\n42x");
    EXPECT_EQ(input->value(), "Zoë42");
    // The bar is the caret, shown in the label while the input is focused and not part of the
    // value.
    EXPECT_EQ(label->text(), "Zoë42|");
    UiEvents::PressKey("backspace");
    UiEvents::PressKey("backspace");
    // The third press removes "ë" as a whole character, not just its last byte.
    UiEvents::PressKey("backspace");
    EXPECT_EQ(input->value(), "Zo");
    input->password = true;
    UiEvents::TypeText("!");
    // The label shows one star per character, while value and submit keep the real text.
    EXPECT_EQ(label->text(), "***|");
    // Return submits the text and also ends the focus, which removes the caret.
    UiEvents::PressKey("return");
    EXPECT_THAT(submitted, ElementsAre("Zo!"));
    EXPECT_FALSE(input->focused());
    EXPECT_EQ(label->text(), "***");

    input->validation = TextInput::Validation::Integer;
    // Validation applies to values set from code too, and drops the letters instead of refusing
    // the whole text.
    input->SetValue("a1b2");
    EXPECT_EQ(input->value(), "12");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(EventsTest, AButtonShowsItsStateOnItsTarget) {
    Ref<Sprite> background = Make<Sprite>("play", {120, 48}, {300, 300});
    background->sprite = "panel";
    Ref<Button> button = background->object()->Add<Button>();
    button->hover = *Color::Parse("ffc94d");
    button->hoverSprite = "panel_hover";
    button->hoverScale = {1.1f, 1.1f, 1};
    // The button picks up the sprite's own look as its normal state, to which it returns later.
    RunFrames();

    UiEvents::MouseMove(Pixels({300, 300}));
    EXPECT_EQ(button->state(), Button::State::Hover);
    EXPECT_EQ(background->color, button->hover);
    EXPECT_EQ(background->sprite, "panel_hover");
    // Colour and sprite change at once, but the scale is animated and needs time to arrive.
    RunSeconds(0.5);
    EXPECT_NEAR(background->object()->localScale().x, 1.1f, 1e-4f);

    UiEvents::PointerDown(UiEvents::kLeftMouse, Pixels({300, 300}));
    EXPECT_EQ(button->state(), Button::State::Pressed);
    EXPECT_EQ(background->color, button->pressed);
    // This test sets no sprite for the pressed state, so the normal one shows again.
    EXPECT_EQ(background->sprite, "panel");
    button->SetNormalSprite("panel_on");
    // The new normal sprite appears immediately, because the pressed state is showing the normal
    // one.
    EXPECT_EQ(background->sprite, "panel_on");
    UiEvents::PointerUp(UiEvents::kLeftMouse, Pixels({300, 300}));
    // Releasing over the button is not enough for the normal state; the pointer has to leave it
    // too.
    UiEvents::MouseMove(Pixels({900, 10}));
    EXPECT_EQ(button->state(), Button::State::Normal);
    RunSeconds(0.5);
    EXPECT_NEAR(background->object()->localScale().x, 1, 1e-4f);
}

}  // namespace
}  // namespace engine
