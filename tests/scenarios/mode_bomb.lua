-- seeds: 1 2
-- A bomb battle from the play menu: after the warm-up every round puts the bomb at one of the map's plant points, the
-- red team guards it and the blue bots find it and defuse it; a round ends by the defuse, by the clock (the bomb
-- explodes) or with the blue team down. After half of the rounds the sides swap, and the battle ends when a team has
-- won more than half of them, decided by the rounds won.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
local tile = "ui/menu/tabs/PLAY_MENU_QD/modes/bomb/"
wait_until(function() return find(tile .. "lock") and not find("ui/dialogs/popup_online") end, 10)
assert(text(tile .. "name") == "Bomb", "the tile is named " .. tostring(text(tile .. "name")))
assert(text(tile .. "lock/text"):find("5"), "the lock shows " .. tostring(text(tile .. "lock/text")))
-- The row of tiles scrolls sideways to the bomb's, the last one.
drag("ui/menu/tabs/PLAY_MENU_QD/modes", -600, 0)
wait(1)
screenshot("screenshots/mode_bomb_menu.png")
-- Back to the row's start, where the tile that starts the battle lies.
drag("ui/menu/tabs/PLAY_MENU_QD/modes", 600, 0)
wait(0.5)

local pawn, battle = modes.start("bomb")
local mode = modes.controller("BombController")
-- The oasis has its pool; the rooftops have none.
local map = find("pool water") and "oasis" or "bh_rooftops"
modes.after_warmup(mode)
local KILL_ALL, DISARMED, EXPLODED = 0, 1, 2
local ends = {[KILL_ALL] = 0, [DISARMED] = 0, [EXPLODED] = 0}
local rounds, last_round, swapped_team = 0, mode.round, nil
local start_team = pawn.team
local own_team = start_team
local shot = false
local waited = 0
while battle.gameProcess ~= 3 do
    wait(0.5)
    waited = waited + 0.5
    assert(waited < 420, "the bomb battle has not ended after " .. waited .. " s")
    if mode.round ~= last_round then
        rounds = rounds + 1
        last_round = mode.round
        ends[mode.lastRoundEnd] = ends[mode.lastRoundEnd] + 1
        print(string.format("round %d ended as %d, scores %d - %d", rounds, mode.lastRoundEnd, mode.redScore,
                            mode.blueScore))
    end
    -- The own pawn goes with the battle's end.
    local own = steps.own_pawn(true)
    if own then own_team = own.team end
    if mode.nextRoundToChangeTeam == 99 and not swapped_team then swapped_team = own_team end
    local bomb = mode.bomb
    if not shot and bomb and mode.bombFound and battle.gameProcess == 1 then
        screenshot("screenshots/mode_bomb_" .. map .. ".png")
        shot = true
    end
end
print(string.format("%s, rounds %d: defused %d, exploded %d, team down %d; after %.0f s", map, rounds, ends[DISARMED],
                    ends[EXPLODED], ends[KILL_ALL], waited))
local frags = 0
for _, other in ipairs(all("PlayerScript")) do
    if other.bot then frags = frags + other.frags end
end
assert(frags > 0, "the bots killed nobody")
assert(rounds >= 4, "only " .. rounds .. " rounds were played")
assert(ends[DISARMED] > 0, "no bomb was defused")
assert(ends[EXPLODED] + ends[KILL_ALL] > 0, "the guards never won a round")
assert(swapped_team and swapped_team ~= start_team, "the sides never swapped")
-- The end screen shows red - blue; the own side is the one the player plays after the swap.
local red, blue = modes.team_points()
assert(red == mode.redScore and blue == mode.blueScore, "the end screen shows " .. red .. " - " .. blue)
assert(math.max(red, blue) > mode.roundsCount // 2 or rounds >= mode.roundsCount, "the battle ended before its end")
local own, other = red, blue
if own_team == 1 then own, other = blue, red end
local title = modes.result_title()
assert(title == modes.title_for(own, other), "the battle ended " .. own .. " - " .. other .. " as " .. tostring(title))
modes.finish()
