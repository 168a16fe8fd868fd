#pragma once

#include <functional>
#include <string>

#include "engine/base/bytes.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

/// The start-up loader: on the scene that follows a sign-in it turns the signed-in player into a running client. It
/// applies the stored sound and chat options, sends the login when the platform reports a sign-in, decodes the reply
/// into prices and profile, sets up the store's prices and opens the main menu. A login that fails, or a reply that
/// cannot be read, opens the connection-error menu, whose button tries again.
namespace velk {

class GameParamsScript;

class LoadParamsScript : public engine::Component {
public:
    static void Describe(engine::Type<LoadParamsScript>& type);

    void Wake() override;
    void Start() override;

    /// Sends the login with the platform's present identity.
    void LoadDataFromNetwork();
    void ParamsFailed(const std::string& error);
    /// Ends the loading overlay and opens the connection-error menu, whose button then closes it and runs `retry`
    /// for the owner; false, with the fault logged, without the menu.
    static bool OpenConnectionError(engine::Component& owner, std::function<void()> retry);
    void ParamsLoaded(engine::ByteView bytes);
    /// Opens the main menu, or the tutorial for a new player, once the store's prices are ready.
    void LoadFirstScene();
    /// Whether the first scene is the tutorial: only while the stored flag is absent, on a first visit of a player
    /// without experience. Without a profile, nothing says it is a first visit.
    static bool OpensTutorial(int storedFlag, const GameParamsScript* profile);

    /// The profile has not been accepted yet.
    bool isPending = true;
    /// The first scene waits for the store's prices.
    bool waitPrices = true;

    static constexpr float kPriceWait = 60;  // seconds
    static constexpr int kTutorialAbsent = -2;
    static constexpr int kTutorialMissions = 32;

private:
    void ApplySettings();
    engine::Routine ParamsLoadedJSON(engine::Bytes reply);
    engine::Routine WaitPriceReady();
    void StartTutorial();
};

}  // namespace velk
