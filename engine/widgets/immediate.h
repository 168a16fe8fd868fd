#pragma once

#include <string>
#include <string_view>

#include "engine/widgets/draw_list.h"

/// A small immediate-mode interface for tools such as the console: each frame the caller asks for boxes, lines of
/// text, fields and buttons, between Begin and End, and they are drawn over everything else in the order asked. Areas
/// are in units that Begin scales to window pixels. A widget is known by the order of the calls, so a caller asks for
/// the same ones in the same order while it shows them.
namespace engine::Immediate {

/// `scale`: window pixels per unit. Starts a new list and takes the input that came since the last frame.
void Begin(float scale);
void End();

void Box(Rect area, Color color);
/// One line, cut at the area's edges.
void Text(Rect area, std::string_view text, Color color, int fontSize = 16);
/// True in the frame in which it was clicked.
bool Button(Rect area, std::string_view text);
/// A press gives it the keyboard; typing edits `text`. True in the frame in which enter was pressed.
bool TextField(Rect area, std::string& text);
/// Draws the calls until EndArea inside the area only, moved by `offset`.
void BeginArea(Rect area, Vec2 offset);
void EndArea();

/// The input, in window pixels; the host feeds it alongside the retained interface's.
void PointerDown(Vec2 pixels);
void PointerUp(Vec2 pixels);
void TypeText(std::string_view text);
void PressKey(std::string_view key);
void Wheel(float steps);

/// The wheel's steps since the last frame, positive upward, for a caller that scrolls an area.
float wheel();

/// What this frame asked for; nothing in a frame that did not call Begin. Input that no Begin took in its frame is
/// dropped.
const DrawList& drawList();

}  // namespace engine::Immediate
