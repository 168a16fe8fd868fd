-- One of two players on a velk-server in a bomb battle: both press the bomb tile and meet in one room, and the bots
-- that fill the teams carry, plant and defuse the bomb while the two stand idle. Each notes, for every round from the
-- second on (the first may have begun before the second player came in), the online id of the first who carried the
-- bomb, whether that was a bot, where it was planted, how the round ended and the scores after it; and, once the
-- battle has ended by its own rule, the title, the red and the blue score that its end screen shows, for the test to
-- compare.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)

local battle = modes.enter_online(role, marks, "bomb")
wait_until(steps.own_pawn, 60)
local mode = modes.controller("BombController")
modes.after_warmup(mode)
-- Shots would end the run early; the spawn protection covers each on his own client, which decides his wounds.
battle.damegeDelay = 100000

local PLANTED = 2
local rounds = {}
local round, carrier, kind, planted = mode.round, "-", "-", "-"
local shot = false
while battle.gameProcess ~= 3 do
    wait(0.1)
    if mode.round ~= round then
        if round >= 1 then
            rounds[#rounds + 1] = string.format("%d %s %s %s %d %d:%d", round, carrier, kind, planted,
                                                mode.lastRoundEnd, mode.redScore, mode.blueScore)
        end
        round, carrier, kind, planted = mode.round, "-", "-", "-"
    end
    -- Between two rounds the last round's bomb still lies where it was planted: only the round's own play counts.
    local bomb = battle.gameProcess == 1 and mode.bomb
    if bomb and carrier == "-" and mode.bomber then
        carrier = tostring(mode.bomber.onlineId)
        kind = mode.bomber.bot and "bot" or "player"
    end
    if bomb and planted == "-" and bomb.state == PLANTED then
        local at = bomb.position
        planted = string.format("%.1f,%.1f,%.1f", at.x, at.y, at.z)
        if not shot then
            screenshot(shots .. "/bomb_planted_" .. role .. ".png")
            shot = true
        end
    end
end
marks.set(role .. ".rounds", table.concat(rounds, "\n"))
local red, blue = modes.team_points()
marks.set(role .. ".result", string.format("%s %d %d", modes.result_title(), red, blue))
screenshot(shots .. "/bomb_result_" .. role .. ".png")
modes.finish()
marks.set(role .. ".menus")
