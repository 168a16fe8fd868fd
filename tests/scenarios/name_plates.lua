-- The names over the pawns, as a newcomer sees them in a teams battle: a team mate's name shows over his head a step
-- away, a few steps away and across the yard, small near by and still legible far off, never filling the view
-- (`build/screenshots/name_plate_*.png`).
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
window_size(1280, 720)
local me, battle = modes.start("teams")
battle.damegeDelay = 100000
local mate = wait_until(function()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot and pawn.team == me.team and not pawn.dead then return pawn end
    end
end, 30)
local yaw = math.rad(me.rotationYmouseX)
for _, distance in ipairs({1.5, 6, 20}) do
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot then pawn.nextMovement = 1e9 end
    end
    mate.position = {x = me.position.x + math.sin(yaw) * distance, y = me.position.y,
        z = me.position.z + math.cos(yaw) * distance}
    wait(0.3)
    local plate = find(mate.textGO.path)
    assert(plate, "no name shows over the team mate " .. distance .. " m away")
    local sizes = {}
    for _, text in ipairs(all("TextRenderer")) do
        if text.object == plate then sizes = {text.minViewHeight, text.maxViewHeight} end
    end
    assert(sizes[1] and sizes[1] > 0 and sizes[2] > sizes[1], "the name's size on screen is not held")
    screenshot("screenshots/name_plate_" .. distance .. ".png")
end
modes.leave()
