-- seeds: 1
-- Survival alone: the player takes the auto cannon from the tactical slot of B's loadout shop and sets it down with 5
-- in front of him. Once a second it looks for the nearest monster it can see; a monster of the wave, held out on the
-- ground a few steps beyond it, draws its head round, and its rounds wear the monster down until it falls. Pictures
-- of the shop's tile and, at 1280x720 and 1920x1080, of the cannon at work.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local pawn, battle = modes.start("survival")
local mode = modes.controller("Survival")
mode.survivalMaxWave = 3
battle.damegeDelay = 100000
local shop = "battle_ui/battle_menus/battle_shop/frame/"

steps.tap("b")
wait_until(function() return find(shop .. "slots/tactical") end, 3)
click(shop .. "slots/tactical")
frame()
assert(find(shop .. "products/grid/i62"), "the shop offers no auto cannon")
click(shop .. "products/grid/i62")
frame()
screenshot("screenshots/auto_canon_shop.png")
click(shop .. "done")
wait_until(function() return not find(shop) end, 2)
wait(0.5)
steps.tap("5")
local canon = wait_until(function() return all("AutoCanon")[1] end, 3)
assert(canon.maxAmmo == 100 and canon._ammo == 100, "the cannon holds " .. canon._ammo .. " rounds")

-- A monster of the wave, held 4 units beyond the cannon; the player steps back and aside to watch.
wait_until(function() return mode.state == 1 end, 60)
local at = canon.position
local fx, fz = at.x - pawn.position.x, at.z - pawn.position.z
local flat = math.sqrt(fx * fx + fz * fz)
fx, fz = fx / flat, fz / flat
local spot = {x = at.x + fx * 4, y = at.y, z = at.z + fz * 4}
pawn.position = {x = at.x - fx * 3 + fz * 1.5, y = at.y + 0.1, z = at.z - fz * 3 - fx * 1.5}
wait(0.3)
steps.look_at({x = at.x + fx * 2, y = at.y + 0.5, z = at.z + fz * 2})
local monster = wait_until(function()
    for _, one in ipairs(all("MonsterScript")) do
        if not one.isDead and one.position.y > -100 then return one end
    end
end, 60)
-- The rest of the wave stands where it is meanwhile, so that the cannon works on this one monster and nothing
-- strikes the cannon down first.
local function hold()
    if not monster.isDead then monster.position = spot end
    for _, other in ipairs(all("MonsterScript")) do
        if other.onlineId ~= monster.onlineId then other.freezed = true end
    end
end
local started = monster.health
local waited, pictured = 0, false
while not monster.isDead do
    hold()
    frame()
    waited = waited + 1 / 60
    if not pictured and canon._ammo < 100 then
        screenshot("screenshots/auto_canon.png")
        window_size(1920, 1080)
        frame()
        screenshot("screenshots/auto_canon_1080.png")
        window_size(1280, 720)
        frame()
        pictured = true
    end
    assert(waited < 40, string.format("the monster still stands at %d of %d after 40 s, the cannon at %d rounds",
                                      monster.health, started, canon._ammo))
end
print(string.format("the cannon shot the monster down in %.1f s with %d rounds", waited, 100 - canon._ammo))
assert(canon._ammo < 100, "the monster fell to something else")
