#pragma once

#include <string_view>

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

/// The pointer and the keyboard as the interface sees them. The device's events come in once a frame, in the
/// WidgetEvents phase; each is delivered at once to the listeners of the object under the pointer, and only when
/// something changed. Positions are window pixels. The mouse's buttons are the pointers -1 (left), -2 (right) and
/// -3 (middle); touches keep their own ids from 0 up.
namespace engine::UiEvents {

inline constexpr int kLeftMouse = -1;
/// How far, in units, a pointer moves before a press turns into a drag.
inline constexpr float kDragThreshold = 6;

void PointerDown(int id, Vec2 pixels);
void PointerMove(int id, Vec2 pixels);
void PointerUp(int id, Vec2 pixels);
/// Also moves the mouse, which hovers over what it points at.
void MouseMove(Vec2 pixels);
void Wheel(Vec2 pixels, float steps);
/// To the selected object.
void TypeText(std::string_view text);
void PressKey(std::string_view key);
/// Hover follows widgets that move or appear under a still mouse. Once a frame.
void Refresh();

/// The seconds for which the object still lies on a screen in its opening grace, which takes no press.
float GraceLeft(const Object& object);
/// Inside the handing out of a press or a release, with its click: what opens now opens at the pointer's bidding.
bool delivering();

/// The object under the mouse that takes the pointer; none under a touch.
Ref<Object> hovered();
/// The object pressed last, which gets typing; none after a press on nothing.
Ref<Object> selected();
void Select(const Ref<Object>& object);
/// Of the event being delivered, or the last one.
Vec2 lastEventPosition();
int currentTouchId();
/// The object that takes the pointer at a point, through every root.
Ref<Object> ObjectAt(Vec2 pixels);

/// While switched off, as while a console window covers the screen, the pointer reaches nothing.
void SetEnabled(bool enabled);
bool enabled();

/// Before the object's own events; the object may be none.
Signal<Ref<Object>, bool>& onPress();
Signal<Ref<Object>>& onClick();
Signal<Ref<Object>>& onDragStart();

}  // namespace engine::UiEvents
