-- The dockyard, reached from the demo: a visitor with the character controller walks up every ramp and stair of
-- the map, both halves, and the screen button presses the button by the red quay's hut, whose wire opens the hut's
-- door. Screenshots from the ground and from above.
load_scene("demo")
frame()
click("demo_ui/links/dockyard_tour")
wait_until(function() return scene() == "dockyard_tour" end, 1)
frame()

local visitor = find("visitor")
local camera = all("MaxCam")[1]
screenshot("screenshots/dockyard_tour_ground.png")

-- Each walk starts on the ground, holds one key and must end on the level the ramp or stair leads to.
local walks = {
    {"onto the red base and into its bunker", {31.5, 1.6, 18}, "s", 4.4, function(p) return p.z < 3 end},
    {"onto the red base from its side", {14, 1.6, 8}, "d", 4.4, function(p) return p.x > 20 end},
    {"out of the red canal", {5.5, 0.6, 20}, "s", 1.4, function(p) return p.z < 9 end},
    {"out of the red canal's other end", {5.5, 0.6, 35}, "w", 1.4, function(p) return p.z > 42 end},
    {"up the red warehouse's stair to its gallery", {48, 1.6, 29}, "d", 5.4, function(p) return p.x > 57 end},
    {"onto the blue base and into its bunker", {31.5, 1.6, 77}, "w", 4.4, function(p) return p.z > 92 end},
    {"onto the blue base from its side", {49, 1.6, 87}, "a", 4.4, function(p) return p.x < 43 end},
    {"out of the blue canal", {57.5, 0.6, 75}, "w", 1.4, function(p) return p.z > 86 end},
    {"out of the blue canal's other end", {57.5, 0.6, 60}, "s", 1.4, function(p) return p.z < 53 end},
    {"up the blue warehouse's stair to its gallery", {15, 1.6, 66}, "a", 5.4, function(p) return p.x < 6 end},
}
for _, walk in ipairs(walks) do
    local name, start, direction, height, arrived = table.unpack(walk)
    visitor.position = start
    wait(0.3)
    key(direction, true)
    wait_until(function()
        local p = visitor.position
        return arrived(p) and p.y > height
    end, 12)
    key(direction, false)
    wait(0.2)
    local p = visitor.position
    assert(p.y > height and p.y < height + 0.3, name .. ": the visitor stands at " .. p.y)
end
screenshot("screenshots/dockyard_tour_gallery.png")

-- The hut's door stands closed until its button is pressed.
local door
for _, area in ipairs(all("ActionAreaScript")) do
    if area.id == 21 then door = area end
end
assert(door and door.status == 0, "the hut's door does not stand closed")
visitor.position = {8, 1.6, 34}
wait(0.5)
camera.xDeg = 70
camera.yDeg = 15
camera.desiredDistance = 5
button(1, true)
wait(1.5)
button(1, false)
screenshot("screenshots/dockyard_tour_hut_closed.png")
click("tour_ui/press")
wait(0.1)
assert(door.status == 0, "the door opened before its wire's delay")
wait_until(function() return door.status == 1 and door.coordState == 1 end, 3)
screenshot("screenshots/dockyard_tour_hut_open.png")

-- From above the middle of the yard.
visitor.position = {31.5, 1.6, 40}
wait(0.5)
camera.xDeg = 0
camera.yDeg = 55
camera.desiredDistance = 55
button(1, true)
wait(2)
button(1, false)
screenshot("screenshots/dockyard_tour_above.png")

click("tour_ui/back")
wait_until(function() return scene() == "demo" end, 1)
