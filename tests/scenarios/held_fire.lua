-- The assault rifle held on full automatic, by the left button, as a player holds it: the view climbs with each
-- round by the rifle's own kick, staying near the target's level through the whole magazine, and comes back down
-- once the button is let go.
-- The right button aims down the iron sights; the crosshair stays on the centre of the view, where the rounds go.
local steps = require "steps"
local pawn = steps.practice_battle()
local hud = "battle_ui/hud/alive/"
wait(0.5)

-- The armory's stand of the rifle, then a spot that looks over the open sand.
pawn.position = {10 + 5 * 2.2, 3, 23}
wait_until(function() return pawn.currentWeapon == 5 end, 2)
pawn.position = {x = 21, y = 3, z = 19}
wait(1)
steps.look_at({x = 21, y = 4, z = -40}, 0.3)
wait(0.5)

local weapon = steps.held_weapon(pawn)
local level = pawn.rotationXmouseY
local highest = level
local pictured = false
button(0, true)
wait_until(function()
    highest = math.max(highest, pawn.rotationXmouseY)
    if not pictured and weapon.clips <= 10 then
        screenshot("screenshots/held_fire_burst.png")
        pictured = true
    end
    return weapon.clips == 0
end, 10)
button(0, false)
local climbed = highest - level
assert(climbed > 2, string.format("a whole magazine lifted the view only %.2f degrees", climbed))
assert(climbed < 15, string.format("a whole magazine lifted the view %.1f degrees, toward the sky", climbed))
wait(2)
assert(math.abs(pawn.rotationXmouseY - level) < 1,
       string.format("the view stays %.1f degrees off after the burst", pawn.rotationXmouseY - level))

-- Aimed, the crosshair stays where it was, on the middle of the window.
wait_until(function() return weapon.clips > 0 end, 5)
local size = rect("battle_ui")
button(1, true)
frame()
button(1, false)
wait(1)
assert(pawn.cameraComp.fieldOfView < 40, "the right button does not aim")
local cross = rect(hud .. "crosshair")
assert(find(hud .. "crosshair"), "aiming hides the crosshair")
assert(math.abs(cross.x + cross.width / 2 - size.width / 2) < 1 and math.abs(cross.y + cross.height / 2 - size.height / 2) < 1,
       "the aimed crosshair lies off the centre")
screenshot("screenshots/held_fire_aimed.png")
button(1, true)
frame()
button(1, false)
wait(1)
assert(find(hud .. "crosshair"), "leaving the aim hides the crosshair")

