-- A deathmatch from the play menu: the own tile starts it, the pawn enters armed at one of the map's places, the
-- warm-up counts down and restarts everybody, the battle ends when its clock runs out and the way leads home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("shooter")
local mode = modes.controller("ShooterController")
assert(mode.autoRespawn, "a deathmatch respawns by itself")
assert(pawn.currentWeapon >= 0, "the pawn entered unarmed")
assert(pawn.team == -1, "a deathmatch has no teams, yet the pawn is in team " .. pawn.team)
modes.after_warmup(mode)
assert(battle.gameProcess == 1, "the battle is not under way after the warm-up")
wait(1)
screenshot("/tmp/velk_shots/mode_shooter.png")
modes.end_clock(battle)
local title = modes.result_title()
assert(({Victory = true, Defeat = true})[title], "the battle ended as " .. tostring(title))
modes.finish()
