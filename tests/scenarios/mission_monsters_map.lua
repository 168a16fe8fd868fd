-- A mission is won by finding its monsters: from the first moment the minimap marks each living monster of the
-- dockyard, those beyond the window's edge at the edge, in the direction to walk.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()


local battle = modes.play_mission("Dockyard Cleanup", "MissionKillNMonsters")
local pawn = wait_until(steps.own_pawn, 30)
local map = all("velk::MiniMap")[1]
assert(map, "the mission's HUD has no minimap")
local function living()
    local count = 0
    for _, monster in ipairs(all("MonsterScript")) do
        if not monster.dead then count = count + 1 end
    end
    return count
end
local function marked()
    local count = 0
    for _, sprite in ipairs(all("Sprite")) do
        local c = sprite.color
        if sprite.object.path:find("minimap/view/", 1, true) and sprite.alpha > 0 and c and
            math.abs(c[1] - map.monsterColor[1]) < 0.01 and math.abs(c[2] - map.monsterColor[2]) < 0.01 then
            count = count + 1
        end
    end
    return count
end
wait_until(function() return living() > 0 end, 20)
frame()
assert(marked() == living(), "the minimap marks " .. marked() .. " of " .. living() .. " monsters")
screenshot("screenshots/mission_monsters_map.png")
