-- A player who stands still and fires a whole magazine stays where he stood: the rifle, the shotgun, the grenade
-- launcher, the rocket launcher and the guided one on the oasis, each from the same spot, with the cases, grenades and
-- rockets that leave the gun beside and inside his body. Pictures of the rifle's last shots at 1280x720 and 1920x1080.
local steps = require "steps"
local pawn = steps.practice_battle()
wait(0.5)

-- The armory's stands: weapons 0 to 10 in a row at z 23. The spot lies behind them, toward the open sand.
local spot = {x = 21, y = 3, z = 19}
local far = {x = 21, y = 4, z = -40}
for _, gun in ipairs({{id = 5, name = "rifle"}, {id = 4, name = "shotgun"}, {id = 3, name = "grenade launcher"},
                      {id = 6, name = "rocket launcher"}, {id = 7, name = "guided rocket launcher"}}) do
    pawn.position = {10 + gun.id * 2.2, 3, 23}
    wait_until(function() return pawn.currentWeapon == gun.id end, 2)
    pawn.position = spot
    wait(1)
    steps.look_at(far, 0.3)
    wait(0.5)
    local weapon = steps.held_weapon(pawn)
    local stood = pawn.position
    local full = weapon.clips
    -- Shot by shot, so that a gun that fires on the button's release fires as well as one that fires on its press.
    wait_until(function()
        button(0, true)
        frame()
        button(0, false)
        frame()
        return weapon.clips == 0
    end, 30)
    if gun.id == 5 then
        screenshot("screenshots/fire_standing_rifle.png")
        window_size(1920, 1080)
        frame()
        screenshot("screenshots/fire_standing_rifle_1080.png")
        window_size(1280, 720)
    end
    -- The last cases fall and the rounds land.
    wait(2.5)
    local at = pawn.position
    local moved = math.sqrt((at.x - stood.x) ^ 2 + (at.y - stood.y) ^ 2 + (at.z - stood.z) ^ 2)
    assert(full > 0, "the " .. gun.name .. " came empty")
    assert(moved < 0.02, string.format("the %s's %d shots moved the player %.3f units", gun.name, full, moved))
end
