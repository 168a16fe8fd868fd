#pragma once

#include "engine/scene/component.h"

/// The screen of the scene "ReloginChina", which the platform loads for every login after the first of a run: with
/// a stored login kind the profile loads again at once; without one (after a logout) the login choices show.
namespace velk {

class ReloginMenu : public engine::Component {
public:
    static void Describe(engine::Type<ReloginMenu>& type);

    void Start() override;

private:
    /// The start-up loader sends the login again.
    void LoginDone();
};

}  // namespace velk
