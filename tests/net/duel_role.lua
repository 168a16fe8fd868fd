-- One of two players on a velk-server who fight a duel: both press the duel's tile and meet in its battle, and
-- once the warm-up is over the first ("a") walks up to the second ("b"), who stands still; the shooter changes his
-- weapon, both chat, his shots go nowhere while the target is protected, then he hits him once in the body and once in
-- the head and shoots him dead; both hold the score table open, the clock runs out and each reads his result pages.
-- After each step both write what they see of the pair (health, deaths, frags and team scores) as marks, for the test
-- to compare; each waits for the other's mark before the next shot. The short duel ("kill") leaves out the weapons,
-- the chat and the single hits: the shooter is put a few steps from the target and shoots him dead.
-- The same short duel is also fought as a deathmatch ("shooter"), where the one killed comes back and the places
-- decide the result; in the deathmatch of no kill ("draw") both stand still until the clock runs out.
-- Arguments: the role, a folder for the marks, one for the screenshots, "full" (the default), "kill" or "draw", and
-- the game type ("duel", the default, or "shooter").
local steps = require "steps"
local modes = require "modes"
local role, folder, shots, length, mode = ...
local full = length ~= "kill" and length ~= "draw"
local fight = length ~= "draw"
mode = mode or "duel"
local other = role == "a" and "b" or "a"
local marks = steps.marks(folder)

local function own_pawn() return steps.own_pawn(true) end

