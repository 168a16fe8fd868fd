-- A newcomer's first visit: the start-up opens the tutorial on the training camp, and the player walks it with the
-- keyboard and the mouse alone, going where its markers stand and doing what its hints say: the story and the start
-- picture, a look around and a walk, the range's targets with the pistol, the far ones with the rifle after the fire
-- picture, the hall's with the sights, the kill streak's machine gun, the bunker's with the pistol through the
-- doorway and the grenade launcher over the wall, and over the wall by a jump onto the gold pad. At every stage the hint's
-- count is the number of targets standing, and a hint stays until its step is done. The screen fades to black and
-- the player is on the home tab, with the tutorial stored as done.
local steps = require "steps"
local overlay = "battle_ui/tutorial overlay/"
local kYawPerPixel = 0.066    -- degrees of look per pixel of mouse motion at the starting sensitivity
local kPitchPerPixel = 0.033
local kEye = 1.55             -- the eye above the pawn's position

wait_until(function() return scene() == "Start" end, 5)
local agree = "ui/agreement/terms/frame/agree"
wait_until(function() return find(agree) or scene() == "Entry" end, 5)
if find(agree) then click(agree) end
wait_until(function() return #all("TutorialController") == 1 and #all("PlayerScript") == 1 end, 60)
wait_until(function() return find(overlay .. "story/next") end, 5)
local pawn = all("PlayerScript")[1]
local tutorial = all("TutorialController")[1]

local function hint() return find(overlay .. "hint/text") and text(overlay .. "hint/text") or "" end
local function key_hint() return find(overlay .. "key") and text(overlay .. "key/name") or "" end
local function expect_hint(words, key_words)
    wait_until(function() return hint():find(words, 1, true) end, 3)
    if key_words then
        assert(key_hint():find(key_words, 1, true), "the key hint says " .. key_hint() .. ", not " .. key_words)
    end
end
local tap = steps.tap

-- The hint and its key stand clear of the score and the range's points at the top centre.
local function expect_top_clear()
    for _, banner in ipairs({overlay .. "hint", overlay .. "key"}) do
        if find(banner) then
            local a = rect(banner)
            for _, path in ipairs({"battle_ui/hud/top/frags", "battle_ui/hud/top/range"}) do
                if find(path) then
                    local b = rect(path)
                    assert(a.y >= b.y + b.height or b.x + b.width <= a.x or a.x + a.width <= b.x,
                           "the tutorial's " .. banner .. " covers " .. path)
                end
            end
        end
    end
end

-- Turns the view with the mouse until the crosshair lies on the point.
local function aim_at(point)
    for _ = 1, 20 do
        local eye = pawn.position
        local dx, dy, dz = point.x - eye.x, point.y - (eye.y + kEye), point.z - eye.z
        local yaw = math.deg(math.atan(dx, dz))
        local pitch = math.deg(math.atan(dy, math.sqrt(dx * dx + dz * dz)))
        local turn = (yaw - pawn.rotationYmouseX + 540) % 360 - 180
        local tilt = pitch - pawn.rotationXmouseY
        if math.abs(turn) < 0.3 and math.abs(tilt) < 0.3 then return end
        mouse(turn / kYawPerPixel, -tilt / kPitchPerPixel)
        frame()
        frame()
    end
end

-- Shoots at a target's plate until it falls; with a lift, each miss aims a little higher.
local function shoot_down(target, lift, hold)
    for attempt = 1, 30 do
        if target.dead then return end
        local at = target.position
        local over = lift and lift + 0.15 * (attempt % 4) or 0
        aim_at({x = at.x, y = at.y + 1.0 + over, z = at.z})
        button(0, true)
        wait(hold or 0.05)
        button(0, false)
        wait(0.35)
    end
    assert(target.dead, "the target at " .. target.position.x .. ", " .. target.position.z .. " stands")
end

local function targets_near(z)
    local found = {}
    for _, target in ipairs(all("TutorialPawn")) do
        if math.abs(target.position.z - z) < 1 then table.insert(found, target) end
    end
    return found
end

-- Walks toward a point with W, turning toward it with the mouse as it goes.
local function walk_to(x, z, seconds)
    local function near()
        local p = pawn.position
        return (p.x - x) ^ 2 + (p.z - z) ^ 2 < 0.5
    end
    local frames = math.floor((seconds or 10) * 60 / 12)
    for _ = 1, frames do
        if near() then break end
        aim_at({x = x, y = pawn.position.y + kEye, z = z})
        key("w", true)
        for _ = 1, 12 do
            frame()
            if near() then break end
        end
    end
    key("w", false)
    wait(0.3)
    if not near() and (pawn.position.x - x) ^ 2 + (pawn.position.z - z) ^ 2 > 1 then
        error("the walk to " .. x .. ", " .. z .. " ends at " .. pawn.position.x .. ", " .. pawn.position.z)
    end
end

-- The targets standing ahead, down the road: a later stage's stand up only with it, and those of the stages passed
-- are behind the recruit's back.
local function standing()
    local count = 0
    for _, target in ipairs(all("TutorialPawn")) do
        if not target.dead and target.position.z > pawn.position.z then count = count + 1 end
    end
    return count
end
local numbers = {one = 1, two = 2, three = 3, four = 4, five = 5, six = 6, seven = 7}
local function expect_count()
    local said
    for word in hint():gmatch("%a+") do said = said or numbers[word] end
    assert(said, "the hint gives no count: " .. hint())
    assert(said == standing(), "the hint says " .. said .. " while " .. standing() .. " targets stand: " .. hint())
end

-- The markers of the stage now, in the order the road takes them.
local function markers()
    local shown = all("PointingArrow")
    assert(#shown > 0, "no marker shows where to go; the hint says " .. hint())
    return shown
end
local function follow_marker(marker, near)
    local at = marker.position
    steps.walk_to({x = at.x, y = at.y, z = at.z}, near or 0.8)
end

local function bar_keys()
    local keys = {}
    for i = 1, 3 do
        local slot = "battle_ui/hud/alive/weapons/slot" .. i
        if find(slot) then keys[text(slot .. "/name")] = text(slot .. "/key") end
    end
    return keys
end

-- The hand hints stand clear of the weapon row and of the health panel.
local function expect_hand_clear(hand)
    local a = rect(overlay .. hand)
    local covered = {"battle_ui/hud/alive/weapons/slot1", "battle_ui/hud/alive/weapons/slot2",
                     "battle_ui/hud/alive/weapons/slot3", "battle_ui/hud/alive/health"}
    for _, path in ipairs(covered) do
        if find(path) then
            local b = rect(path)
            local apart = a.x + a.width <= b.x or b.x + b.width <= a.x or a.y + a.height <= b.y or b.y + b.height <= a.y
            assert(apart, "the hint's " .. hand .. " covers " .. path)
        end
    end
end

-- The story in two pages, then the start picture: the pointer is free for them.
wait(1.6)
screenshot("screenshots/tutorial_story.png")
click(overlay .. "story/next")
wait(1.8)
click(overlay .. "story/next")
wait_until(function() return find(overlay .. "start/go") end, 2)
wait(0.3)
click(overlay .. "start/go")
expect_hint("Look around", "mouse")
expect_hand_clear("hand_right")
screenshot("screenshots/tutorial_look.png")

-- A look around with the mouse, a walk with W to the marker on the range.
mouse(40, 0)
expect_hint("Walk out of the hangar", "W A S D")
expect_hand_clear("hand_left")
local range = markers()
assert(#range == 1 and range[1].position.z > 24, "the walk's marker is not on the range")
screenshot("screenshots/tutorial_walk.png")
follow_marker(range[1])
expect_hint("three targets", "Left mouse button")
expect_count()
expect_top_clear()
local counter = "battle_ui/hud/top/mission/kills/value"
assert(text(counter) == "0/3", "the stage's counter reads " .. text(counter) .. " before the range's three fall")
assert(pawn.currentWeapon == 0, "the tutorial starts with weapon " .. pawn.currentWeapon)
screenshot("screenshots/tutorial_range.png")

-- The range: three targets with the pistol. Their fall opens the shop, whose one weapon, the assault rifle, goes to
-- the hand as it closes; then the fire picture shows, told for the mouse on a desktop.
for _, target in ipairs(targets_near(38)) do shoot_down(target) end
wait_until(function() return text(counter) == "3/3" end, 1)
expect_hint("Open the shop", "Press B")
screenshot("screenshots/tutorial_shop_hint.png")
local shop = "battle_ui/battle_menus/battle_shop/"
tap("b")
wait_until(function() return find(shop .. "frame/close") end, 2)
local tiles = {}
for _, tile in ipairs(all("ShopItem")) do
    if tile.object.path:find("frame/products/grid/", 1, true) then table.insert(tiles, tile) end
end
assert(#tiles == 1, "the tutorial's shop offers " .. #tiles .. " tiles")
screenshot("screenshots/tutorial_shop.png")
click(tiles[1].object.path)
frame()
assert(hint():find("Open the shop", 1, true), "the shop's hint went before the rifle was taken: " .. hint())
click(shop .. "frame/close")
wait_until(function() return find(shop .. "frame/close") == nil end, 2)
wait_until(function() return find(overlay .. "fire_zone/go") end, 3)
wait(0.3)
assert(pawn.currentWeapon == 5, "the shop's step gave weapon " .. pawn.currentWeapon)
local picture = text(overlay .. "fire_zone/text")
assert(picture:find("mouse", 1, true) and not picture:find("screen", 1, true),
       "the fire picture tells a desktop player: " .. picture)
screenshot("screenshots/tutorial_fire_zone.png")
click(overlay .. "fire_zone/go")
expect_hint("four far targets", "Hold the left mouse button")
expect_count()

-- The far targets open the hall; the way there keeps its hint until the hall is reached.
for _, target in ipairs(targets_near(46)) do shoot_down(target, 0, 0.3) end
expect_hint("into the hall")
wait(2)
expect_hint("into the hall")
local hall = markers()
assert(#hall == 1 and hall[1].position.z > 51, "the hall's marker is not past its shutter")
screenshot("screenshots/tutorial_to_hall.png")
follow_marker(hall[1])
expect_hint("Aim down the sights", "Right mouse button")
expect_count()
assert(text(counter) == "0/3", "the stage's counter reads " .. text(counter) .. " before the hall's three fall")
screenshot("screenshots/tutorial_hall.png")

-- The hall's targets through the sights; their fall fills the kill streak, whose key the hint and the weapon row
-- name alike.
button(1, true)
wait(0.5)
for _, target in ipairs(targets_near(96)) do shoot_down(target) end
for _, target in ipairs(targets_near(92)) do shoot_down(target) end
button(1, false)
expect_hint("Kill streak", "Press Z")
wait(0.3)
assert(bar_keys()["Machine Gun"] == "Z", "the weapon row draws the streak's machine gun with "
       .. tostring(bar_keys()["Machine Gun"]))
screenshot("screenshots/tutorial_kill_streak.png")
tap("z")
wait(0.8)
assert(pawn.currentWeapon == 17, "the kill streak gave weapon " .. pawn.currentWeapon)
wait(1.2)
expect_hint("three targets down again")
expect_count()
local guns = 0
for name in pairs(bar_keys()) do
    if name == "Machine Gun" then guns = guns + 1 end
end
assert(guns == 1, "the weapon row shows the machine gun " .. guns .. " times")
screenshot("screenshots/tutorial_machine_gun.png")
for _, target in ipairs(targets_near(96)) do shoot_down(target, 0, 0.3) end
for _, target in ipairs(targets_near(92)) do shoot_down(target, 0, 0.3) end

-- The bunker: one target with the pistol from its doorway, through the volume that shows its hint, then the
-- grenade launcher over the wall.
wait_until(function() return pawn.currentWeapon == 3 end, 3)
expect_hint("over the wall at the three targets")
local bunker = markers()
assert(#bunker == 1 and bunker[1].position.z > 100, "the bunker's marker is not past its shutter")
steps.walk_to({x = 24, y = 1.5, z = 101}, 0.5)
expect_count()
screenshot("screenshots/tutorial_bunker.png")
tap("2")
wait_until(function() return pawn.currentWeapon == 0 end, 3)
wait(1)
local first = targets_near(110)[1]
shoot_down(first, 0.3)
follow_marker(bunker[1])
tap("1")
wait_until(function() return pawn.currentWeapon == 3 end, 3)
wait(1)
for _, target in ipairs(targets_near(110)) do shoot_down(target, 0) end

-- The jump court: its first marker stands over the yellow wall straight ahead, in sight of the recruit who has just
-- shot the bunker's targets; he jumps over the wall with W and Space, walks through the doorway behind it, and
-- jumps up the ledges onto the gold pad.
expect_hint("Jump over the yellow wall", "Space")
local court = markers()
assert(#court == 3, "the way over the wall has " .. #court .. " markers")
do
    local at, eye = court[1].position, pawn.cameraComp.position
    local bearing = math.deg(math.atan(at.x - eye.x, at.z - eye.z))
    local off = math.abs((bearing - pawn.rotationYmouseX + 540) % 360 - 180)
    local size = rect("battle_ui")
    local half = math.deg(math.atan(math.tan(math.rad(pawn.cameraComp.fieldOfView / 2)) * size.width / size.height))
    assert(off < half - 5, string.format("the court's first marker stands %.0f degrees off the view's middle, "
                                         .. "beyond the view's %.0f", off, half))
end
screenshot("screenshots/tutorial_wall.png")
local wall = court[1].position
aim_at({x = wall.x, y = pawn.position.y + kEye, z = wall.z + 4})
key("w", true)
wait_until(function() return pawn.position.z >= wall.z - 3 end, 5)
tap("space")
wait_until(function() return pawn.position.z > wall.z + 0.8 end, 3)
key("w", false)
wait(0.3)
assert(pawn.position.y < wall.y - 1.5, "the recruit stands on the wall, not over it")
follow_marker(court[2])
screenshot("screenshots/tutorial_court.png")
local pad = court[3].position
aim_at({x = pad.x, y = pawn.position.y + kEye, z = pad.z})
key("w", true)
for _ = 1, 6 do
    tap("space")
    wait(0.5)
end
wait_until(function() return tutorial._completed end, 6)
key("w", false)
expect_hint("training is complete")
assert(#all("PointingArrow") == 0, "a marker stays after the end")
wait(1.5)
screenshot("screenshots/tutorial_fade.png")

assert(tutorial._kills == 16, "the road's targets fell " .. tutorial._kills .. " times")

-- The blackout, then the menu.
wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") and not find("ui/Loading") end, 20)
screenshot("screenshots/tutorial_home.png")
