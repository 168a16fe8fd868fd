-- What ./play shows where no window can open: a new player signs in, presses the teams tile of the play menu, plays
-- the beginner's offline battle against bots, watches the result and comes back to the home tab. The pictures go to
-- the folder of arg[1] (screenshots/play_offscreen where it runs, by default) and each one's path is printed.
local steps = require "steps"
local folder = arg[1] or "screenshots/play_offscreen"

local function picture(name)
    local file = folder .. "/" .. name .. ".png"
    screenshot(file)
    print("picture: " .. file)
end

local function distance(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return math.sqrt(dx * dx + dy * dy + dz * dz)
end

-- The player does not fight; for a picture it turns to face the nearest living bot.
local function face_nearest_bot(me)
    local best
    for _, brain in ipairs(all("BotScript")) do
        local d = distance(brain.position, me.position)
        if not brain.dead and d > 2 and (not best or d < best.d) then best = {d = d, at = brain.position} end
    end
    if not best then return end
    me.rotationYmouseX = math.deg(math.atan(best.at.x - me.position.x, best.at.z - me.position.z))
    me.rotationXmouseY = 0
    frame()
end

steps.sign_in()
picture("1_home")

steps.start_battle("teams")
local battle = steps.battle()
assert(battle.gameType == 4, "the teams tile started game type " .. battle.gameType)
wait_until(function() return #all("BotScript") >= 6 end, 20)
wait_until(function() return battle.gameProcess == 1 end, 120)
wait_until(function()
    local mode = all("GameTypeControllerBase")[1]
    return not (mode and mode.isWarmup)
end, 120)
wait(1)
picture("2_battle_start")
for shot = 3, 4 do
    wait(10)
    local me = steps.own_pawn()
    if me then face_nearest_bot(me) end
    picture(shot .. "_battle")
end

local bots = #all("BotScript")
-- The clock runs out.
wait_until(function()
    if battle.endGame then return true end
    battle.gameEndTime = 0
end, 30)
local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"
wait_until(function() return find(menu .. "frame/pages/scores/title") end, 20)
wait(0.5)
local title = text(menu .. "frame/pages/scores/title")
picture("5_result")
click(menu .. "next")
wait_until(function() return find(menu .. "frame/pages/statistics") end, 5)
wait(3.5)
picture("6_statistics")
steps.leave_end_screens()
wait(1)
picture("7_home_again")
print(string.format("a teams battle against %d bots: %s", bots, title))
