-- A team battle from the play menu: the own pawn joins a team, the warm-up restarts every pawn at its team's places,
-- the bots fight until the score limit or the clock's end decides the battle by the team scores, and the way leads
-- home.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("teams")
local mode = modes.controller("TeamShooterController")
assert(pawn.team == 0 or pawn.team == 1, "the own pawn is in no team: " .. pawn.team)
modes.after_warmup(mode)
assert(battle.gameProcess == 1, "the battle is not under way after the warm-up")
wait(1)
screenshot("screenshots/mode_teams.png")
local played = modes.play_to_end(battle, 300)
-- The score limit or the clock's end decides by the team scores, which the bots' kills made.
local own, other = modes.team_points()
print("scores " .. own .. " - " .. other .. ", bots' best frags " .. played.bots[1].frags .. ", after " ..
      played.seconds .. " s")
assert(own + other > 0, "no team scored")
local title = modes.result_title()
assert(title == modes.title_for(own, other), "the battle ended " .. own .. " - " .. other .. " as " .. tostring(title))
modes.finish()
