#include "game/backend/game_params_script.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/core/velk.h"

namespace velk {
namespace {

constexpr int kWeapons = 100;
constexpr int kSpecItems = 20;
constexpr int kSkins = 64;
constexpr int kClothes = 180;

void Forward(int code, services::wire::RequestFields fields, AnswerCallback cb, bool isAsync) {
    if (!Velk::SS) {
        engine::LogError("Request {} was not sent: there is no backend client", code);
        return;
    }
    Velk::SS->RequestAuto(code, std::move(fields), std::move(cb), isAsync);
}

}  // namespace

void GameParamsScript::Describe(engine::Type<GameParamsScript>& type) {
    type.Field("pointsToMoney", &GameParamsScript::pointsToMoney)
        .Field("levelMaxAvail", &GameParamsScript::levelMaxAvail)
        .Field("minCopyright", &GameParamsScript::minCopyright);
}

void GameParamsScript::Wake() {
    Velk::GPS.Take(this);
    playerId = 0;
}

void GameParamsScript::Start() { object()->KeepAcrossScenes(); }

void GameParamsScript::Destroy() { Velk::GPS.Release(this); }

void GameParamsScript::Init() {
    if (initialized) return;
    initialized = true;
    inventarItems.assign(inventarItemsLength, 0);
    inventarWeaponsExpireTime.assign(kWeapons, 0);
    inventarSpecItems.assign(kSpecItems, 0);
    playerHasSkins.assign(kSkins, 0);
    playerHasClothes.assign(kClothes, 0);
}

void GameParamsScript::Restart() { engine::LoadScene("ReloginChina"); }

void GameParamsScript::Request(ServerRequestCode code, services::wire::RequestFields fields, ServerCallback cb,
                               bool isAsync) {
    Forward(static_cast<int>(code), std::move(fields), std::move(cb), isAsync);
}

void GameParamsScript::RequestJSON(ServerRequestCode code, services::wire::RequestFields fields, JSONServerCallback cb,
                                   bool isAsync) {
    Forward(static_cast<int>(code), std::move(fields), std::move(cb), isAsync);
}

}  // namespace velk
