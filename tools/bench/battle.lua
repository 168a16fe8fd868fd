-- The teams battle of eight against its speed targets, under velk-drive (see docs/testing.md):
--   velk-drive --window tools/bench/battle.lua drawn        frames at 1280x720 beside two full-screen quads, the
--                                                           first shot, death and explosion, memory over ten
--                                                           battles
--   velk-drive --window tools/bench/battle.lua drawn once   the same without the ten battles
--   velk-drive tools/bench/battle.lua                       tile to running, speed undrawn and the bodies asleep,
--                                                           from 2 to 10 pawns
local steps = require "steps"
local drawn = arg[1] == "drawn"
local kReferenceFrames = 180
local kBattleFrames = 1800
local kShotFrame = 60
local kGrenadeFrame = 240
local kScalingSeconds = 60  -- simulated, for each count of pawns
local kAfterEvent = 5  -- frames after a first that its cost may fall into

local function memory()
    local found = {}
    for line in io.lines("/proc/self/status") do
        local key, kib = line:match("^(Vm%u%u%u?):%s+(%d+) kB")
        if key then found[key] = tonumber(kib) / 1024 end
    end
    return found.VmRSS, found.VmHWM
end

local bench = require "bench"
local timed_frame, frames, percentile, ms, report = bench.timed_frame, bench.frames, bench.percentile, bench.ms,
    bench.report

-- From the tile to the own pawn alive: the real time of the frames, less what as many frames of the idle menu cost,
-- which is what the virtual clock spends on the fixed waits.
local function tile_to_running(mode)
    wait_until(function() return not find("ui/Loading") end, 10)
    click("ui/menu/tabs/home/play")
    wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
    wait_until(function() return text("ui/menu/tabs/PLAY_MENU_QD/status") == "Connected to the game server" end, 20)
    wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
    local idle = percentile(frames(60), 0.5)
    click("ui/menu/tabs/PLAY_MENU_QD/modes/" .. mode .. "/start")
    local total, count, worst = 0, 0, 0
    local function running()
        local battle = scene() == "HUDMob" and steps.battle()
        return battle and not battle.isLoadingWorldChanges and steps.own_pawn()
    end
    while not running() do
        local cost = timed_frame()
        total, count, worst = total + cost, count + 1, math.max(worst, cost)
        assert(count < 60 * 120, "the battle did not start in 120 s")
    end
    return total - count * idle, total, count, worst
end

