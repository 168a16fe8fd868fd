-- seeds: 1
-- Survival alone: a turret stands at the edge of a deck over the ground the monsters cross. The player climbs to it,
-- is offered it, takes the gun with F, turns it with the mouse onto a monster out on the ground and holds the left
-- button; the bursts heat the gun and shoot the monster down. F lets him out behind the gun. Pictures at 1280x720 and
-- 1920x1080 of the gun at work.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
mode.survivalMaxWave = 3
-- The map's turrets come out half a minute into the game clock at the latest.
local turret = wait_until(function() return all("SimpleTurelScript")[1] end, 60)
assert(#all("SimpleTurelScript") == 2, "the map has " .. #all("SimpleTurelScript") .. " turrets")
wait(0.5)
-- Both turrets of the map share one name: their parts are reached from the chosen one.
local gun = turret.gun
local platform, muzzle, camera_point = gun.platform, gun.turrelShoot[1], turret.driverCameraTransform[1]
local gun_at, muzzle_at = platform.position, muzzle.position
local fx, fz = muzzle_at.x - gun_at.x, muzzle_at.z - gun_at.z
local flat = math.sqrt(fx * fx + fz * fz)
fx, fz = fx / flat, fz / flat
local at = turret.position

-- Up on the deck, behind the gun, looking at its stand.
pawn.position = {x = at.x - fx * 1.8, y = at.y + 0.1, z = at.z - fz * 1.8}
wait(0.5)
steps.look_at({x = at.x, y = at.y + 0.4, z = at.z})
wait_until(function() return find("battle_ui/hud/alive/drive") end, 2)
assert(text("battle_ui/hud/alive/drive/text") == "Press to drive", "the offer reads " .. tostring(text("battle_ui/hud/alive/drive/text")))
key("f", true) frame() key("f", false)
wait_until(function() return pawn.isDriveTransport end, 2)
assert(turret.seats[1] == pawn.onlineId, "the player does not hold the gun")

-- A monster of the wave, held out on the ground 11 units in front of the gun, three below the deck.
wait_until(function() return mode.state == 1 end, 30)
local spot = {x = at.x + fx * 11, y = at.y - 3, z = at.z + fz * 11}
local monster = wait_until(function()
    for _, one in ipairs(all("MonsterScript")) do
        if not one.isDead and one.position.y > -100 then return one end
    end
end, 30)
local function hold() if not monster.isDead then monster.position = spot end end
hold()

-- The gun's aim, from its camera, in degrees: the line of the barrel, tipped down as the camera is.
local muzzle_rise = math.deg(math.atan(0.12, 2.1))
local function aim()
    local g, m = platform.position, muzzle.position
    local dx, dy, dz = m.x - g.x, m.y - g.y, m.z - g.z
    return math.deg(math.atan(dx, dz)), math.deg(math.atan(dy, math.sqrt(dx * dx + dz * dz))) - muzzle_rise - 14
end
local function shortest(angle) return (angle + 180) % 360 - 180 end
local gain = {x = 0.1, y = 0.1}
local function turn_gun(point)
    local camera = camera_point.position
    local dx, dy, dz = point.x - camera.x, point.y - camera.y, point.z - camera.z
    local yaw, pitch = math.deg(math.atan(dx, dz)), math.deg(math.atan(dy, math.sqrt(dx * dx + dz * dz)))
    local now_yaw, now_pitch = aim()
    local dyaw, dpitch = shortest(yaw - now_yaw), pitch - now_pitch
    if math.abs(dyaw) < 0.5 and math.abs(dpitch) < 0.5 then return true end
    local mx = math.max(-200, math.min(200, dyaw / gain.x))
    local my = math.max(-200, math.min(200, -dpitch / gain.y))
    mouse(mx, my)
    frame()
    local after_yaw, after_pitch = aim()
    if math.abs(mx) >= 2 and math.abs(shortest(after_yaw - now_yaw)) > 0.01 then gain.x = math.abs(shortest(after_yaw - now_yaw) / mx) end
    if math.abs(my) >= 2 and math.abs(after_pitch - now_pitch) > 0.01 then gain.y = math.abs((after_pitch - now_pitch) / my) end
    return false
end
-- Halfway up its body, whether a dog or a man.
local chest = function() return {x = spot.x, y = spot.y + monster.height * 0.5, z = spot.z} end
local aimed = wait_until(function() hold() return turn_gun(chest()) end, 10)
assert(aimed, "the gun did not turn onto the monster")

local pictured = false
button(0, true)
local fired = 0
while not monster.isDead do
    hold()
    turn_gun(chest())
    wait(0.05)
    fired = fired + 0.05
    if not pictured and fired > 0.6 then
        screenshot("screenshots/survival_turret.png")
        window_size(1920, 1080)
        frame()
        screenshot("screenshots/survival_turret_1080.png")
        window_size(1280, 720)
        frame()
        pictured = true
    end
    assert(fired < 20, string.format("the monster still stands at %s after 20 s of fire, at %.1f %.1f %.1f, held at %.1f %.1f %.1f", monster.health, monster.position.x, monster.position.y, monster.position.z, spot.x, spot.y, spot.z))
    assert(pawn.isDriveTransport, string.format("the gunner left the turret: dead %s, turret dead %s at %s, after %.2f s", tostring(pawn.dead), tostring(turret.dead), tostring(turret.health), fired))
end
button(0, false)
print(string.format("the turret shot the monster down in %.1f s; the gun's heat is %.2f", fired, gun.overHeat))
assert(gun.overHeat > 0.1, "the bursts did not heat the gun: " .. gun.overHeat)

key("f", true) frame() key("f", false)
wait_until(function() return not pawn.isDriveTransport end, 2)
assert(turret.seats[1] == 0, "the seat is free again")
-- The turret as the others see it, from a little way along the deck.
steps.look_at({x = at.x, y = at.y + 0.8, z = at.z})
screenshot("screenshots/survival_turret_out.png")
