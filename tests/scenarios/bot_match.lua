-- The beginner's offline bot match of the teams mode: a level-1 player presses the teams tile and gets an offline room
-- with bots; on the room's map the player and three bots play against four. The bots leave their spawn, spread over the
-- map, kill, die and respawn, and none stands stuck for 10 s while alive, unless it is shooting at what it sees.
local steps = require "steps"
local shots = arg[1] or "screenshots"
steps.sign_in()
local me = steps.start_battle("teams")
local battle = steps.battle()
assert(battle.gameType == 4, "the battle is of type " .. battle.gameType)
assert(me.team == 0 or me.team == 1, "the player entered team " .. me.team)

local brains = wait_until(function()
    local list = all("BotScript")
    return #list == 7 and list
end, 15)
local teams = {[0] = 0, [1] = 0}
for _, brain in ipairs(brains) do teams[brain.team] = teams[brain.team] + 1 end
assert(teams[me.team] == 3 and teams[1 - me.team] == 4,
    "the player's team has " .. teams[me.team] .. " bots, the other " .. teams[1 - me.team])
assert(battle.botCount == 7, "the battle keeps " .. battle.botCount .. " bot records")

local function distance(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return math.sqrt(dx * dx + dy * dy + dz * dz)
end
local start, last, still, furthest, cells, died = {}, {}, {}, {}, {}, {}
local respawns = 0
for i, brain in ipairs(brains) do start[i] = brain.position end

-- For the pictures the player steps behind the nearest bot, 5 m back along its own way of looking.
function look_at_nearest_bot()
    local best, from = nil, me.position
    for _, brain in ipairs(brains) do
        local d = distance(brain.position, from)
        if not brain.dead and (not best or d < best.d) then best = {d = d, at = brain.position} end
    end
    if not best or me.dead then return end
    local yaw = math.rad(me.rotationYmouseX)
    me.position = {x = best.at.x - math.sin(yaw) * 5, y = best.at.y + 0.2, z = best.at.z - math.cos(yaw) * 5}
    frame()
end

-- The player stands where it entered and does not fight back; when the bots kill it, it watches them.
for second = 1, 90 do
    wait(1)
    for i, brain in ipairs(brains) do
        local at = brain.position
        furthest[i] = math.max(furthest[i] or 0, distance(at, start[i]))
        cells[math.floor(at.x / 16) .. ":" .. math.floor(at.z / 16)] = true
        if brain.dead then
            died[i] = true
        elseif died[i] then
            died[i] = false
            respawns = respawns + 1
        end
        if brain.dead or brain.seesTarget or not last[i] then
            still[i] = 0
        elseif distance(at, last[i]) < 0.3 then
            still[i] = still[i] + 1
            assert(still[i] < 10, "bot " .. i .. " stands stuck at " .. at.x .. ", " .. at.y .. ", " .. at.z)
        else
            still[i] = 0
        end
        last[i] = at
    end
    local banner = me.dead and find("battle_ui/hud/dead/respawn") and text("battle_ui/hud/dead/respawn")
    assert(not banner or banner ~= "Tap to respawn", "a desktop player without touches is asked to tap")
    if second == 30 or second == 60 then look_at_nearest_bot() screenshot(shots .. "/bot_match_" .. second .. "s.png") end
end

local kills, deaths = 0, 0
for _, brain in ipairs(brains) do
    kills = kills + brain._kills
    deaths = deaths + brain._deaths
end
local left, areas = 0, 0
for i = 1, #start do
    if furthest[i] > 8 then left = left + 1 end
end
for _ in pairs(cells) do areas = areas + 1 end
print("bot kills " .. kills .. ", deaths " .. deaths .. ", respawns " .. respawns .. ", left their spawn " .. left ..
      ", map cells " .. areas)
assert(left == 7, "only " .. left .. " bots left their spawn")
assert(areas >= 8, "the bots visited only " .. areas .. " parts of the map")
assert(kills >= 4 and deaths >= 4, "the bots killed " .. kills .. " and died " .. deaths .. " times")
assert(respawns >= 4, "the bots came back only " .. respawns .. " times")
