-- A land mine bought in the warm-up of a teams battle, from the tactical slot of B's loadout shop, and set down
-- with 5 while the warm-up runs, stays when the battle proper begins and the players are put back at the spawns:
-- the warm-up sells it, so the warm-up's end does not take it away.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local me = steps.start_battle("teams")
local mode = modes.controller("TeamShooterController")
local shop = "battle_ui/battle_menus/battle_shop/frame/"
wait(0.5)
assert(mode.isWarmup, "the teams battle starts without a warm-up")

steps.tap("b")
wait_until(function() return find(shop .. "slots/tactical") end, 3)
click(shop .. "slots/tactical")
frame()
click(shop .. "products/grid/i109")
frame()
click(shop .. "done")
wait_until(function() return not find(shop) end, 2)
local yaw = math.rad(me.rotationYmouseX)
local ahead = {x = me.position.x + math.sin(yaw) * 3, y = me.position.y - 1, z = me.position.z + math.cos(yaw) * 3}
steps.look_at(ahead, 3)
wait(2)
steps.tap("5")
local mine = wait_until(function() return all("MinaScript")[1] end, 3)
local at = mine.position
assert(mode.isWarmup, "the warm-up ended before the mine was set down")

modes.after_warmup(mode)
wait(2)
me = wait_until(steps.own_pawn, 10)
local kept = all("MinaScript")[1]
assert(kept, "the mine of the warm-up went with it")
local p = kept.position
assert(math.abs(p.x - at.x) + math.abs(p.z - at.z) < 0.01, "the mine moved")
