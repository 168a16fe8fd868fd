#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"

/// The tutorial's overlay: the dark veil, the hint text, the pictures that wait for a click, the hand hints of the
/// first steps and, while the on-screen controls are hidden, the key that stands for the finger. It runs the first
/// steps itself: the start picture, a look around (the look zone, or the mouse), a walk (the stick, or W A S D).
namespace velk {

class UITutorial : public engine::Component {
public:
    static void Describe(engine::Type<UITutorial>& type);

    void Start() override;
    void Update() override;

    void ShowText(const std::string& key);
    void ClearText();
    /// The key a desktop player presses, as a locale key; empty hides it. Only while the touch controls are hidden.
    void ShowKeyHint(const std::string& key);
    void ShowFireZonePicture(bool shown);
    /// The veil at an alpha.
    void SetBlack(bool shown, float alpha);

    // Buttons of the pictures.
    void OnStart();
    void OnFireZone();
    void onCloseStory();
    void onClick() {}

    /// Whether a picture waits for a click; the battle then frees the pointer and stands the pawn still.
    bool pictureShown() const;

    engine::Ref<engine::Object> handL, handR, startImage, fireZonImage, story;
    engine::Ref<engine::Sprite> black;
    engine::Ref<engine::Label> label;
    engine::Ref<engine::Object> keyHint;
    engine::Ref<engine::Label> keyHintLabel;
    /// The fire-zone picture's text, told for the mouse (`fireZoneMouseText`) or, once a touch is seen, for the
    /// screen (`fireZoneTouchText`): locale keys.
    engine::Ref<engine::Label> fireZoneText;
    std::string fireZoneMouseText, fireZoneTouchText;
    int _nnevent = 0;
    std::string _str;

private:
    void FirstSteps();

    bool _startShown = false;
    bool _started = false;  // the start picture was pressed
    float _veilAlpha = 1;   // the veil's own, between the pictures
};

}  // namespace velk
