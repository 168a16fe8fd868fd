#pragma once

#include "engine/scene/component.h"

namespace engine {
class Label;
}

/// The title list of the own profile (`UITituls`, its `titulsObj`): a row (`TitulItem`) for every title that the
/// player owns; a row hands its title to the profile, which saves it when it closes. A click beside the list closes
/// it, as the burger's list does.
namespace velk {

class TitulItem : public engine::Component {
public:
    static void Describe(engine::Type<TitulItem>& type);

    void OnTitulClick();

    engine::Ref<engine::Label> titulLabel;
    int index = 0;  // the title id
};

class UITituls : public engine::Component {
public:
    static void Describe(engine::Type<UITituls>& type);

    void Enable() override;
    void onCloseClick();

    engine::Ref<engine::Object> rowTemplate;  // carries a TitulItem
    engine::Ref<engine::Object> grid;
};

}  // namespace velk
