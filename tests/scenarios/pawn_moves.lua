-- The player's pawn on the oasis with the desktop's keys and mouse: it runs and sprints along the market, crouches,
-- jumps onto a crate, climbs the stairs to a roof, falls from the fort's keep and is hurt, swims in the pool, dies of
-- a second fall and comes back after a click.
local steps = require "steps"
local pawn = steps.practice_battle()
assert(pawn.type == 0 and pawn.health == 100 and pawn.armor == 0 and pawn.frags == 0, "not a fresh own pawn")
assert(pawn.team == -1 and pawn.bot == false, "the practice pawn starts without a team")
assert(pawn.currentWeapon == 5, "the practice pawn starts with the rifle, not " .. pawn.currentWeapon)

-- The digits and the wheel choose among the rifle, the pistol and the knife.
local tap = steps.tap
tap("2")
assert(pawn.currentWeapon == 0, "2 draws the pistol, not " .. pawn.currentWeapon)
wait(0.8)
screenshot("screenshots/pawn_pistol.png")
tap("3")
assert(pawn.currentWeapon == 16, "3 draws the knife, not " .. pawn.currentWeapon)
wait(0.8)
screenshot("screenshots/pawn_knife.png")
tap("6")
assert(pawn.currentWeapon == 16, "6 holds nothing and changes nothing")
tap("1")
assert(pawn.currentWeapon == 5, "1 draws the rifle again")

-- The left button fires the rifle, the right one aims, r reloads.
wait(1)
local full = pawn.clips
button(0, true)
wait(0.5)
button(0, false)
assert(pawn.clips < full, "the rifle fired nothing: " .. pawn.clips)
screenshot("screenshots/pawn_fire.png")
button(1, true)
frame()
button(1, false)
wait(0.5)
assert(pawn.aiming, "the right button does not aim")
screenshot("screenshots/pawn_aim.png")
tap("r")
assert(pawn.reloading and not pawn.aiming, "r does not reload")
wait_until(function() return not pawn.reloading end, 3)
assert(pawn.clips == full, "the reload left " .. pawn.clips)

local function place(x, y, z)
    pawn.position = {x, y, z}
    wait(0.4)
end
local function walked(from) return math.abs(pawn.position.z - from) end

-- x drops the rifle and draws the pistol; standing on the rifle takes it again, once a second has passed.
place(30, 2.6, 58)
tap("x")
wait(0.5)
assert(pawn.currentWeapon == 0 and #all("WeaponWorld") == 1, "x did not drop the rifle")
screenshot("screenshots/pawn_dropped.png")
local dropped = all("WeaponWorld")[1].position
pawn.position = {dropped.x, dropped.y + 0.2, dropped.z}
wait_until(function() return #all("WeaponWorld") == 0 end, 3)
assert(pawn.currentWeapon == 5, "the rifle was not taken again: " .. pawn.currentWeapon)

-- Run, then sprint, along the blue market (+z).
place(30, 2.6, 58)
assert(pawn.grounded, "the pawn does not stand on the ground")
local z = pawn.position.z
key("w", true)
wait(1)
local run = walked(z)
z = pawn.position.z
key("left shift", true)
wait(1)
local sprint = walked(z)
key("left shift", false)
key("w", false)
assert(run > 3 and sprint > run + 1, "run " .. run .. ", sprint " .. sprint)
screenshot("screenshots/pawn_run.png")

-- Crouch: the view sinks, and the crouched walk is slow.
place(30, 2.6, 58)
key("left ctrl", true)
frame()
key("left ctrl", false)
wait(0.3)
assert(pawn.crouching, "the crouch key does not crouch")
z = pawn.position.z
key("w", true)
wait(1)
key("w", false)
-- Crouched, the pawn walks at half its walking speed of 5 with the rifle's weight: some 2.5 a second.
local crouched = walked(z)
assert(crouched > 2.2 and crouched < run * 0.6, "a crouched walk makes " .. crouched .. " in a second")
key("left ctrl", true)
frame()
key("left ctrl", false)
wait(0.3)
assert(not pawn.crouching, "the crouch key does not stand up again")

-- Jump onto the crate of the blue market, one cube high.
place(47, 2.6, 50.5)
key("w", true)
wait(0.3)
key("space", true)
frame()
key("space", false)
wait_until(function() return pawn.position.y > 3.55 and pawn.position.z > 52.7 end, 2)
key("w", false)
wait_until(function() return pawn.grounded end, 1)
assert(pawn.position.y > 3.45, "the pawn is not on the crate: " .. pawn.position.y)
screenshot("screenshots/pawn_crate.png")

-- Up the stairs in front of the blue house to its roof.
place(5, 2.6, 64.6)
key("w", true)
wait_until(function() return pawn.position.y > 7.3 end, 4)
key("w", false)
screenshot("screenshots/pawn_roof.png")

-- A fall from the keep's roof onto the ground in front of the red fort hurts.
place(31.5, 11, 6.5)
assert(pawn.position.y > 10, "not on the keep")
mouse(1150, 0)  -- turn about to +z... and walk off its front edge
key("w", true)
wait_until(function() return pawn.health < 100 end, 4)
key("w", false)
local hurt = 100 - pawn.health
assert(hurt > 10 and pawn.health > 0, "the fall took " .. hurt)

-- Swim: in the pool the pawn floats in water physics, and space swims up.
place(26.5, 3, 43)
wait_until(function() return pawn.swimming end, 2)
wait_until(function() return pawn.underwater end, 2)
screenshot("screenshots/pawn_under_water.png")
local low = pawn.position.y
key("space", true)
wait(0.3)
key("space", false)
assert(pawn.position.y > low + 0.5, "space does not swim up")
screenshot("screenshots/pawn_swim.png")

-- A second fall kills the hurt pawn; a click after the wait brings it back with full health.
pawn.health = 20
place(31.5, 11, 8)
key("w", true)
wait_until(function() return pawn.dead end, 4)
key("w", false)
assert(pawn.deadTimes == 1, "one death counts " .. pawn.deadTimes)
screenshot("screenshots/pawn_dead.png")
wait(4.2)
button(0, true)
frame()
button(0, false)
wait_until(function() return not pawn.dead end, 2)
assert(pawn.health == 100 and pawn.currentWeapon == 5, "respawned with " .. pawn.health .. " and weapon " .. pawn.currentWeapon)
wait(0.5)
screenshot("screenshots/pawn_respawn.png")
