-- seeds: 1 2 7
-- A bomb battle from the play menu: after the warm-up every round puts the bomb at the red team's spawn, a red bot
-- takes it up, carries it to the round's bomb site and plants it, and the blue bots come to defuse it; a round ends
-- when the bomb explodes or is defused, when the clock runs out before a plant, or with the blue team down. After half
-- of the rounds the sides swap, and the battle ends when a team has won more than half of them, decided by the
-- rounds won. The bomb's HUD and minimap are shot at 1280x720 while it is planted.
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
window_size(1280, 720)
local KILL_ALL, DISARMED, EXPLODED, TIME_OUT = 0, 1, 2, 3
local CARRIED = 1
local ends = {[KILL_ALL] = 0, [DISARMED] = 0, [EXPLODED] = 0, [TIME_OUT] = 0}
local BOMB = 61  -- the bomb's row of the weapon table
local rounds, last_round, swapped_team = 0, mode.round, nil
local start_team = pawn.team
local own_team = start_team
local carried_by_bot, shot = false, false
local player_plants = 0
local waited = 0
-- The battle's length on the game's clock, the walks of the player's own carries included; read in the first frame of
-- the first half second, so that reading it adds no frame to the battle.
local started
while battle.gameProcess ~= 3 do
    if started then
        wait(0.5)
    else
        started = skip(0)
        wait(0.5 - 1 / 60)
    end
    waited = waited + 0.5
    assert(waited < 900, "the bomb battle has not ended after " .. waited .. " s")
    if mode.round ~= last_round then
        rounds = rounds + 1
        last_round = mode.round
        ends[mode.lastRoundEnd] = ends[mode.lastRoundEnd] + 1
        print(string.format("round %d ended as %d, scores %d - %d, plants %d", rounds, mode.lastRoundEnd,
                            mode.redScore, mode.blueScore, mode.bombPlantedCnt))
    end
    -- The own pawn goes with the battle's end.
    local own = steps.own_pawn(true)
    if own then own_team = own.team end
    if mode.nextRoundToChangeTeam == 99 and not swapped_team then swapped_team = own_team end
    local bomb = mode.bomb
    -- When the player himself has the bomb it is in his hands, and he takes it to the round's site and plants it there,
    -- holding fire.
    if bomb and own and not own.dead and mode.bomber == own and not mode.isPreparing and mode.targetPlant then
        -- Shots or a wall may stop him on the way; the bots go on with the round then.
        if not pcall(steps.walk_to, mode.targetPlant, 0.8) then key("w", false) end
        if mode.bomber == own then
            assert(own.currentWeapon == BOMB, "the carrier holds weapon " .. own.currentWeapon)
            button(0, true)
            wait_until(function() return mode.bomber ~= own end, 8)
            button(0, false)
            if bomb.planted then player_plants = player_plants + 1 end
        end
    end
    if bomb and bomb.state == CARRIED and mode.bomber and mode.bomber.bot then
        assert(mode.bomber.team == 0, "the bomb is carried by team " .. mode.bomber.team)
        carried_by_bot = true
    end
    if not shot and bomb and bomb.planted and mode.bombFound and battle.gameProcess == 1 and own and not own.dead then
        steps.look_at(bomb.position, 0.5)
        -- The timer counts the bomb down, its mark is on the minimap and its marker floats over it.
        screenshot("screenshots/mode_bomb_" .. map .. ".png")
        shot = true
    end
end
print(string.format("%s, rounds %d: plants %d (%d by the player), defused %d, exploded %d, team down %d, time out %d; after %.0f s", map,
                    rounds, mode.bombPlantedCnt, player_plants, ends[DISARMED], ends[EXPLODED], ends[KILL_ALL], ends[TIME_OUT],
                    skip(0) - started))
local frags = 0
for _, other in ipairs(all("PlayerScript")) do
    if other.bot then frags = frags + other.frags end
end
assert(frags > 0, "the bots killed nobody")
assert(rounds >= 4, "only " .. rounds .. " rounds were played")
assert(carried_by_bot, "no bot carried the bomb")
assert(mode.bombPlantedCnt > 0, "the bomb was never planted")
assert(ends[DISARMED] + ends[EXPLODED] > 0, "no planted bomb exploded or was defused")
assert(swapped_team and swapped_team ~= start_team, "the sides never swapped")
-- The end screen shows red - blue; the own side is the one the player plays after the swap.
local red, blue = modes.team_points()
assert(red == mode.redScore and blue == mode.blueScore, "the end screen shows " .. red .. " - " .. blue)
assert(math.max(red, blue) > mode.roundsCount // 2 or rounds >= mode.roundsCount, "the battle ended before its end")
local own, other = red, blue
if own_team == 1 then own, other = blue, red end
local title = modes.result_title()
print(string.format("result %d - %d for the player's side: %s", own, other, tostring(title)))
assert(title == modes.title_for(own, other), "the battle ended " .. own .. " - " .. other .. " as " .. tostring(title))
modes.finish()
