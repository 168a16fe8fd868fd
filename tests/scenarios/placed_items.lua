-- Things a player sets down in a teams battle against bots, each taken from the tactical slot of B's loadout shop
-- and set down with 5: a land mine, which arms after 5 s, stays quiet under its owner and blows up under an enemy
-- bot who walks into it; a medical zone, which gives the hurt owner 10 health a second; and a shield, which takes the
-- shots fired at it. Pictures of each go to the folder of the first argument, screenshots/ by default.
local steps = require "steps"
local shots = arg[1] or "screenshots"
steps.sign_in()
steps.start_battle("teams")
-- After the warm-up, whose end puts every pawn back on a spawn point, however far the road has come by then.
local modes = require "modes"
modes.after_warmup(all("GameTypeControllerBase")[1])
local me = wait_until(steps.own_pawn, 10)
wait(0.5)
local shop = "battle_ui/battle_menus/battle_shop/frame/"
-- The bots stand still far off, out of the way, so that none shoots the owner on his road; one is fetched to the mine.
steps.park_bots()

local function choose(item)
    steps.tap("b")
    wait_until(function() return find(shop .. "slots/tactical") end, 3)
    click(shop .. "slots/tactical")
    frame()
    click(shop .. "products/grid/i" .. item)
    frame()
    click(shop .. "done")
    wait_until(function() return not find(shop) end, 2)
end

local function ahead(distance, height)
    local yaw = math.rad(me.rotationYmouseX)
    local at = me.position
    return {x = at.x + math.sin(yaw) * distance, y = at.y + (height or 0), z = at.z + math.cos(yaw) * distance}
end

local function enemy_bot()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot and pawn.team ~= me.team and not pawn.dead then return pawn end
    end
end

-- The shop hands out what is chosen only near the spawn and for a few seconds after it, and the tactical slot holds
-- one thing at a time, so the three are chosen and set down one after another right away: the medical zone where
-- the owner stands, the shield a step to his right, the mine a step ahead.
wait(0.5)
local facing = ahead(3)
local function beside(distance)
    local yaw = math.rad(me.rotationYmouseX + 90)
    local at = me.position
    return {x = at.x + math.sin(yaw) * distance, y = at.y + 1, z = at.z + math.cos(yaw) * distance}
end
local side = beside(3)
local spot = me.position
choose(42)
steps.tap("5")
local zone = wait_until(function() return all("HealZone")[1] end, 2)
me.health = 40
choose(40)
steps.look_at(side, 3)
wait(2)
steps.tap("5")
local shield = wait_until(function() return all("ShieldScript")[1] end, 3)
choose(109)
steps.look_at({x = facing.x, y = facing.y - 1, z = facing.z}, 3)
wait(2)
steps.tap("5")
local mine = wait_until(function() return all("MinaScript")[1] end, 3)
wait(0.2)
screenshot(shots .. "/placed_mine.png")

-- Standing in the zone all the while, the owner has gained 10 health a second.
assert(me.health >= 80 and me.health <= 100, "some 5 s in the medical zone took 40 health to " .. me.health)
steps.look_at({x = zone.position.x + 1.6, y = zone.position.y + 0.4, z = zone.position.z + 1.6}, 3)
screenshot(shots .. "/placed_heal_zone.png")

-- The owner walks over his mine, which is not set off by him, and on out of its reach.
steps.walk_to(ahead(7), 0.5)
wait(5.5)
assert(#all("MinaScript") == 1, "the mine went off by itself or under its owner")

-- An enemy bot walks onto it, armed now, and dies in its blast; the owner, away from it, is not hurt.
local bot = wait_until(enemy_bot, 20)
bot.position = {x = mine.position.x, y = mine.position.y + 0.1, z = mine.position.z}
wait_until(function() return #all("MinaScript") == 0 end, 2)
wait_until(function() return bot.dead end, 1)
screenshot(shots .. "/placed_mine_blast.png")

-- The shield takes the shots fired at it from the front, the side that faces away from where its owner set it down.
local dx, dz = shield.position.x - spot.x, shield.position.z - spot.z
local length = math.sqrt(dx * dx + dz * dz)
steps.walk_to({x = shield.position.x + dx / length * 4, y = shield.position.y, z = shield.position.z + dz / length * 4}, 0.6)
local full = shield.health
local centre = {x = shield.position.x, y = shield.position.y + 1, z = shield.position.z}
for _ = 1, 4 do
    steps.fire_at(centre)
    wait(0.2)
end
assert(shield.health < full, "four shots left the shield at " .. shield.health .. " of " .. full)
screenshot(shots .. "/placed_shield.png")
