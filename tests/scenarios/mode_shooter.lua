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
screenshot("screenshots/mode_shooter.png")
local played = modes.play_to_end(battle, 300)
print("bots' best frags " .. played.bots[1].frags .. ", after " .. played.seconds .. " s")
-- The clock's end ranks the players: the idle player, without a kill, is behind the best bot.
local title = modes.result_title()
assert(title == modes.title_for(played.own, played.bots[1].frags), "the battle ended as " .. tostring(title))
modes.finish()
