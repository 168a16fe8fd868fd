-- The names over the pawns, as a newcomer sees them in a teams battle: a team mate's name shows over his head a step
-- away, a few steps away and across the yard, small near by and still legible far off, never filling the view
-- (`build/screenshots/name_plate_*.png`), in his team's colour; once the player is dead every living pawn's name shows,
-- a rival's in the rival team's colour.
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
local function same_colour(got, want, what)
    for i = 1, 3 do
        assert(math.abs(got[i] - want[i]) < 0.01, what .. " is not drawn in its team's colour")
    end
end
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
        if text.object == plate then
            sizes = {text.minViewHeight, text.maxViewHeight}
            same_colour(text.color, battle.teamColor[mate.team + 1], "the team mate's name")
        end
    end
    assert(sizes[1] and sizes[1] > 0 and sizes[2] > sizes[1], "the name's size on screen is not held")
    screenshot("screenshots/name_plate_" .. distance .. ".png")
end
-- A fall from high up is the player's own end; while he is dead the names of the living show, each in its team's
-- colour, a rival's too.
battle.damegeDelay = 0
me.position = {x = me.position.x, y = me.position.y + 40, z = me.position.z}
wait_until(function() return me.dead end, 20)
wait(0.5)
-- The card of a death by his own hand names him, as the killer he was, and keeps no score of a duel with himself.
local card = "battle_ui/hud/dead/card/"
assert(text(card .. "heading") == "KILLED BY" and find(card .. "name"), "no card after the fall")
assert(not find(card .. "score"), "the card of a fall keeps a score of a duel with himself")
local rivals = 0
for _, pawn in ipairs(all("PlayerScript")) do
    for _, text in ipairs(all("TextRenderer")) do
        if pawn.bot and not pawn.dead and text.object == pawn.textGO then
            same_colour(text.color, battle.teamColor[pawn.team + 1], "a name")
            if pawn.team ~= me.team then rivals = rivals + 1 end
        end
    end
end
assert(rivals > 0, "no rival's name shows while the player is dead")
screenshot("screenshots/name_plate_dead.png")
modes.leave()