-- What this player sees of the duel: the shooter's and the target's health, deaths, frags and weapon in hand, then the
-- two team scores. Both write it in the same order, the shooter's first.
local function seen()
    local own, them = own_pawn(), steps.other_pawn()
    local shooter, target = own, them
    if role == "b" then shooter, target = them, own end
    local function row(pawn)
        return string.format("%d/%d/%d/%d", pawn.health, pawn.deadTimes, pawn.frags, pawn.currentWeapon)
    end
    local scores = {}
    for _, score in ipairs(all("HUDTeamScore")) do scores[#scores + 1] = text(score.object.path .. "/score") or "?" end
    return row(shooter) .. " " .. row(target) .. " " .. table.concat(scores, ":")
end

-- Whether the condition comes true within the seconds, without failing when it does not.
local function within(seconds, done)
    for _ = 1, math.ceil(seconds * 60) do
        if done() then return true end
        frame()
    end
    return done()
end

-- After each step the shooter writes what he sees, then the target; the shooter goes on once the target has written.
-- The last ticks of the other's pawn may follow the call that showed the step, so the shooter writes once his view has
-- held still for a second, and the target once he sees the same (or, when he never does, what he sees by then).
local function agree(step)
    if role == "a" then
        local last, since = seen(), wall()
        wait_until(function()
            local now = seen()
            if now ~= last then last, since = now, wall() end
            return wall() - since >= 1
        end, 30)
        marks.set("a." .. step, last)
        wait_until(function() return marks.has("b." .. step) end, 60)
    else
        local shooter = wait_until(function() return marks.read("a." .. step) end, 120)
        within(10, function() return seen() == shooter end)
        marks.set("b." .. step, seen())
    end
end

-- The warm-up, which reads the profile's matchmaking times, lasts a few seconds here.
local function press()
    local profile = all("GameParamsScript")[1]
    profile.matchmakeConfig = {waitLobbyTime = 5, waitLobbyTimeClanwar = 5}
    -- A deathmatch room of two, which bots do not fill, so that the two fight only each other.
    if mode ~= "duel" then
        profile.gameTypeConfig = {{gametype = modes.types[mode], playersMax = 2, gameMaxTime = 300}}
    end
    return "modes/" .. modes.tile_for(mode) .. "/start"
end

-- A duel has a warm-up, so the room goes straight into its battle.
-- In the full duel the shooter first buys and wears the recruit's desert skin and the red cap, and puts the arctic
-- skin on his rifle, which both then see on him.
local function dress()
    -- The silver and the name on the home tab before the battle, by which the test finds what the backend paid.
    marks.set(role .. ".silver_before", text("ui/menu/topbar/balances/silver/amount"))
    marks.set(role .. ".name", text("ui/menu/tabs/home/profile/name"))
    if full and role == "a" then
        steps.wear_skin(0, 1, 0)
        steps.use_weapon_skin(5, 58)
    end
end
steps.meet_online(role, marks, press, "HUDMob", dress)

local battle = steps.loaded_battle()
local begun = wall()
wait_until(steps.own_pawn, 60)
assert(battle.gameType == modes.types[mode], "the battle plays game type " .. tostring(battle.gameType))
local them = wait_until(steps.other_pawn, 30)
-- A remote pawn stays parked far below the map until its first update arrives.
wait_until(function() return them.position.y > -1000 end, 30)
modes.after_warmup(all("GameTypeControllerBase")[1])
-- The end of the warm-up puts both back at their places; each waits until the other's place has come.
wait(2)
wait_until(function() return not them.dead and them.position.y > -1000 end, 30)
agree("ready")
if full then
    local shooter = role == "a" and own_pawn() or them
    marks.set(role .. ".skin", tostring(shooter.playerSkin) .. " " .. shooter.playerClothes)
    -- The other's view of the rifle follows with his next update; what it shows after a while is written.
    within(10, function() return shooter.currentWeapon == 5 and shooter.weaponSkin == 58 end)
    marks.set(role .. ".weapon_skin", tostring(shooter.currentWeapon) .. " " .. tostring(shooter.weaponSkin))
end
do
    local own = own_pawn().position
    local gap = math.sqrt((own.x - them.position.x) ^ 2 + (own.z - them.position.z) ^ 2)
    marks.set(role .. ".gap", string.format("%.2f", gap))
end

-- In the short duel the shooter is first put a few steps from the target, on the navigation mesh's way between them,
-- so that only the last steps are walked.
local function step_up()
    local own = own_pawn()
    local world = all("WorldHolderScript")[1]
    local path = nav_path(them.position, own.position, world and world.mapName ~= "" and world.mapName or nil)
    if not path or #path < 2 then return end
    local from, to = path[1], path[2]
    local span = math.sqrt((to.x - from.x) ^ 2 + (to.z - from.z) ^ 2)
    local part = math.min(1, 5 / math.max(span, 0.001))
    own.position = {x = from.x + (to.x - from.x) * part, y = from.y + (to.y - from.y) * part + 0.2,
                    z = from.z + (to.z - from.z) * part}
    wait(0.5)
end
if role == "a" and fight then
    -- The deathmatch's places stand on different heights, where a point between two corners may hang in the air.
    if not full and mode == "duel" then step_up() end
    steps.walk_to(them.position, 3)
end
agree("near")
screenshot(shots .. "/duel_near_" .. role .. ".png")

-- The shooter fires at a part until he sees the target's health fall; a shot that misses is fired again.
local function hit(part, offset)
    local before = them.health
    wait_until(function()
        local at = them[part].position
        steps.fire_at({x = at.x, y = at.y + offset, z = at.z})
        return within(1, function() return them.health < before or them.dead end)
    end, 20)
end

-- The full duel: the weapons, the chat, the spawn protection and a hit in the body and one in the head.
if full then
    -- Where the shooter stands, by his own client and by the other's.
    local shooter = role == "a" and own_pawn() or them
    local at = shooter.position
    marks.set(role .. ".where", string.format("%.2f %.2f %.2f", at.x, at.y, at.z))

    -- The shooter draws his second weapon, and then his first again; the other sees each in his hands.
    local function draw(digit)
        if role ~= "a" then return end
        local before = own_pawn().currentWeapon
        key(digit, true)
        frame()
        key(digit, false)
        wait_until(function() return own_pawn().currentWeapon ~= before end, 5)
        wait(0.5)
    end
    draw("2")
    agree("second")
    draw("1")
    agree("first")

    -- A line each way in the battle's chat, which Return opens and sends.
    local function chat_shows(line)
        local chat = all("HUDChat")[1]
        return (text(chat.object.path .. "/lines") or ""):find(line, 1, true) ~= nil
    end
    local function press_return()
        key("return", true)
        frame()
        key("return", false)
        frame()
    end
    local function say(line)
        press_return()
        type_text(line)
        press_return()
    end
    if role == "b" then wait_until(function() return chat_shows("good luck from a") end, 30) end
    say("good luck from " .. role)
    wait_until(function() return chat_shows("good luck from " .. other) end, 30)

    -- While the target's spawn protection lasts (here stretched over the whole step on both sides), shots hurt nobody.
    battle.damegeDelay = 100000
    if role == "a" then
        for _ = 1, 3 do
            steps.fire_at({x = them.chest.position.x, y = them.chest.position.y + 0.16, z = them.chest.position.z})
            wait(0.3)
        end
        wait(1)
    end
    agree("protected")
    battle.damegeDelay = 0

    if role == "a" then hit("chest", 0.16) end
    agree("body")
    if role == "a" then hit("head", 0.25) end
    agree("head")
end
-- From here shots hurt, whatever is left of the spawn protection.
battle.damegeDelay = 0
if fight then
    if role == "a" then
        wait_until(function()
            hit("chest", 0.16)
            return them.dead
        end, 30)
    end
    if role == "b" then wait_until(function() return own_pawn() == nil or own_pawn().dead end, 60) end
    agree("dead")
    screenshot(shots .. "/duel_dead_" .. role .. ".png")
end

-- The score table, held open with Tab: a line per row of its name, frags and deaths.
key("tab", true)
wait(0.5)
local rows = {}
for _, row in ipairs(all("TabRow")) do
    local at = row.object.path
    rows[#rows + 1] = (text(at .. "/name") or "?") .. " " .. (text(at .. "/frags") or "?") .. " " .. (text(at .. "/deaths") or "?")
end
table.sort(rows)
screenshot(shots .. "/duel_scores_" .. role .. ".png")
key("tab", false)
marks.set(role .. ".board", table.concat(rows, "\n"))

-- The clock runs out on both; each reads his result pages (the title, and his kills and deaths on the statistics)
-- and walks them back to the home tab.
-- Without a kill the battle would be over sooner than the backend pays one (its `shortest`, 20 s from its begin).
if not fight then wait_until(function() return wall() - begun >= 25 end, 60) end
steps.end_battle()
local pages = "battle_ui/end_screens/EndBattleMenu_NEW/frame/pages/"
local title = modes.result_title()
click("battle_ui/end_screens/EndBattleMenu_NEW/next")
local kills = wait_until(function() return text(pages .. "statistics/rows/kills/value") end, 10)
screenshot(shots .. "/duel_result_" .. role .. ".png")
marks.set(role .. ".result", title .. " " .. kills .. " " .. text(pages .. "statistics/rows/deaths/value"))
marks.set(role .. ".silver", text(pages .. "statistics/rows/silver/value"))
steps.leave_end_screens()
-- The experience that the home tab shows once the backend has answered the battle's report.
local amount = "ui/menu/tabs/home/profile/level/amount"
wait_until(function() return find(amount) and text(amount) ~= "" end, 30)
wait(1)
marks.set(role .. ".exp", text(amount))
marks.set(role .. ".menus")
