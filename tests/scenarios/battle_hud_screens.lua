-- The battle HUD at two window sizes in the practice battle on the oasis: the live HUD with the minimap, the score
-- board while Tab is held, and the death screen. Screenshots go to the folder of the first argument, screenshots/ by
-- default.
local steps = require "steps"
local shots = arg[1] or "screenshots"
local pawn = steps.practice_battle()
local hud = "battle_ui/hud/"
wait(1)

-- The minimap takes the map's picture; the top centre shows the frags.
assert(all("MiniMapPicture")[1].hasPicture, "the minimap has no picture")
assert(text(hud .. "top/frags/count") == "0", "the frags show " .. tostring(text(hud .. "top/frags/count")))
assert(find(hud .. "score") == nil, "the score board shows before Tab")

local function firefight(size)
    button(0, true)
    wait(0.3)
    button(0, false)
    frame()
    screenshot(shots .. "/hud_fight_" .. size .. ".png")
    key("tab", true)
    wait(0.1)
    assert(find(hud .. "score/dm"), "Tab does not show the single-list table")
    assert(find(hud .. "score/dm/rows") and #all("TabRow") == 1, "the table has " .. #all("TabRow") .. " rows")
    assert(text(hud .. "score/mode") == "Deathmatch", "the table names the mode " .. tostring(text(hud .. "score/mode")))
    local name = text(all("TabRow")[1].object.path .. "/name")
    assert(name == "Player", "the practice player, never signed in, is named " .. name)
    screenshot(shots .. "/hud_scores_" .. size .. ".png")
    key("tab", false)
    frame()
    assert(find(hud .. "score") == nil, "the score board stays after Tab")
end

firefight("1280")
window_size(1920, 1080)
wait(0.2)
firefight("1920")

-- The killer's card keeps the view's centre free, where the death camera holds the killer, and lies under no other
-- part of the HUD that shows over a death.
local function card_clear(width, height)
    local card = rect(hud .. "dead/card")
    local margin = 40  -- pixels round the centre, more than the crosshair takes
    local x, y = width / 2, height / 2
    assert(card.x > x + margin or card.x + card.width < x - margin or card.y > y + margin or
           card.y + card.height < y - margin, string.format("the card (%.0f, %.0f, %.0f x %.0f) covers the view's centre",
                                                             card.x, card.y, card.width, card.height))
    assert(card.x + card.width <= width and card.y + card.height <= height, "the card runs off the window")
    for _, other in ipairs({"kills", "minimap", "dead/respawn"}) do
        local r = rect(hud .. other)
        assert(card.x >= r.x + r.width or r.x >= card.x + card.width or card.y >= r.y + r.height or
               r.y >= card.y + card.height, "the card lies over " .. other)
    end
end

-- A long fall kills: the death screen shows the card and the follow view after five seconds.
pawn.health = 20
pawn.position = {30, 40, 58}
wait_until(function() return pawn.dead end, 6)
wait(0.3)
assert(find(hud .. "dead/card") and find(hud .. "alive") == nil, "no death card")
card_clear(1920, 1080)
screenshot(shots .. "/hud_dead_1920.png")
window_size(1280, 720)
wait(0.2)
card_clear(1280, 720)
screenshot(shots .. "/hud_dead_1280.png")
wait(5.2)
assert(not find(hud .. "dead/card"), "the card stays after five seconds")
key("tab", true)
wait(0.1)
assert(find(hud .. "score/dm/rows"), "Tab shows no table while dead")
screenshot(shots .. "/hud_scores_dead_1280.png")
key("tab", false)
