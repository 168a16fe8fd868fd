-- Knives: every player for himself with the melee slot alone; the clock's end ranks the players and the way leads
-- home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("knives")
local mode = modes.controller("KnivesController")
assert(pawn.currentWeapon == 16, "the pawn holds weapon " .. pawn.currentWeapon .. ", not its knife")
assert(not mode.canUseKillstreak, "knives have kill streaks")
modes.after_warmup(mode)
assert(mode.killCnt == 0)
wait(1)
screenshot("/tmp/velk_shots/mode_knives.png")
modes.end_clock(battle)
local title = modes.result_title()
assert(({Victory = true, Defeat = true})[title], "the battle ended as " .. tostring(title))
modes.finish()
