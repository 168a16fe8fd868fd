-- The road of a beginner's battle: signed in, the teams tile of the play menu starts the offline bot match, the battle
-- scene loads the room's map beside it and the battle begins with the own pawn at a place of the map.
local steps = require "steps"
steps.sign_in()
local pawn = steps.start_battle("teams")
local battle = steps.battle()
assert(battle.gameProcess == 1, "the battle is not under way: " .. tostring(battle.gameProcess))
assert(find("WorldCubes"), "the map's world was not built")
assert(find("battle_ui/hud"), "the heads-up display is hidden")
assert(pawn.position.y > 0, "the pawn did not enter at a place of the map")
assert(battle.gameEndTime > battle.gameStartTime, "the battle has no end time")

-- Leaving through the game menu ends the battle as an exit, reports it and goes back to the home tab.
require("modes").leave()
assert(not find("WorldCubes"), "the map stayed behind")

-- A second battle of the run starts as the first did.
steps.start_battle("teams")
assert(steps.battle().gameProcess == 1, "the second battle is not under way")
