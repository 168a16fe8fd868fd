-- The pictures of items on the road of a beginner's battle: the home tab shows the avatar and the league of the
-- rating; in the teams tile's bot match the weapon row shows the pictures of the rifle, the pistol and the knife, B's
-- loadout shop shows its tiles' pictures, and once a bot has shot the own pawn the death card shows the killer's
-- weapon and the kill feed its silhouette. Screenshots at 1280x720 and 1920x1080 go to the folder of the first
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

key("b", true)
frame()
key("b", false)
frame()
window_size(1280, 720)
-- One hit is enough: the next bot that finds the pawn kills it. A pawn that no bot has found for a while steps out in
-- front of the nearest enemy bot, a few metres off, so that the road does not hang on where the bots happen to roam.
local modes = require "modes"
local waited = 0
wait_until(function()
    local pawn = steps.own_pawn()
    if not pawn then return true end
    pawn.health = 1
    waited = waited + 1
    if waited % 300 == 0 then
        local bot = modes.nearest_enemy_bot(pawn)
        if bot then pawn.position = {x = bot.position.x + 4, y = bot.position.y + 0.3, z = bot.position.z} end
    end
    return false
end, 120)
wait(0.4)
local card = "battle_ui/hud/dead/card/"
assert(find(card .. "picture"), "the death card shows no picture of what killed")
assert(find(card .. "avatar/picture"), "the death card shows no avatar")
local pictured = false
-- Every line has one path, and faded lines wait inactive under it, so each line's own picture is asked.
for _, line in ipairs(all("KilledItem")) do
    pictured = pictured or (line.icon ~= nil and line.icon.sprite ~= "")
end
assert(pictured, "no line of the kill feed shows a picture")
for _, size in ipairs({{1280, 720}, {1920, 1080}}) do
    window_size(size[1], size[2])
    frame()
    screenshot(shots .. "/pictures_death_" .. size[1] .. ".png")
end
