-- Duels of a scripted newcomer against one bot at a time, in a battle against bots: every other bot stands parked
-- far off, and the player, who reacts late, turns no faster than a hand on a mouse and aims with a wandering error,
-- meets the rival in the open, facing away from him. The scenarios of the duels set the distance and the reach.
local steps = require "steps"
local duels = {}

duels.reaction = 0.25  -- seconds from a duel's start until the player reacts
duels.turnRate = 300   -- degrees a second, a quick hand's
duels.aimError = 1.5   -- degrees the aim wanders around the chest
duels.onTarget = 3     -- degrees within which the player fires

local function shortest(angle) return (angle + 180) % 360 - 180 end
local function angles_to(from, to)
    local dx, dy, dz = to.x - from.x, to.y - from.y, to.z - from.z
    return math.deg(math.atan(dx, dz)), math.deg(math.atan(dy, math.sqrt(dx * dx + dz * dz)))
end

--- The difficulty values that the content gives a weak bot, read from the bots' configuration.
function duels.weak_values()
    local file = assert(io.open("../content/config/bots.yaml"))
    local text = file:read("a")
    file:close()
    local accuracy = tonumber(text:match("\naccuracyStupid: *([%d.]+)"))
    local force = tonumber(text:match("\nautoAimForceStupid: *([%d.]+)"))
    assert(accuracy and force, "the bots' configuration gives no weak values")
    return accuracy, force
end

