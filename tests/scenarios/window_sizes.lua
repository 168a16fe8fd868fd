-- The window resized in the menus and in a battle, from 4:3 to 21:9: the home view and the battle HUD lay themselves
-- out for each size, every panel inside the window at its corner and nothing stretched.
local steps = require "steps"
local shots = arg[1] or "screenshots"
local sizes = {{1024, 768}, {1920, 1080}, {2520, 1080}, {1280, 720}}

-- Within a few pixels of the window's edges that it is anchored to, and wholly inside it.
local function at(path, size, corner)
    local box = rect(path)
    local right, bottom = size[1] - box.x - box.width, size[2] - box.y - box.height
    assert(box.x >= 0 and box.y >= 0 and right >= 0 and bottom >= 0,
        path .. " leaves the window at " .. size[1] .. ": " .. box.x .. " " .. box.y .. " " .. right .. " " .. bottom)
    local margin = 0.06 * size[2]
    local near = {left = box.x, top = box.y, right = right, bottom = bottom}
    for side in corner:gmatch("%a+") do
        assert(near[side] <= margin, path .. " stands " .. near[side] .. " px from the " .. side .. " at " .. size[1])
    end
    return box
end

steps.sign_in()
local home = "ui/menu/tabs/home/"
for _, size in ipairs(sizes) do
    window_size(size[1], size[2])
    frame()
    at(home .. "profile", size, "top left")
    at(home .. "play", size, "bottom right")
    screenshot(shots .. "/window_home_" .. size[1] .. ".png")
end

local pawn = steps.start_battle("teams")
local hud = "battle_ui/hud/"
for _, size in ipairs(sizes) do
    window_size(size[1], size[2])
    wait(0.5)
    local map = at(hud .. "minimap", size, "top left")
    assert(math.abs(map.width - map.height) < 1, "the minimap is stretched to " .. map.width .. "x" .. map.height)
    at(hud .. "alive/health", size, "bottom left")
    at(hud .. "alive/ammo", size, "bottom right")
    local cross = rect(hud .. "alive/crosshair")
    assert(math.abs(cross.x - size[1] / 2) < 2 and math.abs(cross.y - size[2] / 2) < 2, "the crosshair is off centre")
    screenshot(shots .. "/window_battle_" .. size[1] .. ".png")
end
assert(steps.own_pawn() == pawn, "the own pawn changed with the window")
