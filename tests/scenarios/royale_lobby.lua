-- The battle royale's room, reached from the home tab by a player of a level that plays it online: the play menu's
-- royale tile leads into the lobby, where his row and the rows of his four bots stand under one another, the others'
-- drop points show on the map of the highlands and a click on the map picks his own; the countdown runs out, and the
-- battle drops him from high above the point he chose. On its own, for a fresh account, the tile is locked;
-- RoyaleLobbyTest raises the account to level 6 and plays it again with "online". Pictures:
-- screenshots/royale_lobby_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
local picture = steps.pictures("screenshots/royale_lobby_")
steps.sign_in()
steps.open_play_online()
local modes = "ui/menu/tabs/PLAY_MENU_QD/modes"
local tile = modes .. "/royale/"
wait_until(function() return find(tile .. "start") end, 5)
if phase ~= "online" then
    assert(find(tile .. "lock"), "a fresh account may play the royale")
    return
end

assert(not find(tile .. "lock"), "the royale tile is locked at level 6")
-- The tiles scroll sideways: the royale tile is the last of the row.
drag(modes, -400, 0)
wait(0.5)
click(tile .. "start")
wait_until(function() return scene() == "Lobby" end, 30)
local lobby = wait_until(function() return all("BattleroyaleBehabiour")[1] end, 5)
-- His row first, then his four bots', whose names the bots play under.
local rows = "ui/lobby/teams/red/rows/"
wait_until(function() return #all("LobbyPlayerRow") == 5 end, 5)
assert(find(rows .. "row_1/me"), "the own row comes first, with its star")
for bot = -4, -1 do
    assert(find(rows .. "row_" .. bot), "no row of the bot " .. bot)
    assert(text(rows .. "row_" .. bot .. "/name") ~= "", "a bot's row without a name")
end
assert(text("ui/lobby/count") == "Players: 5/10", "the lobby counts " .. tostring(text("ui/lobby/count")))
assert(text("ui/lobby/timer"):find("^Starting in %d+$"), "the timer reads " .. tostring(text("ui/lobby/timer")))
assert(not find("ui/lobby/teams/red/join") and not find("ui/lobby/teams/blue/join"), "a royale offers teams")
-- The others drop where the map's markers show.
wait_until(function() return lobby.shownMarkers == 4 end, 6)
assert(not find("ui/lobby/right/royale/map/drop"), "a drop point was chosen before any click")

-- A click a quarter of the picture right and up from its centre: north is up, as the minimap shows it.
local map = rect("ui/lobby/right/royale/map")
point(map.x + map.width * 0.75, map.y + map.height * 0.25)
button(0, true)
frame()
button(0, false)
frame()
local drop = lobby.dropPos
assert(math.abs(drop.x - 0.25) < 0.01 and drop.y == 0 and math.abs(drop.z - 0.25) < 0.01,
       string.format("the click dropped at %.3f, %.3f", drop.x, drop.z))
local marker = rect("ui/lobby/right/royale/map/drop")
assert(math.abs(marker.x + marker.width / 2 - (map.x + map.width * 0.75)) < 2, "the drop marker is not at the click")
picture("lobby")

-- The countdown runs out on its own; the master writes the map and the battle loads.
wait_until(function() return scene() == "HUDMob" end, 60)
local battle = steps.loaded_battle()
assert(battle.gameType == 16, "the lobby led into game type " .. tostring(battle.gameType))
local pawn = wait_until(steps.own_pawn, 60)
-- The highlands are 112 units on a side: the point chosen lies at three quarters of each.
local want = {x = 0.75 * 112, z = 0.75 * 112}
local function off()
    local at = pawn.position
    return math.sqrt((at.x - want.x) ^ 2 + (at.z - want.z) ^ 2)
end
assert(pawn.position.y > 30, "the own pawn starts at " .. pawn.position.y .. ", not high above the map")
assert(off() < 1, string.format("the drop starts %.1f units from the point chosen", off()))
local height = pawn.position.y
wait_until(function()
    wait(0.5)
    local landed = math.abs(pawn.position.y - height) < 0.01
    height = pawn.position.y
    return landed
end, 60)
assert(height < 30, "the own pawn hangs at " .. height)
assert(off() < 2, string.format("the own pawn landed %.1f units from the point chosen", off()))
picture("landed")
steps.finish_battle()
