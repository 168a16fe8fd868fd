-- A team battle from the play menu: the own pawn joins a team, the warm-up restarts every pawn at its team's places,
-- the clock's end decides the battle by the team scores and the way leads home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("teams")
local mode = modes.controller("TeamShooterController")
assert(pawn.team == 0 or pawn.team == 1, "the own pawn is in no team: " .. pawn.team)
modes.after_warmup(mode)
assert(battle.gameProcess == 1, "the battle is not under way after the warm-up")
wait(1)
screenshot("/tmp/velk_shots/mode_teams.png")
modes.end_clock(battle)
local title = modes.result_title()
assert(({Victory = true, Defeat = true, Draw = true})[title], "the battle ended as " .. tostring(title))
modes.finish()
