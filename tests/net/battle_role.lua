-- One of two players on a velk-server, in a battle of real processes: both press the quick match, meet in the lobby,
-- chat and play the battle that it starts; then the role's ending, while the test kills or cuts what it tells of.
-- Arguments: the role ("a" or "b"), the ending ("play", "master", "cut", "realtime", "rejoin", "stay" or "server"), a
-- folder for the marks and one for the screenshots.
local steps = require "steps"
local role, ending, folder, shots = ...
local other = role == "a" and "b" or "a"
local marks = steps.marks(folder)

-- The score table as this player sees it: his own row, then the other's.
local function table_line()
    local own, them = steps.own_pawn(), steps.other_pawn()
    local function row(pawn) return string.format("%d/%d/%d", pawn.kills, pawn.deadTimes, pawn.frags) end
    return row(own) .. " " .. row(them)
end
local function home_tab() return scene() == "MainMenu" and find("ui/menu/tabs/home") ~= nil end

steps.meet_online(role, marks)
-- Opposite sides, so that a team battle lets them fight each other.
click("ui/lobby/teams/" .. (role == "a" and "blue" or "red") .. "/join")
steps.lobby_chat("hello from " .. role, "hello from " .. other)

local battle = steps.loaded_battle()
wait_until(steps.own_pawn, 60)
marks.set(role .. ".battle")
wait_until(function() return marks.has(other .. ".battle") end, 60)

if ending == "server" then
    -- The whole server is gone: the battle's room is lost, the backend cannot be reached, and the run ends on the
    -- link-error screen, whose restart leads back to the menus once the server is back.
    expect_error("Link Error")
    wait_until(function() return scene() == "Empty" and find("ui/empty/frame/restart") end, 180)
    screenshot(shots .. "/link_error_" .. role .. ".png")
    marks.set(role .. ".error")
    wait_until(function() return marks.has("server.back") end, 120)
    click("ui/empty/frame/restart")
    wait_until(home_tab, 60)
    marks.set(role .. ".menus")
end

if ending == "cut" then
    -- Only this player's realtime connection is cut, for good: the battle tries to rejoin its room, cannot reach the
    -- server, and ends as a network error in the disconnect dialog, whose button leads to the menus.
    local dialog = "battle_ui/end_screens/dialog_disconnect"
    wait_until(function() return battle.endGame and find(dialog .. "/frame/body/ok") end, 120)
    screenshot(shots .. "/disconnect_" .. role .. ".png")
    click(dialog .. "/frame/body/ok")
    wait_until(home_tab, 60)
    marks.set(role .. ".menus")
elseif ending == "rejoin" then
    -- The realtime connection drops for a while: the battle rejoins its room on a new connection, and the player is
    -- back in the same battle, without loading it again, with a pawn of his team that the other sees.
    local dialog = "battle_ui/end_screens/dialog_disconnect"
    local before = steps.own_pawn()
    local team, id = before.team, before.onlineId
    wait_until(function() return find(dialog .. "/frame/body/ok") end, 120)
    assert(not battle.endGame, "the battle ended instead of rejoining its room")
    screenshot(shots .. "/reconnect_" .. role .. ".png")
    marks.set(role .. ".reconnecting")
    local again = wait_until(function()
        assert(scene() == "HUDMob" and not battle.isLoadingWorldChanges and not battle.endGame,
               "the battle did not go on through the rejoin")
        local own = steps.own_pawn()
        return own and own.onlineId ~= id and not find(dialog) and own
    end, 120)
    assert(again.team == team, "the rejoined pawn is in team " .. again.team .. ", not " .. team)
    marks.set(role .. ".back")
    -- The other player's pawn came back with the room's cache.
    wait_until(function()
        local them = steps.other_pawn()
        return them and them.position.y > -1000
    end, 60)
    wait_until(function() return marks.has(other .. ".sees") end, 120)
    -- The warm-up that the loss stopped goes on in the rejoined room, and runs out.
    wait_until(function()
        local mode = all("GameTypeControllerBase")[1]
        return mode and not mode.isWarmup
    end, 120)
    assert(steps.own_pawn(true) and not battle.endGame, "the rejoined battle did not go on past its warm-up")
    screenshot(shots .. "/rejoined_" .. role .. ".png")
    marks.set(role .. ".menus")
elseif ending == "stay" then
    -- The pawn may lie dead for a moment, shot by a bot: the battle goes on all the same.
    -- The other's connection drops and comes back: his old pawn goes with his lost connection, and the rejoin brings
    -- a new one, which moves on this screen, while this player's battle goes on.
    local them = wait_until(steps.other_pawn, 30)
    local id = them.onlineId
    wait_until(function()
        local back = steps.other_pawn()
        return back and back.onlineId ~= id and not back.dead and back.position.y > -1000
    end, 240)
    assert(scene() == "HUDMob" and steps.own_pawn(true) and not battle.endGame,
           "the battle did not go on for the player who stayed")
    screenshot(shots .. "/sees_again_" .. role .. ".png")
    marks.set(role .. ".sees")
    wait_until(function() return marks.has(other .. ".menus") end, 120)
elseif ending == "realtime" then
    -- The other player leaves the room with his connection; this one plays on until he is back in the menus.
    wait_until(function() return marks.has(other .. ".menus") end, 180)
    assert(scene() == "HUDMob" and steps.own_pawn(true), "the battle did not go on for the player who stayed")
end

if ending == "play" then
    -- Both play on in the battle and each writes the score table as he sees it, for the test to compare.
    -- The battle is not played out here: the duels play theirs to the result pages.
    print("battle of game type " .. tostring(battle.gameType))
    local them = wait_until(steps.other_pawn, 30)
    -- A remote pawn stays parked far below the map until its first update arrives.
    wait_until(function() return them.position.y > -1000 end, 30)
    wait(3)
    local line = table_line()
    print("score table " .. line)
    marks.set(role .. ".table", line)
    marks.set(role .. ".counted")
    wait_until(function() return marks.has(other .. ".counted") end, 60)
    screenshot(shots .. "/play_" .. role .. ".png")
    marks.set(role .. ".menus")
elseif ending == "master" then
    -- The first made the room and is its master; the test kills him. The second sees him leave and plays on.
    -- Whether the new master's clock ends the battle is left to the duels, which play theirs out.
    if role == "b" then
        wait_until(function() return steps.other_pawn() == nil end, 120)
        wait(2)
        assert(scene() == "HUDMob" and steps.own_pawn(true) and not battle.endGame,
               "the battle did not go on when its master was killed")
        wait(5)
        assert(scene() == "HUDMob" and steps.own_pawn(true) and not battle.endGame,
               "the battle did not go on when its master was killed")
        screenshot(shots .. "/master_gone_" .. role .. ".png")
        marks.set(role .. ".menus")
    else
        wait_until(function() return false end, 600)  -- until the test kills this process
    end
end
