-- The shooting range: the pawn enters at once with its loadout, no clock shows, items are not used up, and the range
-- has no end of its own; leaving goes home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("shootingRange")
local mode = modes.controller("ShootingRangeController")
assert(not mode.canSpendInventarItems, "the range uses up items")
assert(mode.autoRespawn, "the range waits for a tap to respawn")
assert(pawn.currentWeapon >= 0, "the pawn entered unarmed")
wait(3)
screenshot("screenshots/mode_shootingrange.png")
modes.end_clock(battle)
wait(2)
assert(battle.gameProcess == 1, "the range ended on a clock")
modes.leave()
