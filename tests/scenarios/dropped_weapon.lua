-- A rival's gun where he fell, as a player meets it in a teams battle: he shoots the rival, walks up to the gun that
-- lies alone, and the prompt offers it; walking off takes the prompt away, and one tap of E by the gun puts it in his
-- hands. His own rifle, dropped for it, lies under him then: a short hold of E takes it back, and once he walks off
-- no prompt is left on the screen (`build/screenshots/dropped_weapon.png`).
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
window_size(1280, 720)
local me, battle = modes.start("teams")
local hud = "battle_ui/hud/alive/"
modes.after_warmup(all("GameTypeControllerBase")[1])
wait(1)
me = steps.own_pawn()
local function hold_bots()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot then pawn.nextMovement = 1e9 end
    end
end
hold_bots()

-- On the flat top of the red base, a rival three steps ahead.
local rival = wait_until(function()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot and not pawn.dead and pawn.team ~= me.team then return pawn end
    end
end, 30)
-- Each stands on the floor that the navigation mesh finds there.
local function on_floor(x, z)
    local floor = assert((nav_path({x = x, y = 6, z = z}, {x = x, y = 6, z = z}) or {})[1], "no floor there")
    return {floor.x, floor.y, floor.z}
end
me.position = on_floor(31, 3)
rival.position = on_floor(31, 6)
wait(0.5)
local rifle = me.currentWeapon
wait_until(function()
    hold_bots()
    local at = rival.position
    steps.fire_at({x = at.x, y = at.y + 1.2, z = at.z}, 1)
    return rival.dead
end, 30)
local gun = wait_until(function() return all("WeaponWorld")[1] end, 5)
local gunId = gun.weaponId
assert(gunId ~= rifle, "the rival dropped the player's own weapon " .. gunId)
wait(1)

local function prompt() return find(hud .. "pickup") end
local function step_off()
    local at = me.position
    steps.walk_to({x = at.x + 3, y = at.y, z = at.z}, 0.3)
    wait(0.5)
end

steps.walk_to(gun.position, 0.3)
wait(0.3)
assert(prompt(), "no prompt by the rival's gun")
screenshot("screenshots/dropped_weapon.png")
step_off()
assert(not prompt(), "the prompt stays after the player walked off")

steps.walk_to(gun.position, 0.3)
wait(0.3)
assert(prompt(), "no prompt by the rival's gun once back")
steps.tap("e")
wait_until(function() return me.currentWeapon == gunId end, 2)

-- The rifle went down where he stands; a short hold takes it up again.
wait_until(function() return prompt() end, 2)
key("e", true)
wait(0.25)
key("e", false)
wait_until(function() return me.currentWeapon == rifle end, 2)
step_off()
assert(not prompt(), "the prompt stays after the player walked off the gun that he let go for the rifle")
modes.leave()
