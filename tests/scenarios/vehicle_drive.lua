-- A player in a teams battle walks up to the jeep, is offered it, gets in with F and drives it with W and D from the
-- camera behind it; he moves to the gunner's place with 2, turns the gun with the mouse and fires a burst with the
-- left button, which heats the gun; he takes the wheel again with 1, and F lets him out beside the car. Asking for
-- the driver's seat while in it tells him there is no free seat. Then he shoots the empty jeep until it blows up, and
-- a new one comes back at its spawn point. Pictures at 1280x720 of the offer, the drive, the gun, the way out, the
-- blast and the new jeep, and at 1920x1080 of the drive, the gun and the blast.
local steps = require "steps"
steps.sign_in()
local modes = require "modes"
-- The teams battle's map is drawn at random, and not every map has a jeep: a battle on one without is played out and
-- the next one is tried.
local function on_jeep_map()
    for _, spawn in ipairs(all("TransportRespawnScript")) do
        if spawn.object.name == "vehicle jeep" then return true end
    end
end
for attempt = 1, 5 do
    steps.start_battle("teams")
    if on_jeep_map() then break end
    assert(attempt < 5, "five teams battles came on maps without the jeep")
    steps.finish_battle()
end
modes.after_warmup(all("GameTypeControllerBase")[1])
wait(1)
local pawn = wait_until(steps.own_pawn, 30)
-- The bots stand still, out of the way, so that the road is the player's alone.
steps.park_bots()
local jeep = wait_until(function()
    for _, car in ipairs(all("SimpleCarScript")) do
        if car.object.name == "jeep" then return car end
    end
end, 90)
assert(#all("SimpleCarScript") == 2, "the map has a jeep and a buggy")
wait(1)
local start = jeep.position
local side = {x = start.x - 2.2, y = start.y, z = start.z}
steps.walk_to(side, 0.6)
steps.look_at({x = start.x, y = start.y + 0.3, z = start.z})
wait_until(function() return find("battle_ui/hud/alive/drive") end, 2)
assert(text("battle_ui/hud/alive/drive/text") == "Press to drive", "the offer reads " .. tostring(text("battle_ui/hud/alive/drive/text")))
screenshot("screenshots/vehicle_offer.png")

key("f", true) frame() key("f", false)
wait_until(function() return pawn.isDriveTransport end, 2)
assert(jeep.seats[1] == pawn.onlineId and jeep.seats[2] == 0, "the player sits in the driver's seat")
assert(text("battle_ui/hud/alive/drive/text") == "Press to get out")
-- The driver's seat is his already: asking for it again finds no free seat.
key("1", true) frame() key("1", false)
wait_until(function()
    for _, line in ipairs(all("Label")) do
        if line.text == "No free seat" then return true end
    end
end, 2)

key("w", true)
wait(2.5)
key("d", true)
wait(1)
key("d", false)
wait(0.5)
screenshot("screenshots/vehicle_drive.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/vehicle_drive_1080.png")
window_size(1280, 720)
frame()
key("w", false)
wait(2.5)
local moved = jeep.position
local dx, dz = moved.x - start.x, moved.z - start.z
assert(math.sqrt(dx * dx + dz * dz) > 8, string.format("the jeep moved only %.1f units", math.sqrt(dx * dx + dz * dz)))
assert(math.abs(jeep.meanRPM) < 20, "the jeep rolls on with the throttle let go: " .. jeep.meanRPM)
assert(math.abs(pawn.position.x - moved.x) < 1.5 and math.abs(pawn.position.z - moved.z) < 1.5, "the driver stayed behind")

-- The gunner's place: the gun turns with the mouse and fires with the left button.
key("2", true) frame() key("2", false)
wait_until(function() return jeep.seats[2] == pawn.onlineId and jeep.seats[1] == 0 end, 2)
local gun = all("MountedGun")[1]
local turned = find(jeep.object.path .. "/gun")
local before = turned.position
for _ = 1, 10 do mouse(12, 0) frame() end
button(0, true)
wait(1)
button(0, false)
screenshot("screenshots/vehicle_gun.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/vehicle_gun_1080.png")
window_size(1280, 720)
frame()
assert(gun.overHeat > 0.2, "the burst did not heat the gun: " .. gun.overHeat)
key("1", true) frame() key("1", false)
wait_until(function() return jeep.seats[1] == pawn.onlineId end, 2)

key("f", true) frame() key("f", false)
wait_until(function() return not pawn.isDriveTransport end, 2)
wait(1)
assert(jeep.seats[1] == 0 and jeep.seats[2] == 0, "the seats are free again")
local out = pawn.position
local away = math.sqrt((out.x - jeep.position.x) ^ 2 + (out.z - jeep.position.z) ^ 2)
assert(away > 1.2 and away < 4, string.format("the player got out %.1f units from the jeep", away))
assert(not find("battle_ui/hud/alive/drive"), "the offer stays after getting out")
steps.look_at({x = jeep.position.x, y = jeep.position.y, z = jeep.position.z})
screenshot("screenshots/vehicle_out.png")

-- Shot to pieces, the jeep blows up and burns where it stands, and the player who did it is paid its points. A
-- minute later a new jeep stands at the spawn point where the first one was found.
local wreck_at = jeep.position
-- Halfway back along the way the jeep came, in the open.
steps.walk_to({x = (start.x + wreck_at.x) / 2, y = start.y, z = (start.z + wreck_at.z) / 2}, 0.8)
local aim = {x = wreck_at.x, y = wreck_at.y + 0.4, z = wreck_at.z}
-- Shot by shot, as the rifle's climb would lift a held burst over the car; a reload after each magazine. Each
-- round that strikes it takes the rifle's whole 25 at this range.
local health = jeep.health
for shot = 1, 150 do
    if jeep.dead then break end
    steps.fire_at(aim)
    wait(0.12)
    if not jeep.dead and jeep.health ~= health then
        assert(health - jeep.health == 25, string.format("a round took %g of the jeep's points", health - jeep.health))
        health = jeep.health
    end
    if shot % 30 == 0 then
        key("r", true) frame() key("r", false)
        wait(3)
    end
end
assert(jeep.dead, "the jeep stands after 150 rounds at " .. jeep.health)
steps.look_at({x = wreck_at.x, y = wreck_at.y + 0.8, z = wreck_at.z}, 1)
screenshot("screenshots/vehicle_blown_up.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/vehicle_blown_up_1080.png")
window_size(1280, 720)
frame()
local wreck = find("jeep_wreck")
assert(wreck, "the jeep left no wreck")
assert(math.abs(wreck.position.x - wreck_at.x) < 1 and math.abs(wreck.position.z - wreck_at.z) < 1,
       "the wreck lies away from where the jeep burnt out")
wait(3)
for _, car in ipairs(all("SimpleCarScript")) do
    assert(car.object.name ~= "jeep", "the burnt-out jeep is still about")
end
local again = wait_until(function()
    for _, car in ipairs(all("SimpleCarScript")) do
        if car.object.name == "jeep" and not car.dead then return car end
    end
end, 90)
wait(1)
local d = math.sqrt((again.position.x - start.x) ^ 2 + (again.position.z - start.z) ^ 2)
assert(d < 1.5, string.format("the new jeep stands %.1f units from the spawn point", d))
assert(again.health == 1200 and again.seats[1] == 0 and again.seats[2] == 0, "the new jeep is not a whole and empty one")
steps.look_at({x = again.position.x, y = again.position.y + 0.5, z = again.position.z})
screenshot("screenshots/vehicle_respawned.png")
steps.finish_battle()
