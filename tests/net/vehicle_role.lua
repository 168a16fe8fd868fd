-- One of three players on a velk-server around the jeep, in a deathmatch room of three that bots do not fill, on a map
-- with vehicles: "a" gets in as the driver; "b" and "c" then ask for the gunner's place at the same moment, and the
-- server's order gives it to one of them while the other is told there is no free seat and watches. The driver drives
-- off, the gunner turns the gun and fires, and each writes what he sees of the jeep and its riders, for the test to
-- compare; then both get out.
-- Arguments: the role ("a", "b" or "c"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)
local menu = "ui/menu/tabs/PLAY_MENU_QD"
local after = {b = "a", c = "b"}

local function humans()
    local count = 0
    for _, pawn in ipairs(all("PlayerScript")) do
        if not pawn.bot and pawn.position.y > -1000 then count = count + 1 end
    end
    return count
end
local function pawn_of(id)
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.onlineId == id then return pawn end
    end
end
local function told_no_seat()
    for _, label in ipairs(all("Label")) do
        if label.text == "No free seat" then return true end
    end
end
local function press_f()
    key("f", true)
    frame()
    key("f", false)
end

-- A deathmatch of three on the dockyard or the snow base, with a warm-up long enough for all to come in.
steps.sign_in()
local profile = all("GameParamsScript")[1]
profile.matchmakeConfig = {waitLobbyTime = 40, waitLobbyTimeClanwar = 5}
profile.gameTypeConfig = {{gametype = modes.types.shooter, playersMax = 3, gameMaxTime = 600}}
-- The catalogue in its order, the oasis without the deathmatch's bit (4), so that the room draws a map with vehicles.
profile.builtInMaps = {
    {sceneName = "dockyard", gameTypesFlags = 56533, ratingFlags = 14},
    {sceneName = "oasis", gameTypesFlags = 56337, ratingFlags = 14},
    {sceneName = "snowbase", gameTypesFlags = 56533, ratingFlags = 14},
    {sceneName = "sr_polygon", gameTypesFlags = 131072, ratingFlags = 14},
    {sceneName = "bh_rooftops", gameTypesFlags = 8192, ratingFlags = 14},
}
steps.open_play_online()
if after[role] then wait_until(function() return marks.has(after[role] .. ".in") end, 150) end
click(menu .. "/modes/" .. modes.tile_for("shooter") .. "/start")
local battle = steps.loaded_battle()
local pawn = wait_until(steps.own_pawn, 60)
marks.set(role .. ".in")
wait_until(function() return humans() == 3 end, 150)
modes.after_warmup(all("GameTypeControllerBase")[1])
wait(2)
pawn = wait_until(steps.own_pawn, 30)
marks.set(role .. ".id", tostring(pawn.onlineId))
local jeep = wait_until(function()
    for _, car in ipairs(all("SimpleCarScript")) do
        if car.object.name == "jeep" and car.position.y > 0 then return car end
    end
end, 120)
local start = jeep.position

-- What this player sees of the jeep: where it is, who sits where, how hot its gun is, whether each rider is in, and
-- whether the gunner's shot reached this client.
local gun = all("MountedGun")[1]
local function view()
    local p = jeep.position
    local driver, gunner = pawn_of(jeep.seats[1]), pawn_of(jeep.seats[2])
    return string.format("%.1f %.1f %d %d %.2f %s %s %s", p.x, p.z, jeep.seats[1], jeep.seats[2], gun.overHeat,
                         tostring(driver and driver.isDriveTransport), tostring(gunner and gunner.isDriveTransport),
                         tostring(gun.lastShootTime > 0))
end

if role == "a" then
    -- Put beside the car, which the map's paths do not know of, as the other tests of processes put their players.
    pawn.position = {x = start.x - 2.2, y = start.y, z = start.z}
    wait(1)
    steps.look_at({x = start.x, y = start.y + 0.3, z = start.z})
    press_f()
    wait_until(function() return jeep.seats[1] == pawn.onlineId end, 10)
    marks.set("a.seated")
else
    wait_until(function() return marks.has("a.seated") end, 180)
    local side = role == "b" and -1 or 1
    pawn.position = {x = start.x + 2.3 * side, y = start.y, z = start.z - 1.5}
    wait(1)
    steps.look_at({x = start.x + 0.6 * side, y = start.y + 0.4, z = start.z - 1.3})
    assert(find("battle_ui/hud/alive/drive"), role .. " is not offered the jeep")
    marks.set(role .. ".ready")
    -- Both ask in the same moment: each once it sees the other ready.
    local other = role == "b" and "c" or "b"
    wait_until(function() return marks.has(other .. ".ready") end, 120)
    press_f()
    wait_until(function() return jeep.seats[2] ~= 0 end, 10)
    if jeep.seats[2] == pawn.onlineId then
        marks.set(role .. ".seat", "gunner")
    else
        wait_until(told_no_seat, 10)
        assert(not pawn.isDriveTransport, role .. " sits in the jeep without a seat")
        marks.set(role .. ".seat", "no free seat")
    end
end

wait_until(function() return marks.has("b.seat") and marks.has("c.seat") end, 120)
local gunner = marks.read("b.seat") == "gunner" and "b" or "c"
if role == "a" then
    key("w", true)
    wait(2.5)
    key("d", true)
    wait(0.8)
    key("d", false)
    key("w", false)
    wait(2.5)
    marks.set("a.drove")
elseif role == gunner then
    wait_until(function() return marks.has("a.drove") end, 60)
    for _ = 1, 15 do mouse(10, 0) frame() end
    button(0, true)
    wait(1.2)
    button(0, false)
    marks.set(role .. ".fired")
else
    -- The watcher turns to the car as it stops and takes its picture as the gunner's first rounds fly.
    wait_until(function() return marks.has("a.drove") end, 60)
    local p = jeep.position
    steps.look_at({x = p.x, y = p.y + 0.8, z = p.z}, 2)
    wait_until(function() return gun.lastShootTime > 0 end, 60)
    wait(0.1)
    screenshot(shots .. "/vehicle_gun_seen_by_" .. role .. ".png")
end
wait_until(function() return marks.has(gunner .. ".fired") end, 60)
wait(0.6)
marks.set(role .. ".view", view())
if role ~= "a" and role ~= gunner then
    local p = jeep.position
    steps.look_at({x = p.x, y = p.y + 0.8, z = p.z}, 2)
    screenshot(shots .. "/vehicle_seen_by_" .. role .. ".png")
end
wait_until(function() return marks.has("a.view") and marks.has("b.view") and marks.has("c.view") end, 60)

-- Both get out; each sees them out, beside the jeep.
if role == "a" or role == gunner then
    press_f()
    wait_until(function() return not pawn.isDriveTransport end, 10)
end
wait_until(function() return jeep.seats[1] == 0 and jeep.seats[2] == 0 end, 20)
wait(1)
local a, g = pawn_of(tonumber(marks.read("a.id"))), pawn_of(tonumber(marks.read(gunner .. ".id")))
marks.set(role .. ".out", string.format("%s %s", tostring(a.isDriveTransport), tostring(g.isDriveTransport)))
marks.set(role .. ".done")
wait_until(function() return marks.has("a.done") and marks.has("b.done") and marks.has("c.done") end, 60)
