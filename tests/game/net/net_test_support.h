/*
 * Lets network tests check which remote calls and callbacks reach an object, and in what order.
 * NetGunner registers handlers by name, some as remote methods and the others as plain messages,
 * and its handlers turn each call into a line of text in one static list. NetTest empties that
 * list when a test begins, and Heard() hands over what has gathered since. A test that needs a
 * room calls EnterOfflineRoom() first, then acts and compares the lines.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/net/kelvor_player.h"
#include "game/net/kelvor_view.h"
#include "game/net/ordane_network.h"
#include "tests/support/scene_test.h"

namespace velk {

/// Writes down the remote calls and callbacks that reach it, as "object: what".
struct NetGunner : engine::Component {
    static void Describe(engine::Type<NetGunner>& type) {
        // Ping is registered twice on purpose: peers may call it as _Ping, while _Local is a plain
        // message that a remote call must not reach.
        type.Remote("_Fire", &NetGunner::Fire)
            .Remote("_Ping", &NetGunner::Ping)
            .Remote("_Hit", &NetGunner::Hit)
            .Remote("_Burst", &NetGunner::Burst)
            .Message("_Local", &NetGunner::Ping)
            .Message("OnCreatedRoom", &NetGunner::OnCreatedRoom)
            .Message("OnJoinedRoom", &NetGunner::OnJoinedRoom)
            .Message("OnLeftRoom", &NetGunner::OnLeftRoom)
            .Message("OnKelvorJoinRoomFailed", &NetGunner::OnJoinRoomFailed)
            .Message("OnKelvorCreateRoomFailed", &NetGunner::OnCreateRoomFailed)
            .Message("OnUpdatedFriendList", &NetGunner::OnUpdatedFriendList)
            .Message("OnDisconnectedFromKelvor", &NetGunner::OnDisconnected)
            .Message("OnKelvorPlayerPropertiesChanged", &NetGunner::PlayerChanged)
            .Message("OnKelvorCustomRoomPropertiesChanged", &NetGunner::RoomChanged)
            .Message("OnKelvorInstantiate", &NetGunner::Instantiated);
    }

    void Wake() override { Note("wake"); }
    void Start() override { Note("start"); }

    void Fire(int damage, const std::string& who) { Note("fire " + std::to_string(damage) + " " + who); }
    void Ping() { Note("ping"); }
    // Writes "none" for a missing sender and 0 for a missing view, so "hit 9 by 1 on 1001" proves
    // that both were filled in.
    void Hit(int damage, const KelvorMessageInfo& info) {
        Note("hit " + std::to_string(damage) + " by " + (info.sender ? std::to_string(info.sender->ID()) : "none") +
             " on " + std::to_string(info.kelvorView ? info.kelvorView->viewID() : 0));
    }
    void Burst(const engine::Array& shots) { Note("burst " + engine::Value(shots).ToString()); }
    void OnCreatedRoom() { Note("created"); }
    void OnJoinedRoom() { Note("joined"); }
    void OnLeftRoom() { Note("left"); }
    void OnJoinRoomFailed() { Note("join failed"); }
    void OnCreateRoomFailed() { Note("create failed"); }
    void OnUpdatedFriendList() { Note("friends"); }
    void OnDisconnected() { Note("disconnected"); }
    // Expects the player and the changed properties; any other argument count is noted as "player
    // none ?" instead of being read out of bounds.
    void PlayerChanged(const engine::Array& arguments) {
        auto player = arguments.size() == 2 ? arguments[0].AsRecord<KelvorPlayer>() : nullptr;
        Note("player " + (player ? std::to_string(player->ID()) : "none") + " " +
             (arguments.size() == 2 ? arguments[1].ToString() : "?"));
    }
    void RoomChanged(const engine::Table& changed) { Note("room " + engine::Value(changed).ToString()); }
    void Instantiated(const KelvorMessageInfo& info) {
        Note("instantiated by " + (info.sender ? std::to_string(info.sender->ID()) : "none"));
    }

    void Note(const std::string& what) { heard.push_back(object()->name() + ": " + what); }

    // Shared by all gunners, so lines from several objects stand in the order of the calls.
    static inline std::vector<std::string> heard;
};

class NetTest : public SceneTest {
protected:
    NetTest() {
        engine::TypeOf<NetGunner>();
        NetGunner::heard.clear();
    }

    static void EnterOfflineRoom() {
        OrdaneNetwork::SetOfflineMode(true);
        ASSERT_TRUE(OrdaneNetwork::CreateRoom("test room"));
        NetGunner::heard.clear();
    }

    // Takes the lines and leaves the list empty, so each check covers only what came after the
    // last one.
    static std::vector<std::string> Heard() { return std::exchange(NetGunner::heard, {}); }
};

}  // namespace velk
