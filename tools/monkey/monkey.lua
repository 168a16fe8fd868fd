-- Random clicks and keys on the real game, for a while of game time: `velk-drive --seed SEED monkey.lua MINUTES SEED
-- FOLDER`. It starts where the game starts, clicks mostly on the enabled widgets that a press would reach (the ones
-- that lead on to a battle more often) and sometimes anywhere, and presses the game's keys, in the menus and in
-- battles. It fails on an error line (velk-drive's own check), and on a screen without a way out: the same scene and
-- the same enabled widgets for `kStuck` seconds while no battle is running. FOLDER keeps `inputs.log` (every input,
-- written as it is given), the last pictures in `shots/` and, on a failure, `failure.txt`.
local steps = require "steps"

local minutes = tonumber(arg[1]) or 10
local seed = tonumber(arg[2]) or 1
local folder = arg[3] or "monkey"

local kStuck = 60         -- seconds of game time on one unchanged screen outside a running battle
local kShotEvery = 10      -- seconds of game time between pictures
local kShotsKept = 6
local width, height = 1280, 720  -- the window's, as the last resize left it

math.randomseed(seed)
os.execute("mkdir -p '" .. folder .. "/shots'")
local inputs = assert(io.open(folder .. "/inputs.log", "w"))
inputs:setvbuf("line")

local clock = 0  -- game seconds since the start, counted in frames
local function tick(count)
    for _ = 1, count or 1 do
        frame()
        clock = clock + 1 / 60
    end
end

local function note(format, ...)
    inputs:write(string.format("%9.2f  %-8s ", clock, scene() or "-") .. string.format(format, ...) .. "\n")
end

-- The pictures of the last minute or so, oldest removed.
local shots, next_shot = {}, 0
local function picture(name)
    local file = string.format("%s/shots/%s.png", folder, name)
    screenshot(file)
    table.insert(shots, file)
    if #shots > kShotsKept then os.remove(table.remove(shots, 1)) end
end

local function pick(list) return list[math.random(#list)] end

local function weighted(choices)
    local total = 0
    for _, choice in ipairs(choices) do total = total + choice[1] end
    local roll = math.random() * total
    for _, choice in ipairs(choices) do
        roll = roll - choice[1]
        if roll <= 0 then return choice[2] end
    end
    return choices[#choices][2]
end

-- What leads on towards a battle is pressed more often, by odd seeds much more; what undoes or leaves the game less.
local eager = seed % 2 == 1 and 6 or 1
local function weight_of(target)
    local path = target.path:lower()
    if path:find("quit") or path:find("exit") or path:find("logout") then return 0.2 end
    if path:find("/start$") or path:find("/play$") or path:find("quick") or path:find("agree") then return eager end
    if path:find("next") or path:find("leave") or path:find("open") or path:find("card") then return 3 end
    if target.kind == "scroll" or target.kind == "other" then return 0.5 end
    return 1
end

local function battle_running()
    local battle = steps.battle()
    return battle ~= nil and battle.gameProcess == 1 and not battle.endGame
end

local function enabled_targets()
    local list = {}
    for _, target in ipairs(targets()) do
        if target.enabled and target.kind ~= "scroll" and target.kind ~= "other" then table.insert(list, target) end
    end
    return list
end

-- The screen as the monkey tells screens apart: the scene and the paths of what can be pressed.
local function signature()
    local paths = {}
    for _, target in ipairs(enabled_targets()) do table.insert(paths, target.path) end
    table.sort(paths)
    return (scene() or "-") .. "|" .. table.concat(paths, ",")
end

local function press_at(x, y, button_number, frames)
    point(x, y)
    button(button_number, true)
    tick(frames)
    button(button_number, false)
    tick()
end

local function click_target()
    local list = {}
    for _, target in ipairs(targets()) do
        if target.enabled then table.insert(list, {weight_of(target), target}) end
    end
    if #list == 0 then return false end
    local target = weighted(list)
    local x = target.x + target.width * (0.2 + 0.6 * math.random())
    local y = target.y + target.height * (0.2 + 0.6 * math.random())
    note("click %s at %.0f,%.0f", target.path, x, y)
    press_at(x, y, 0, 1)
    tick(math.random(0, 20))
    if target.kind == "input" and math.random() < 0.7 then
        local words = {"monkey", "a b", "12345", "", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "ü✓"}
        local word = pick(words)
        note("type %q", word)
        type_text(word)
        tick()
    end
    return true
end

local function click_anywhere()
    local x, y = math.random(0, width - 1), math.random(0, height - 1)
    local which = weighted({{8, 0}, {1, 1}, {1, 2}})
    note("press button %d at %d,%d", which, x, y)
    press_at(x, y, which, math.random(1, 6))
end

-- A press on any target, scroll views and sliders too, moved some way before it lets go.
local function drag_target()
    local list = targets()
    if #list == 0 then return false end
    local target = pick(list)
    local x, y = target.x + target.width / 2, target.y + target.height / 2
    local dx, dy = math.random(-300, 300), math.random(-300, 300)
    note("drag %s from %.0f,%.0f by %d,%d", target.path, x, y, dx, dy)
    point(x, y)
    button(0, true)
    tick()
    for step = 1, 8 do
        point(x + dx * step / 8, y + dy * step / 8)
        tick()
    end
    button(0, false)
    tick()
    return true
end

local menu_keys = {"escape", "return", "tab", "space", "`", "b", "1", "2", "3", "backspace", "up", "down"}
local battle_keys = {"w", "a", "s", "d", "space", "1", "2", "3", "4", "5", "q", "r", "e", "g", "c", "tab", "b",
                     "return", "t", "escape", "`", "x", "z", "f", "y"}

local function press_key(keys)
    local name = pick(keys)
    local frames = math.random(1, 40)
    note("key %s for %d frames", name, frames)
    key(name, true)
    tick(frames)
    key(name, false)
    tick()
end

local function look_and_fire()
    local dx, dy = math.random(-300, 300), math.random(-80, 80)
    local fire = math.random() < 0.6
    local frames = math.random(5, 60)
    note("mouse %d,%d over %d frames%s", dx, dy, frames, fire and ", firing" or "")
    if fire then button(0, true) end
    for step = 1, frames do
        mouse(dx / frames, dy / frames)
        tick()
    end
    if fire then button(0, false) end
    tick()
end

local function walk()
    local held = {}
    for _ = 1, math.random(1, 3) do held[pick({"w", "a", "s", "d", "space"})] = true end
    local names = {}
    for name in pairs(held) do table.insert(names, name) end
    table.sort(names)
    local frames = math.random(10, 120)
    note("hold %s for %d frames", table.concat(names, "+"), frames)
    for _, name in ipairs(names) do key(name, true) end
    for step = 1, frames do
        if step % 10 == 0 then mouse(math.random(-40, 40), 0) end
        tick()
    end
    for _, name in ipairs(names) do key(name, false) end
    tick()
end

local function swipe_down()
    local x = math.random(100, width - 100)
    note("swipe down from %d,10", x)
    touch(1, x, 10, true)
    tick()
    for step = 1, 8 do
        touch(1, x, 10 + 75 * step, true)
        tick()
    end
    touch(1, x, 10 + 600, false)
    tick()
end

-- Now and then the player drags the window to another size, from 4:3 to 21:9.
local sizes = {{1280, 720}, {1024, 768}, {1920, 1080}, {2560, 1080}, {800, 600}}
local function resize()
    local size = pick(sizes)
    width, height = size[1], size[2]
    note("window %dx%d", width, height)
    window_size(width, height)
    tick()
end

local function rest()
    local frames = math.random(1, 90)
    note("wait %d frames", frames)
    tick(frames)
end

-- Even seeds grow restless in a battle after half a minute to a minute and a half and press Escape and the menus'
-- buttons more, so that they often leave it early and spend more of the run in the menus.
local battle_since, patience = nil, nil
local function restless()
    if not battle_running() then
        battle_since = nil
        return false
    end
    if not battle_since then battle_since, patience = clock, math.random(30, 90) end
    return seed % 2 == 0 and clock - battle_since > patience
end

local function one_input()
    if restless() then
        weighted({{40, click_target}, {10, function() press_key({"escape"}) end}, {20, look_and_fire}, {15, walk},
                  {10, rest}})()
    elseif battle_running() then
        weighted({{30, look_and_fire}, {25, walk}, {15, function() press_key(battle_keys) end},
                  {8, click_target}, {3, click_anywhere}, {2, drag_target}, {1, swipe_down}, {0.3, resize}, {8, rest}})()
    else
        weighted({{60, click_target}, {8, click_anywhere}, {6, drag_target}, {12, function() press_key(menu_keys) end},
                  {1, swipe_down}, {0.5, resize}, {15, rest}})()
    end
end

local function fail(reason)
    error({monkey = reason}, 0)
end

local longest = {seconds = 0, screen = "-"}  -- the longest stay on one screen outside a running battle

local function run()
    -- A third of the runs play the tutorial that a new player's first visit leads to.
    if seed % 3 ~= 0 then pref("tutorial", 99) end
    note("seed %d, %g minutes", seed, minutes)
    local last_signature, same_since = nil, 0
    while clock < minutes * 60 do
        one_input()
        if clock >= next_shot then
            picture(string.format("%06.1f", clock))
            next_shot = clock + kShotEvery
        end
        local now_signature = signature()
        if now_signature ~= last_signature or battle_running() then
            last_signature, same_since = now_signature, clock
        elseif clock - same_since > longest.seconds then
            longest.seconds, longest.screen = clock - same_since, now_signature
        end
        if clock - same_since > kStuck then
            fail(string.format("no way out: %.0f s on one screen (%s)", clock - same_since, now_signature))
        end
    end
end

local ok, failure = xpcall(run, function(message)
    if type(message) == "table" then return message.monkey end
    return debug.traceback(tostring(message), 2)
end)
if ok then
    note("done")
    print(string.format("monkey: the longest stay on one screen outside a battle: %.0f s on %s", longest.seconds,
        longest.screen:sub(1, 300)))
    print(string.format("monkey: seed %d, %g minutes of game time without a fault", seed, minutes))
    return
end
note("failure: %s", failure)
pcall(picture, "failure")
local report = assert(io.open(folder .. "/failure.txt", "w"))
report:write(string.format("seed %d after %.2f s of game time in scene %s\n%s\n", seed, clock, scene() or "-", failure))
report:close()
error(string.format("monkey: seed %d failed after %.2f s: %s", seed, clock, failure), 0)
