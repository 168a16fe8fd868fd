-- seeds: 1
-- Survival alone, from the play menu, with the starter loadout: the countdown starts once the map is in, the first
-- wave's monsters come out of their gates, walk the map to the player and the supply car and strike, and the player
-- shoots them down; the battle of one wave is won by the mode's own rule when that wave is over.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
assert(mode.hasAmmoCar, "the map has no supply car")
mode.survivalMaxWave = 1
assert(find("battle_ui/hud/top/survival"), "the HUD shows no survival row")
wait_until(function() return mode.state == 1 end, 10)
assert(find("battle_ui/hud/wave_banner"), "no banner shows the new wave")
assert(text("battle_ui/hud/wave_banner/text") == "Wave 1", "the banner reads " .. tostring(text("battle_ui/hud/wave_banner/text")))
screenshot("screenshots/mode_survival_wave.png")

-- The nearest living monster's head, or nil.
local function nearest()
    local best, at
    for _, monster in ipairs(all("MonsterScript")) do
        if not monster.isDead and monster.position.y > -100 then
            local p = monster.position
            local d = (p.x - pawn.position.x) ^ 2 + (p.z - pawn.position.z) ^ 2
            if not best or d < best then best, at = d, monster end
        end
    end
    return at
end

local seen, struck, shots = {}, false, 0
local waited = 0
while mode.state == 1 and not pawn.dead do
    local target = nearest()
    if target then
        seen[target] = true
        if target.monsterBhv == 2 then struck = true end
        local p = target.position
        local head = target.head and target.head.position or {x = p.x, y = p.y + 1.6, z = p.z}
        if shots == 0 then
            print("first target at " .. p.x .. " " .. p.y .. " " .. p.z .. ", own pawn at " .. pawn.position.x .. " " ..
                  pawn.position.y .. " " .. pawn.position.z)
            screenshot("screenshots/mode_survival_first.png")
        end
        -- A monster at arm's length swings about faster than a fine aim follows, so a near one is aimed at loosely.
        local near = (p.x - pawn.position.x) ^ 2 + (p.z - pawn.position.z) ^ 2 < 9
        if pcall(steps.look_at, {x = head.x, y = head.y + 0.1, z = head.z}, near and 3 or 0.6) then
            button(0, true)
            frame()
            button(0, false)
            frame()
            shots = shots + 1
        end
        if shots == 12 then screenshot("screenshots/mode_survival_fight.png") end
    else
        wait(0.25)
        waited = waited + 0.25
    end
    assert(waited < 120, "the wave did not come")
end
local kinds = 0
for _ in pairs(seen) do kinds = kinds + 1 end
print("monsters met " .. kinds .. ", killed " .. mode.survivalKilledMonsters .. " of " .. mode.survivalMonstersPerWave ..
      ", shots " .. shots .. ", own health " .. tostring(pawn.health))
assert(not pawn.dead, "the player fell in the first wave")
assert(mode.survivalKilledMonsters >= mode.survivalMonstersPerWave and mode.survivalMonstersPerWave > 0,
       "the wave ended after " .. mode.survivalKilledMonsters .. " kills")
wait_until(function() return battle.gameProcess == 3 end, 20)
assert(modes.result_title() == "Victory", "the battle ended as " .. tostring(modes.result_title()))
modes.finish()
