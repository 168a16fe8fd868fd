-- seeds: 1 2
-- A domination battle from the play menu: the points of the map wake neutral, the bots fight and walk onto the
-- points, each point held scores for its team, and the battle ends when a team reaches the score limit, decided by
-- the team scores; then the way leads home. A beginner finds the domination tile locked until its level.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
local tile = "ui/menu/tabs/PLAY_MENU_QD/modes/domination/"
wait_until(function() return find(tile .. "lock") and not find("ui/dialogs/popup_online") end, 10)
assert(text(tile .. "name") == "Domination", "the tile is named " .. tostring(text(tile .. "name")))
assert(text(tile .. "lock/text"):find("2"), "the lock shows " .. tostring(text(tile .. "lock/text")))
screenshot("screenshots/mode_domination_menu.png")

local pawn, battle = modes.start("dominating")
local mode = modes.controller("DominatingController")
-- The printed lines under the minimap tell the player his team.
local names = {[0] = "Your team: Red team", [1] = "Your team: Blue team"}
wait_until(function()
    for i = 1, 6 do
        local line = "battle_ui/printed/line" .. i .. "/text"
        if find(line) and text(line) == names[pawn.team] then return true end
    end
end, 2)
assert(mode.pointCount == 3, "the map has " .. mode.pointCount .. " points")
for _, point in ipairs(all("DominatingPointScript")) do
    assert(point.teamCaptured == -1, "a point is held before anybody stood on it")
end
assert(find("battle_ui/hud/top/domination"), "the HUD shows no row of points")
modes.after_warmup(mode)
wait(1)
screenshot("screenshots/mode_domination.png")
local played = modes.play_to_end(battle, 330)
local held = 0
for _, point in ipairs(all("DominatingPointScript")) do
    if point.teamCaptured >= 0 then held = held + 1 end
end
local own, other = modes.team_points()
print("scores " .. own .. " - " .. other .. ", points held at the end " .. held .. ", bots' best frags " ..
      played.bots[1].frags .. ", after " .. played.seconds .. " s")
-- Kills score nothing here: the score limit is reached by points held.
assert(held > 0, "no point is held at the end")
assert(math.max(own, other) >= mode.scoreLimit,
       "the battle ended at " .. own .. " - " .. other .. " before the limit of " .. mode.scoreLimit)
local title = modes.result_title()
assert(title == modes.title_for(own, other), "the battle ended " .. own .. " - " .. other .. " as " .. tostring(title))
modes.finish()
