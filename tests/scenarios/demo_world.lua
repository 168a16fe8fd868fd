-- The engine's demo: a lit field in fog where a block person waves, and the player, a capsule with a body of boxes,
-- walks up the ramp and the stairs, jumps onto the ledge and sets off the trigger there, which lights a beacon.
load_scene("demo")
frame()
assert(scene() == "demo", scene())

local hips = find("figure/hips")
local lowest, highest = hips.position.y, hips.position.y
for _ = 1, 60 do
    frame()
    lowest, highest = math.min(lowest, hips.position.y), math.max(highest, hips.position.y)
end
assert(highest - lowest > 0.01, "the waving figure stands still")
screenshot("screenshots/demo_world.png")

local player = find("player")
local function at(y, z) return function() return player.position.y > y and player.position.z > z end end
key("w", true)
wait_until(at(1.9, 10.2), 5)   -- up the ramp onto the first platform
wait_until(at(3.9, 16.6), 5)   -- up the stairs onto the second
screenshot("screenshots/demo_stairs.png")
local z
wait_until(function()          -- until the ledge stops it
    local stopped = z and player.position.z - z < 0.001
    z = player.position.z
    return stopped
end, 3)
assert(player.position.y < 4.1 and find("course/beacon") == nil, "too early on the ledge")

key("space", true)
frame()
key("space", false)
wait_until(function() return find("course/beacon") end, 3)
key("w", false)
wait(0.5)
assert(player.position.y > 4.85, "the trigger fired, but not on the ledge: " .. player.position.y)
screenshot("screenshots/demo_trigger.png")