--- Plays `count` duels in the running battle, the rival `distance` m away; `reach`, when given, is how near the
--- rival must be before the player strikes. `rival_of(me)` gives a living bot to meet, `freshen(brain)` sets the
--- rival's difficulty before each duel. Returns the wins, losses and undecided duels, and how often the player came
--- back to life.
function duels.play(battle, count, distance, reach, rival_of, freshen)
    local me = wait_until(steps.own_pawn, 10)
    local function others()
        local list = {}
        for _, pawn in ipairs(all("PlayerScript")) do
            if pawn.bot and pawn.team ~= me.team or pawn.bot and me.team < 0 then table.insert(list, pawn) end
        end
        return list
    end
    local function brain_of(pawn)
        for _, brain in ipairs(all("BotScript")) do
            if brain.object == pawn.object then return brain end
        end
        error("a bot's pawn has no brain")
    end
    -- Every bot but the one of the duel stands still far off, so that nobody else joins in. A frozen bot does not come
    -- back to life, so the fallen are let respawn, and are sent off as soon as they stand again: else the rivals would
    -- dwindle to the last bot alive, and his loadout alone would decide the duels.
    local far = {x = 4, y = 30, z = 4}
    local function park_others(rival)
        for _, pawn in ipairs(all("PlayerScript")) do
            if pawn.bot and not (pawn == rival) then
                if pawn.dead then
                    pawn.nextMovement = 0
                elseif pawn.nextMovement < 1e9 then
                    pawn.nextMovement = 1e9
                    pawn.position = far
                end
            end
        end
    end
    local gain = {x = 0.1, y = 0.1}
    local function turn_towards(point, dt)
        local eye = me.cameraComp.position
        local yaw, pitch = angles_to(eye, point)
        local dyaw = shortest(yaw - me.rotationYmouseX)
        local dpitch = pitch - me.rotationXmouseY
        local step = duels.turnRate * dt
        local wyaw = math.max(-step, math.min(step, dyaw))
        local wpitch = math.max(-step, math.min(step, dpitch))
        local before_yaw, before_pitch = me.rotationYmouseX, me.rotationXmouseY
        local dx, dy = wyaw / gain.x, -wpitch / gain.y
        mouse(dx, dy)
        frame()
        local turned_x, turned_y = shortest(me.rotationYmouseX - before_yaw), me.rotationXmouseY - before_pitch
        if math.abs(dx) >= 2 and math.abs(turned_x) > 0.01 then gain.x = math.abs(turned_x / dx) end
        if math.abs(dy) >= 2 and math.abs(turned_y) > 0.01 then gain.y = math.abs(turned_y / dy) end
        return math.sqrt(dyaw * dyaw + dpitch * dpitch)
    end
    -- A respawned player comes back under his spawn protection.
    local fallen, comebacks = false, 0
    local function respawned()
        if not me.dead then
            if fallen then
                assert(me.spawnProtected, "the respawned player is not under his spawn protection")
                comebacks = comebacks + 1
            end
            fallen = false
            return true
        end
        fallen = true
        local respawn = "battle_ui/hud/dead/respawn"
        if find(respawn) then click(respawn) end
        return false
    end

    -- The duels' ground: along the first straight stretch of the walk from the player's spawn to the others', whose
    -- far end is where the rival waits, out of the player's sight.
    local home = me.position
    local path = wait_until(function()
        for _, pawn in ipairs(others()) do
            local path = nav_path(home, pawn.position)
            if path and #path >= 2 then return path end
        end
    end, 20)
    local lane = path[2]
    local dx, dz = lane.x - home.x, lane.z - home.z
    local length = math.sqrt(dx * dx + dz * dz)
    assert(length >= distance, "the first stretch is only " .. length .. " m long")
    local ground = {x = home.x + dx / length * distance, y = home.y + (lane.y - home.y) * distance / length + 0.2,
        z = home.z + dz / length * distance}

    local function fight(rival)
        local started = 0
        local firing = false
        local error_yaw, error_pitch = 0, 0
        while not me.dead and not rival.dead and started < 12 do
            local dt = 1 / 60
            if started >= duels.reaction then
                if math.random() < 0.05 then
                    error_yaw = (math.random() * 2 - 1) * duels.aimError
                    error_pitch = (math.random() * 2 - 1) * duels.aimError
                end
                local chest = rival.chest.position
                local aim = {x = chest.x, y = chest.y, z = chest.z}
                park_others(rival)
                local off = turn_towards(aim, dt)
                local fire = off + math.abs(error_yaw) < duels.onTarget
                if reach then
                    fire = fire and (chest.x - me.position.x) ^ 2 + (chest.z - me.position.z) ^ 2 < reach * reach
                end
                if fire ~= firing then button(0, fire) firing = fire end
            else
                frame()
            end
            started = started + dt
        end
        if firing then button(0, false) end
        frame()
        if rival.dead and not me.dead then return "win" end
        if me.dead and not rival.dead then return "loss" end
        return "draw"
    end

    local wins, losses, draws = 0, 0, 0
    for _ = 1, count do
        if battle.gameProcess ~= 1 then break end -- the score limit, which a player who wins most reaches
        wait_until(respawned, 30)
        local rival = wait_until(function() return rival_of(me) end, 30)
        rival.nextMovement = 0
        local brain = brain_of(rival)
        freshen(brain)
        park_others(rival)
        -- Out of the rival's sight for as long as a bot keeps an old target, so that it looks out for a new one, and
        -- both out of their spawn protection.
        me.position = home
        rival.position = lane
        wait(3.2)
        if me.dead or rival.dead then goto next end
        me.health, rival.health = 100, 100
        -- The player faces away from the rival, by a quarter to a half turn, and the rival appears.
        do
            local away = math.rad(angles_to(home, ground) + (math.random() < 0.5 and -1 or 1) * (90 + math.random() * 90))
            local eye = me.cameraComp.position
            local facing = {x = eye.x + math.sin(away) * 10, y = eye.y, z = eye.z + math.cos(away) * 10}
            for _ = 1, 120 do
                if me.dead or turn_towards(facing, 1 / 20) < 2 then break end
            end
        end
        if me.dead or rival.dead then goto next end
        me.position = home
        rival.position = ground
        frame()
        assert(brain.stupidBot, "the rival is not at the lowest difficulty")
        do
            -- The room's balance may take a bot away in the middle of a duel, which then is undecided.
            local ok, result = pcall(fight, rival)
            if not ok then
                assert(tostring(result):find("the component is gone", 1, true), result)
                button(0, false)
                result = "gone"
            end
            if result == "win" then
                wins = wins + 1
            elseif result == "loss" then
                losses = losses + 1
            else
                draws = draws + 1
            end
        end
        ::next::
    end
    return wins, losses, draws, comebacks
end

return duels
