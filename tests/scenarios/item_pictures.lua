-- The pictures of items on the road of a beginner's battle: the home tab shows the avatar and the league of the
-- rating; in the teams tile's bot match the weapon row shows the pictures of the rifle, the pistol and the knife, and
-- B's loadout shop shows its tiles' pictures. Screenshots at 1280x720 and 1920x1080 go to the folder of the first
-- argument, screenshots/ by default.
local steps = require "steps"
local shots = arg[1] or "screenshots"
steps.sign_in()

local profile = "ui/menu/tabs/home/profile/avatar/"
assert(find(profile .. "picture"), "the home tab shows no avatar")
wait_until(function() return find(profile .. "league") end, 5)
for _, size in ipairs({{1280, 720}, {1920, 1080}}) do
    window_size(size[1], size[2])
    frame()
    screenshot(shots .. "/pictures_home_" .. size[1] .. ".png")
end
window_size(1280, 720)

steps.start_battle("teams")
wait(0.5)
local weapons = "battle_ui/hud/alive/weapons/"
for slot = 1, 3 do
    assert(find(weapons .. "slot" .. slot .. "/picture"), "weapon slot " .. slot .. " shows no picture")
end
for _, size in ipairs({{1920, 1080}, {1280, 720}}) do
    window_size(size[1], size[2])
    frame()
    screenshot(shots .. "/pictures_hud_" .. size[1] .. ".png")
end

key("b", true)
frame()
key("b", false)
frame()
local shop = "battle_ui/battle_menus/battle_shop/frame/"
assert(find(shop .. "products/grid/w5/picture"), "the shop's rifle tile shows no picture")
assert(find(shop .. "slots/main/picture"), "the shop's main slot shows no picture")
for _, size in ipairs({{1280, 720}, {1920, 1080}}) do
    window_size(size[1], size[2])
    frame()
    screenshot(shots .. "/pictures_shop_" .. size[1] .. ".png")
end
