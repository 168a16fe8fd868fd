-- Knives: every player for himself with the melee slot alone; the bots' knives kill, the clock's end ranks the players
-- and the way leads home.
-- seeds: 1 2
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
screenshot("screenshots/mode_knives.png")
local played = modes.play_to_end(battle, 240)
print("bots' best frags " .. played.bots[1].frags .. ", after " .. played.seconds .. " s")
-- Knife fighters that keep their targets in sight keep killing: the battle never falls silent while the clock runs.
assert(played.quiet < 30, "nobody killed anybody for " .. played.quiet .. " s")
-- The clock's end ranks the players: the idle player, without a kill, is behind the best bot.
local title = modes.result_title()
assert(title == modes.title_for(played.own, played.bots[1].frags), "the battle ended as " .. tostring(title))
modes.finish()
