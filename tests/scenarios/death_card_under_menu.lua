-- The death card gives way to the follow view five seconds after the death even when the game menu covers the
-- battle meanwhile: opened over the card, and open at the moment of the death. Before, the menu switched the HUD
-- off, which ended the card's timer (or kept it from starting, with a warning), and the card stayed for good.
local steps = require "steps"
local pawn = steps.practice_battle()
local dead = "battle_ui/hud/dead/"
local menu = "battle_ui/battle_menus/game_menu/actions/list/"
wait(1)

local tap = steps.tap

local function fall()
    pawn.health = 20
    pawn.position = {30, 40, 58}
    wait_until(function() return pawn.dead end, 6)
end

local function respawn()
    button(0, true)
    frame()
    button(0, false)
    wait_until(function() return not pawn.dead end, 2)
    wait(1)
end

-- The menu opened over the card and closed again within its five seconds.
fall()
wait(0.3)
assert(find(dead .. "card"), "no death card")
tap("escape")
assert(find(menu .. "resume"), "Escape does not open the game menu")
wait(1)
click(menu .. "resume")
wait(4.5)
assert(find(dead .. "card") == nil, "the card stays after a look at the menu")
respawn()

-- The menu open while the pawn dies.
tap("escape")
assert(find(menu .. "resume"), "Escape does not open the game menu")
fall()
wait(5.5)
click(menu .. "resume")
frame()
assert(find(dead .. "card") == nil, "the card stays after a death under the menu")
