-- The gun game: the pawn starts on the first step of the room's ladder, the end of the clock does not end the battle,
-- which only the end of the ladder does; leaving goes home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("gungame")
local mode = modes.controller("GunGameController")
assert(mode.level == 0 and mode.killcnt == 0, "the ladder does not start at its first step")
assert(mode.finalLevel == 7, "the ladder has " .. mode.finalLevel .. " steps")
assert(pawn.currentWeapon == 0 or pawn.currentWeapon == 19, "the first step is no pistol: " .. pawn.currentWeapon)
modes.after_warmup(mode)
wait(1)
screenshot("/tmp/velk_shots/mode_gungame.png")
modes.end_clock(battle)
wait(2)
assert(battle.gameProcess == 1, "the clock ended the gun game")
modes.leave()
