-- The room lobby of a beginner's quick match: his row with the star, the team he joins, his vote for a game type and
-- his chat line; when the countdown runs out the battle of the voted type begins.
local steps = require "steps"
steps.sign_in()

steps.open_play_online()
click("ui/menu/tabs/PLAY_MENU_QD/quick")
wait_until(function() return scene() == "Lobby" end, 30)

local lobby = "ui/lobby"
wait_until(function() return #all("LobbyPlayerRow") == 1 end, 5)
local row = all("LobbyPlayerRow")[1].object.path
assert(find(row .. "/me"), "the own row has no star")
assert(not find(row .. "/team"), "a player without a team shows a team's colour")
click(lobby .. "/teams/blue/join")
wait_until(function() return find(row .. "/team") end, 2)
assert(not find(lobby .. "/teams/blue/join"), "the own team's button stays")

click(lobby .. "/right/vote/modes/mode1")
wait_until(function() return text(lobby .. "/right/vote/modes/mode1/count") == "1" end, 2)
local voted = all("DynamicBehabiour")[1].bestMode

click(lobby .. "/right/chat/input")
type_text("ready")
key("return", true)
frame()
key("return", false)
wait_until(function() return (text(lobby .. "/right/chat/view") or ""):find(": ready", 1, true) end, 2)
assert(text(lobby .. "/timer"):find("Starting in", 1, true), text(lobby .. "/timer"))
screenshot("screenshots/room_lobby.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/room_lobby_1080.png")
window_size(1024, 768)
frame()
screenshot("screenshots/room_lobby_4x3.png")
window_size(1280, 720)

wait_until(function() return scene() == "HUDMob" and #all("BattleControllerScript") == 1 end, 60)
local playing = all("BattleControllerScript")[1].gameType
assert(playing == voted, "voted for game type " .. tostring(voted) .. ", but the battle plays " .. tostring(playing))
