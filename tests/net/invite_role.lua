-- One of two friends on a velk-server. "a" makes a lobby room for friends with a password in the room browser and
-- waits in its lobby; while he does, the test's own client tries to invite "b" into it (the mark "attack.sent"), and
-- "b", waiting on the play menu, is offered nothing. Then "a" invites "b" from the lobby's invitation dialog; "b" is
-- offered the room, accepts and comes into the lobby without its password, where the invite button is the master's
-- alone. At last "a" starts the battle and both play it.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local marks = steps.marks(folder)
local home = "ui/menu/tabs/home/"
local browser = "ui/menu/tabs/LOBBY_MENU_QD"
local dialog = "ui/dialogs/dialog_invite_private"
local offer = "ui/dialogs/push_invite/frame/body/"

local function lobby_rows() return scene() == "Lobby" and #all("LobbyPlayerRow") or 0 end
local function in_battle()
    local battle = scene() == "HUDMob" and steps.battle()
    return battle and not battle.isLoadingWorldChanges and steps.own_pawn()
end

steps.sign_in()
local own_name = text(home .. "profile/name")
steps.open_friends()
marks.set(role .. ".friend", text("ui/menu/tabs/Friends_menuQD/own/id") .. " " .. own_name)
steps.to_home()
local other = role == "a" and "b" or "a"
local other_id, other_name = wait_until(function() return marks.read(other .. ".friend") end, 60):match("^(%d+) (.+)$")
if role == "a" then
    steps.ask_friend(other_id, other_name)
    marks.set("a.asked")
    wait_until(function() return marks.has("b.accepted") end, 120)
    steps.open_friends()
    steps.friend_row("first", other_name)
    steps.to_home()

    steps.open_play_online()
    click("ui/menu/tabs/PLAY_MENU_QD/rooms")
    wait_until(function() return find(browser) end, 10)
    click(browser .. "/create/make")
    wait_until(function() return find("ui/dialogs/new_server_dialog") end, 10)
    click("ui/dialogs/new_server_dialog/frame/body/private")
    click("ui/dialogs/new_server_dialog/frame/body/password_row/password")
    type_text("hunter2")
    frame()
    click("ui/dialogs/new_server_dialog/frame/body/lobby")
    wait_until(function() return lobby_rows() == 1 end, 60)
    wait_until(function() return find("ui/lobby/invite") end, 10)
    marks.set("a.lobby", own_name)
    wait_until(function() return marks.has("b.untouched") end, 120)

    click("ui/lobby/invite")
    local row = wait_until(function()
        for _, item in ipairs(all("InviteItem")) do
            local at = item.object.path
            if at:find(dialog, 1, true) == 1 and text(at .. "/title") == "1. " .. other_name then return at end
        end
    end, 30)
    assert(not find(dialog .. "/frame/body/code"), "the room's invitation offers the squad's code")
    click(row)
    frame()
    screenshot(shots .. "/private_invite_a.png")
    click(dialog .. "/frame/body/invite")
    wait_until(function() return not find(dialog) end, 5)
    wait_until(function() return lobby_rows() == 2 end, 120)
    screenshot(shots .. "/private_invite_lobby_a.png")
    marks.set("a.met")
    wait_until(function() return marks.has("b.lobby") end, 60)
    click("ui/lobby/start")
else
    wait_until(function() return marks.has("a.asked") end, 120)
    steps.accept_friend(other_name)
    steps.to_home()
    marks.set("b.accepted")
    steps.open_play_online()
    marks.set("b.listening", own_name)
    -- What the test's own client sends offers nothing: it is not the room's master, and its own room's list is
    -- refused. The offers come every 5 s.
    wait_until(function() return marks.has("attack.sent") end, 240)
    wait(12)
    assert(not find(offer .. "yes"), "an invitation came that the room's master did not send")
    marks.set("b.untouched")

    wait_until(function() return find(offer .. "yes") end, 60)
    local said = text(offer .. "text")
    assert(said == "You are invited to play with " .. other_name .. ".", "the offer reads " .. tostring(said))
    screenshot(shots .. "/private_invite_b.png")
    click(offer .. "yes")
    wait_until(function() return lobby_rows() == 2 end, 60)
    assert(not find("ui/lobby/invite"), "a player who is not the master may invite")
    assert(not find("ui/lobby/start"), "a player who is not the master may start")
    marks.set("b.lobby")
end
wait_until(in_battle, 120)
wait_until(steps.other_pawn, 60)
marks.set(role .. ".done")
wait_until(function() return marks.has(other .. ".done") end, 60)
