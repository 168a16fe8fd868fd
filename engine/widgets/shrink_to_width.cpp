/*
 * On each late update, compares the widget's width with its parent's, both in units, and writes
 * the fitting scale to the object's x and y.
 */
#include "engine/widgets/shrink_to_width.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/widgets/widget.h"

namespace engine {

void ShrinkToWidth::Describe(Type<ShrinkToWidth>& type) { type.Base<Component>(); }

float ShrinkToWidth::FitScale(float width, float available) {
    // A width of zero or less on either side leaves the scale at 1 and keeps the division defined.
    if (width <= 0 || available <= 0) return 1;
    return std::min(1.f, available / width);
}

void ShrinkToWidth::LateUpdate() {
    Ref<Widget> own = object()->Get<Widget>();
    Ref<Object> parent = object()->parent();
    Ref<Widget> outer = parent ? parent->Get<Widget>() : nullptr;
    // Before the parent's first layout its rectangle is empty, and nothing is known yet.
    if (!own || !outer || outer->screenRect().width <= 0 || outer->screenScale().x <= 0) return;
    // A parent 600 points wide at a scale of 2 offers 300 units, so a widget of 400 gets 0.75.
    float scale = FitScale(own->size.x, outer->screenRect().width / outer->screenScale().x);
    Vec3 current = object()->localScale();
    if (current.x != scale || current.y != scale) object()->SetLocalScale({scale, scale, current.z});
}

}  // namespace engine
