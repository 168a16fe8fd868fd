#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/signal.h"
#include "engine/widgets/label.h"

/// The pieces of a tutorial scene that call its steps: trigger volumes that switch objects and run delegates, texts
/// shown on entering a volume, groups of targets whose falls open the way on, doors, and the story told in pages.
namespace velk {

class TutorialPawn;

/// A trigger volume: on the local player's first entry (or every one without `once`) it switches its objects and
/// runs `onTrigger`.
class TutorialActivator : public engine::Component {
public:
    static void Describe(engine::Type<TutorialActivator>& type);
    void OnTriggerEnter(engine::Ref<engine::Collider> other);

    bool once = true;
    std::vector<engine::Ref<engine::Object>> goToActivate, goToDisable;
    engine::Signal<> onTrigger;

private:
    bool _once = false;
};

/// A trigger volume that shows a hint when the local player enters it while the component is enabled.
class TutorialText : public engine::Component {
public:
    static void Describe(engine::Type<TutorialText>& type);
    void OnTriggerEnter(engine::Ref<engine::Collider> other);
    void ShowText();

    std::string locale;
    bool once = true;
};

/// A kill group: while its object is active, the falls of its targets are counted; all of them (or the first with
/// `oneIsEnough`) run `onKilledNear`.
class TutorialKill : public engine::Component {
public:
    static void Describe(engine::Type<TutorialKill>& type);
    /// Run by a target's delegate while `TutorialPawn::current` names it.
    void KilledNearPawn();

    bool oneIsEnough = false;
    engine::Signal<> onKilledNear;
    int nnKilledNear = 0;
    std::vector<engine::Ref<TutorialPawn>> kills;
};

/// A door of the tutorial's road: `Activate` plays the opening of the animation on the object below it.
class TutorialDoor : public engine::Component {
public:
    static void Describe(engine::Type<TutorialDoor>& type);
    void Activate();
};

/// The story of the start, in two pages of labels that fade in and out.
class TutorialStory : public engine::Component {
public:
    static void Describe(engine::Type<TutorialStory>& type);
    static constexpr float kFade = 0.5f;  // seconds
    static constexpr float kPause = 1;    // seconds before a page shows

    void Start() override;
    void NextPage();

    std::vector<engine::Ref<engine::Label>> labelStory1, labelStory2;
    int page = 0;

private:
    engine::Routine FadePage(std::vector<engine::Ref<engine::Label>> labels, float from, float to, float after);
    std::vector<engine::Ref<engine::Label>>& PageLabels(int number);
};

/// Marks the tutorial's objects; it has no behaviour.
class TutorialScript : public engine::Component {
public:
    static void Describe(engine::Type<TutorialScript>& type) { type.Base<engine::Component>(); }
};

}  // namespace velk
