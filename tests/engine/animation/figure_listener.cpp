/*
 * Registers two clip events as messages that note their names, and in LateUpdate turns the chest
 * by an optional offset, keeping its earlier rotation.
 */
#include "tests/engine/animation/figure_listener.h"

void FigureListener::Describe(engine::Type<FigureListener>& type) {
    type.Message("AEStopJump", &FigureListener::AEStopJump).Message("Tick", &FigureListener::Tick);
}

void FigureListener::LateUpdate() {
    if (!chestOffset) return;
    engine::Ref<engine::Object> chest = object()->FindDescendant("chest");
    chestBeforeOverride = chest->localRotation();
    chest->SetLocalRotation(chestBeforeOverride * *chestOffset);
}
