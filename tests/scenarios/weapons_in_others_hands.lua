-- Other players holding their weapons, as the own player sees them: in a battle of random weapons each bot draws one
-- at every spawn; each weapon that a bot holds is brought before the own camera and shot, and its third-person model
-- must lie in the bot's hand (but for the bot whose eyes the camera borrows after a death, who holds it in first
-- person).
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("random")
local base, yaw = pawn.position, pawn.rotationYmouseX
local ahead = {x = math.sin(math.rad(yaw)), z = math.cos(math.rad(yaw))}

-- The model of the weapon that the bot holds: of the weapons with its id, the one nearest its chest (every pawn's
-- object has the same name, so paths do not tell them apart).
local function held_by(bot)
    local best, distance
    for _, weapon in ipairs(all("WeaponScript")) do
        local model = weapon.thirdPersonGO
        if weapon.weaponId == bot.currentWeapon and model then
            local p, b = model.position, bot.position
            local d = math.sqrt((p.x - b.x) ^ 2 + (p.y - b.y - 1) ^ 2 + (p.z - b.z) ^ 2)
            if not distance or d < distance then best, distance = model, d end
        end
    end
    return best, distance
end

local function viewed(bot)
    for _, camera in ipairs(all("Camera")) do
        if camera == bot.cameraComp then return true end
    end
end

local seen, count = {}, 0
local waited = 0
while waited < 40 and count < 12 do
    for _, bot in ipairs(all("PlayerScript")) do
        local id = bot.currentWeapon
        if bot.bot and not bot.dead and id >= 0 and not seen[id] and not viewed(bot) then
            seen[id] = true
            count = count + 1
            pawn.position, pawn.rotationYmouseX, pawn.rotationXmouseY = base, yaw, 0
            bot.position = {base.x + ahead.x * 2.6, base.y, base.z + ahead.z * 2.6}
            frame()
            local model, distance = held_by(bot)
            assert(model and distance < 1, "a bot holds weapon " .. id .. " without its model at hand")
            assert(model.path:find("/WeaponObjHand/", 1, true), "weapon " .. id .. " is not in the hand: " .. model.path)
            screenshot(string.format("screenshots/held_by_others_%02d.png", id))
        end
    end
    wait(0.5)
    waited = waited + 0.5
end
assert(count >= 8, "only " .. count .. " weapons were seen in other players' hands")
-- The warm-up keeps moving the clock's end, so the clock is ended after it.
modes.after_warmup(modes.controller("RandomController"))
modes.end_clock(battle)
modes.result_title()
modes.finish()
