-- A game of one's own choosing from the play menu: its dialog offers teams, deathmatch and domination, each with its
-- own maps, hides the password until the game is made private, and Play makes the room of the chosen mode, whose
-- battle begins at once. Pictures: screenshots/choose_game*.png.
local steps = require "steps"
local dialog = "ui/dialogs/dialog_choose_gamemode"
local body = dialog .. "/frame/body/"
local pictures = steps.pictures("screenshots/choose_game")

steps.sign_in()
steps.open_play_online()
click("ui/menu/tabs/PLAY_MENU_QD/choose")
wait_until(function() return find(dialog) end, 5)
assert(text(body .. "gametype/value") == "Teams", "the first mode is " .. tostring(text(body .. "gametype/value")))
assert(not find(body .. "password_row"), "the password shows for a game that is not private")
click(body .. "private")
frame()
assert(find(body .. "password_row/password"), "a private game asks no password")
pictures("")
click(body .. "private")
local seen = {}
for _ = 1, 3 do
    seen[#seen + 1] = text(body .. "gametype/value") .. ":" .. text(body .. "map/value")
    click(body .. "gametype/right")
    frame()
end
assert(seen[1] ~= seen[2] and seen[2] ~= seen[3], "the modes read " .. table.concat(seen, ", "))
-- Back at domination, the third.
click(body .. "gametype/left")
frame()
assert(text(body .. "gametype/value") == "Domination", "the third mode is " .. tostring(text(body .. "gametype/value")))
assert(text(body .. "map/value") ~= "", "domination offers no map")
pictures("_domination")
click(body .. "create")
wait_until(function() return scene() == "HUDMob" and steps.battle() and not steps.battle().isLoadingWorldChanges end, 60)
assert(steps.battle().gameType == 7, "the battle plays game type " .. steps.battle().gameType)
wait_until(steps.own_pawn, 30)
