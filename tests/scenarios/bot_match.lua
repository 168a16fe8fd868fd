-- The beginner's offline bot match of the teams mode: a level-1 player presses the teams tile and gets an offline room
-- with bots; on the oasis the player and three bots play against four. The bots leave their spawn, spread over the
-- map, kill, die and respawn, and none stands stuck for 10 s while alive, unless it is shooting at what it sees.
local steps = require "steps"
local shots = arg[1] or "screenshots"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD/modes/teams/start") end, 5)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
click("ui/menu/tabs/PLAY_MENU_QD/modes/teams/start")
wait_until(function() return find("ui/dialogs/popup_online") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)

-- TODO(battle): the room's battle scene loads by itself once the battle's loading lands; until then the test opens
-- the oasis on the offline room, in the teams mode, with the player in the red team.
load_scene("oasis")
wait_until(function() return scene() == "oasis" and #all("BattleControllerScript") == 1 end, 5)
local battle = all("BattleControllerScript")[1]
battle.gameType = 4
local me = wait_until(function()
    for _, pawn in ipairs(all("PlayerScript")) do
        if not pawn.bot then return pawn end
    end
end, 5)
me.team = 0

local brains = wait_until(function()
    local list = all("BotScript")
    return #list == 7 and list
end, 15)
local teams = {[0] = 0, [1] = 0}
for _, brain in ipairs(brains) do teams[brain.team] = teams[brain.team] + 1 end
assert(teams[0] == 3 and teams[1] == 4, "the teams are " .. teams[0] .. " and " .. teams[1] .. " bots")
assert(battle.botCount == 7, "the battle keeps " .. battle.botCount .. " bot records")

local function distance(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return math.sqrt(dx * dx + dy * dy + dz * dz)
end
local start, last, still, furthest, cells = {}, {}, {}, {}, {}
for i, brain in ipairs(brains) do start[i] = brain.position end

-- The player watches from the red fort's wall and stays out of the fight, so the bots settle it among themselves.
for second = 1, 90 do
    wait(1)
    me.health = 100
    for i, brain in ipairs(brains) do
        local at = brain.position
        furthest[i] = math.max(furthest[i] or 0, distance(at, start[i]))
        cells[math.floor(at.x / 16) .. ":" .. math.floor(at.z / 16)] = true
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
    if second == 30 then screenshot(shots .. "/bot_match_30s.png") end
end
screenshot(shots .. "/bot_match_90s.png")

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
print("bot kills " .. kills .. ", deaths " .. deaths .. ", left their spawn " .. left .. ", map cells " .. areas)
assert(left == 7, "only " .. left .. " bots left their spawn")
assert(areas >= 8, "the bots visited only " .. areas .. " parts of the map")
assert(kills >= 4 and deaths >= 4, "the bots killed " .. kills .. " and died " .. deaths .. " times")
