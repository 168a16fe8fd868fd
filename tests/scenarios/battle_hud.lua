-- The heads-up display over the own pawn in the practice battle on the oasis: health falls when the pawn is hurt, the
-- ammunition counts down and reloads, a dropped weapon offers its pickup, the crosshair spreads while it runs, the
-- weapon row follows the digits, and the death screen shows the death until the respawn hides it.
local steps = require "steps"
local pawn = steps.practice_battle()
local hud = "battle_ui/hud/alive/"
wait(1)
assert(text(hud .. "health/hp/value") == "100", "health shows " .. tostring(text(hud .. "health/hp/value")))
assert(text(hud .. "health/armor/value") == "0", "armour shows " .. tostring(text(hud .. "health/armor/value")))
assert(text(hud .. "ammo/clip") == tostring(pawn.clips), "the magazine shows " .. text(hud .. "ammo/clip"))
assert(text(hud .. "ammo/total"):match("^/%d+$"), "the reserve shows " .. text(hud .. "ammo/total"))
assert(find("battle_ui/hud/dead") == nil, "the death screen shows on a live pawn")
screenshot("screenshots/hud_start.png")

local tap = steps.tap

-- The weapon row names the three weapons and marks the drawn one.
tap("2")
frame()
assert(find(hud .. "weapons/slot2/mark") and not find(hud .. "weapons/slot1/mark"), "2 does not mark the pistol's slot")
assert(text(hud .. "weapons/slot2/name") ~= "" and text(hud .. "weapons/slot3/name") ~= "", "the weapon row is empty")
wait(0.8)
assert(find(hud .. "ammo") ~= nil, "the pistol has no ammunition counter")
tap("3")
wait(0.8)
assert(find(hud .. "weapons/slot3/mark"), "3 does not mark the knife's slot")
assert(find(hud .. "ammo") == nil, "the knife shows ammunition")
screenshot("screenshots/hud_knife.png")
tap("1")
wait(1)
assert(find(hud .. "weapons/slot1/mark"), "1 does not mark the rifle's slot")

-- Firing counts the magazine down; r shows the reload bar until the magazine is full again.
local full = pawn.clips
button(0, true)
wait(0.5)
button(0, false)
frame()
local shot = tonumber(text(hud .. "ammo/clip"))
assert(shot == pawn.clips and shot < full, "after firing the magazine shows " .. shot .. " of " .. full)
tap("r")
wait(0.3)
assert(find(hud .. "reload") ~= nil, "no reload bar while reloading")
screenshot("screenshots/hud_reload.png")
wait_until(function() return not pawn.reloading end, 3)
frame()
assert(text(hud .. "ammo/clip") == tostring(full), "after the reload the magazine shows " .. text(hud .. "ammo/clip"))
assert(find(hud .. "reload") == nil, "the reload bar stays after the reload")

-- A dropped rifle lies at the pawn's feet: the pickup button shows it until the pawn takes it back.
tap("x")
wait(0.3)
local drop = all("WeaponWorld")[1]
assert(drop, "x drops no weapon")
pawn.position = drop.position
wait(0.2)
assert(find(hud .. "pickup") ~= nil, "no pickup button at the lying rifle")
screenshot("screenshots/hud_pickup.png")
wait(1.2)
assert(find(hud .. "pickup") == nil, "the pickup button stays after the pickup")
assert(find(hud .. "weapons/slot1/mark"), "the rifle is not taken back")

-- Running spreads the crosshair; standing still draws it in again.
local cross = all("HUDCrosshair")[1]
pawn.position = {30, 2.6, 58}
wait(1)
local still = cross.currentSpread
key("w", true)
wait(0.8)
local running = cross.currentSpread
key("w", false)
screenshot("screenshots/hud_running.png")
assert(running > still + 4, "running spreads the crosshair from " .. still .. " to only " .. running)
wait(1.5)
assert(cross.currentSpread < running, "the crosshair stays spread at rest")

-- A fall from the keep hurts: the gauge follows the health.
pawn.position = {31.5, 11, 6.5}
wait(0.4)
mouse(1150, 0)
key("w", true)
wait_until(function() return pawn.health < 100 end, 4)
key("w", false)
frame()
assert(text(hud .. "health/hp/value") == tostring(pawn.health), "after the fall health shows " .. text(hud .. "health/hp/value"))
screenshot("screenshots/hud_hurt.png")

-- A second fall kills: the death screen replaces the live part and names the cause, the kill feed has the line.
pawn.health = 20
pawn.position = {31.5, 11, 8}
wait(0.4)
key("w", true)
wait_until(function() return pawn.dead end, 4)
key("w", false)
wait(0.2)
assert(find("battle_ui/hud/dead/card") ~= nil and find("battle_ui/hud/alive") == nil, "no death screen")
assert(text("battle_ui/hud/dead/card/health"):find("^HP %d+$"), "the card shows " .. text("battle_ui/hud/dead/card/health"))
assert(#all("KilledItem") == 1, "the kill feed has " .. #all("KilledItem") .. " lines")
assert(text("battle_ui/hud/dead/respawn"):find("Respawn in"), "the banner shows " .. text("battle_ui/hud/dead/respawn"))
screenshot("screenshots/hud_dead.png")
wait(5.2)
assert(find("battle_ui/hud/dead/card") == nil, "the card stays after five seconds")
assert(find("battle_ui/hud/dead/follow") == nil, "the follow bar shows alone in the practice battle")
assert(text("battle_ui/hud/dead/respawn") == "Click to respawn", "the banner shows " .. text("battle_ui/hud/dead/respawn"))
screenshot("screenshots/hud_follow.png")
button(0, true)
frame()
button(0, false)
wait_until(function() return not pawn.dead end, 2)
frame()
assert(find("battle_ui/hud/dead") == nil and find("battle_ui/hud/alive") ~= nil, "the respawn leaves the death screen")
assert(text(hud .. "health/hp/value") == "100", "after the respawn health shows " .. text(hud .. "health/hp/value"))
wait(0.5)
screenshot("screenshots/hud_respawn.png")