-- The teams loadout carries no explosive, so the own weapon's rounds become the launcher's grenades for one shot.
local function load_grenade()
    local own = tostring(steps.own_pawn().object) .. "/"
    for _, weapon in ipairs(all("WeaponScript")) do
        if tostring(weapon.object):sub(1, #own) == own then weapon.bulletGo = "weapons/bullets/grenade_shell" end
    end
end

-- The drawn battle's frames, and the frame of each first: the own pawn's shot, the grenade's explosion and a death.
-- The own pawn fires a burst and then a grenade, and the bots fight meanwhile.
local function battle_frames()
    local costs, events = {}, {}
    local function mark(name, happened)
        if not events[name] and happened then events[name] = #costs end
    end
    for i = 1, kBattleFrames do
        if i == kShotFrame then button(0, true) end
        if i == kShotFrame + 20 then button(0, false) end
        if i == kGrenadeFrame and steps.own_pawn() then
            load_grenade()
            button(0, true)
        end
        if i == kGrenadeFrame + 2 then button(0, false) end
        costs[i] = timed_frame()
        if i == kShotFrame then mark("first shot", true) end
        mark("first explosion", #all("ExplosionScript") > 0)
        local died = false
        for _, pawn in ipairs(all("PlayerScript")) do died = died or pawn.dead end
        mark("first death", died)
    end
    return costs, events
end

if drawn then
    load_scene("bench/two_quads")
    frame()
    frames(20)
    local reference = percentile(frames(kReferenceFrames), 0.5)
    load_scene("Start")
    frame()
    steps.sign_in()
    tile_to_running("teams")
    frames(30)
    local costs, events = battle_frames()
    local median, p99 = percentile(costs, 0.5), percentile(costs, 0.99)
    report("two full-screen quads: median " .. ms(reference))
    report(string.format("battle drawn: median %s (%.2f times the quads, target 4), 99th percentile %s (%.2f times" ..
        " the median, target 2), worst %s", ms(median), median / reference, ms(p99), p99 / median, ms(percentile(costs, 1))))
    for _, name in ipairs({"first shot", "first death", "first explosion"}) do
        local at = events[name]
        if at then
            local worst, each = 0, {}
            for i = at, math.min(#costs, at + kAfterEvent) do
                worst = math.max(worst, costs[i])
                each[#each + 1] = string.format("%.2f", costs[i] / median)
            end
            report(string.format("battle drawn, %s: worst of its frames %s (%.2f times the median; frame by frame %s)",
                name, ms(worst), worst / median, table.concat(each, " ")))
        else
            report("battle drawn, " .. name .. ": none came")
        end
    end
    local rss, peak = memory()
    report(string.format("memory drawn: %.0f MiB now, peak %.0f MiB (target under 300)", rss, peak))
    if arg[2] == "once" then return end
    steps.finish_battle()
    -- Ten battles in a row: the memory after the second and after the tenth.
    local after = {}
    for battle = 2, 10 do
        tile_to_running("teams")
        wait(5)
        steps.finish_battle()
        if battle == 2 or battle == 10 then after[battle] = {memory()} end
    end
    report(string.format("memory drawn: after two battles %.0f MiB, peak %.0f MiB; after ten %.0f MiB (%+.1f%%), peak" ..
        " %.0f MiB (%+.1f%%, target within 5%%)", after[2][1], after[2][2], after[10][1],
        (after[10][1] / after[2][1] - 1) * 100, after[10][2], (after[10][2] / after[2][2] - 1) * 100))
    return
end

-- The bodies that are not kinematic (the dropped weapons, the dead and their like): how many sleep, of how many.
local function bodies_asleep()
    local bodies, asleep = 0, 0
    for _, body in ipairs(all("RigidBody")) do
        if not body.isKinematic then
            bodies = bodies + 1
            if body.sleeping then asleep = asleep + 1 end
        end
    end
    return asleep, bodies
end

steps.sign_in()
local work, total, count, worst = tile_to_running("teams")
report(string.format("tile to running: %s of work (target under 1 s), %s over %d frames, worst frame %s",
    ms(work), ms(total), count, ms(worst)))
frames(60)
local start = wall()
wait(20)
report(string.format("battle undrawn: %.1f times real time (target 20)", 20 / (wall() - start)))
report(string.format("battle undrawn, after 20 s: %d of its %d bodies asleep", bodies_asleep()))
steps.finish_battle()


-- The bots of the content's configuration, its numbers read from the file, with the room filled to `pawns`.
local function bots_for(pawns)
    local config = {offlinePlayersMax = pawns}
    local file = debug.getinfo(1, "S").source:gsub("^@", ""):gsub("tools/bench/battle%.lua$", "content/config/bots.yaml")
    for line in io.lines(file) do
        local key, number = line:match("^(%w+):%s*(%-?[%d%.]+)%s*")
        local list_key, list = line:match("^(%w+):%s*%[([%d,%s%.]+)%]")
        if number then config[key] = tonumber(number) end
        if list_key then
            config[list_key] = {}
            for item in list:gmatch("[%d%.]+") do table.insert(config[list_key], tonumber(item)) end
        end
    end
    config.offlinePlayersMax = pawns
    return config
end

-- The same battle from 2 to 10 pawns, the own one counted: real seconds per simulated second.
local costs = {}
for _, pawns in ipairs({2, 4, 6, 8, 10}) do
    all("GameParamsScript")[1].botConfig = bots_for(pawns)
    tile_to_running("teams")
    wait_until(function() return #all("PlayerScript") >= pawns end, 20)
    wait(2)
    -- The median simulated second, which the machine's other work sways less than the sum.
    local seconds = {}
    for second = 1, kScalingSeconds do
        local begin = wall()
        wait(1)
        seconds[second] = wall() - begin
    end
    local asleep, bodies = bodies_asleep()
    costs[#costs + 1] = {pawns = pawns, seen = #all("PlayerScript"), cost = percentile(seconds, 0.5), asleep = asleep,
        bodies = bodies}
    steps.finish_battle()
end
all("GameParamsScript")[1].botConfig = "config/bots"
local line = {}
for _, entry in ipairs(costs) do
    line[#line + 1] = string.format("%d pawns %.1f ms (%d seen at the end, %d of %d bodies asleep)", entry.pawns,
        entry.cost * 1000, entry.seen, entry.asleep, entry.bodies)
end
local first, last = costs[1], costs[#costs]
report("battle undrawn, real time per simulated second: " .. table.concat(line, ", "))
report(string.format("from %d to %d pawns the cost grows %.2f times (linear: %.0f times)", first.pawns, last.pawns,
    last.cost / first.cost, last.pawns / first.pawns))
