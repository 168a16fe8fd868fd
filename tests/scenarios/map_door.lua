-- The map with every kind of item, reached from the demo's button: the wired door stands closed until the map's
-- button is pressed, then opens within a second.
load_scene("demo")
frame()
click("demo_ui/links/map_items")
wait_until(function() return scene() == "items" end, 1)
frame()

local door
for _, area in ipairs(all("ActionAreaScript")) do
    if area.id == 11 then door = area end
end
assert(door, "the items map has no door 11")
assert(door.status == 0 and door.coordState == 0, "the door does not start closed")
screenshot("screenshots/map_door_closed.png")

wait(1)  -- a trigger fires at most once in half a second
click("items_ui/press")
wait(0.1)
assert(door.status == 0, "the door opened before its wire's delay")
wait_until(function() return door.status == 1 and door.coordState == 1 end, 2)
screenshot("screenshots/map_door_open.png")

-- The map's scene leads back to the demo.
click("items_ui/back")
wait_until(function() return scene() == "demo" end, 1)
