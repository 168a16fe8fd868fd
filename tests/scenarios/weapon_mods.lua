-- A modification's whole road from a fresh account: the arsenal's pistol opens the skin screen, whose sight slot
-- lists the holographic sight; it is bought for the gold that the backend charges and put on, the rails and the sight
-- appear on the preview and on the home rack, the arsenal's statistics show the sight's accuracy (a statistic opens
-- the weapon parameter dialog), and the battle starts with the sight on the pistol in hand.
-- Pictures: screenshots/weapon_mods_*.png at 1280x720 and 1920x1080. Started again with "check" over the same data
-- folder, it finds the sight still held and on the pistol, and the gold that the backend holds.
local steps = require "steps"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
local screen = "ui/menu/tabs/WSKINS_QD/"
local grid = screen .. "products/list/grid/"
local pistol, holo = 0, 12

-- Whether a part of a model is drawn: the room keeps the models of other weapons, hidden, under the same names.
local function shown(path)
    for _, renderer in ipairs(all("MeshRenderer")) do
        if renderer.object.path == path .. "/part" then return true end
    end
    return false
end

local picture = steps.pictures("screenshots/weapon_mods_")

local function open_arsenal()
    click(home .. "menu_buttons/arsenal")
    frame()
    click(arsenal .. "filters/pistols")
    frame()
    wait_until(function() return find(arsenal .. "products/list/grid/w" .. pistol) end, 2)
    click(arsenal .. "products/list/grid/w" .. pistol)
    frame()
end

local function open_sights()
    click(arsenal .. "skins")
    frame()
    wait_until(function() return find(screen .. "slots/sight") end, 2)
    click(screen .. "slots/sight")
    frame()
    wait_until(function() return find(grid .. "s" .. holo) end, 2)
end

if phase == "check" then
    wait_until(function() return shown("room/weapon_stand/place" .. pistol .. "/third/model/holo") end, 5)
    assert(text("ui/menu/topbar/balances/gold/amount") == "5", "the gold came back as "
        .. tostring(text("ui/menu/topbar/balances/gold/amount")))
    open_arsenal()
    assert(text(arsenal .. "stats/rows/stat1/value") == "124", "the sight is not on after the restart")
    open_sights()
    assert(find(grid .. "s" .. holo .. "/applied"), "the sight is not marked as on after the restart")
    assert(shown("weapons_room/turntable/third/model/holo"), "the preview lost the sight")
    return
end

open_arsenal()
assert(text(arsenal .. "stats/rows/stat1/value") == "100", "the pistol's accuracy reads " .. tostring(text(arsenal .. "stats/rows/stat1/value")))
-- A statistic opens the weapon parameter dialog, which the cross closes.
local params = "ui/dialogs/dialog_upgrade_params/frame/"
click(arsenal .. "stats/rows/stat1")
wait_until(function() return find(params .. "body/param") end, 2)
assert(text(params .. "body/param") == "Accuracy - level 1" and text(params .. "body/value") == "100",
    "the parameter dialog reads " .. tostring(text(params .. "body/param")) .. " " .. tostring(text(params .. "body/value")))
screenshot("screenshots/weapon_mods_params.png")
click(params .. "close")
wait_until(function() return not find(params .. "body/param") end, 2)

open_sights()
-- The silencer waits for the pistol's second level.
click(screen .. "slots/muzzle")
frame()
wait_until(function() return find(grid .. "s10") end, 2)
assert(find(grid .. "s10/lock"), "the silencer is not locked below the pistol's level 2")
click(screen .. "slots/sight")
frame()
click(grid .. "s" .. holo)
frame()
local preview = "weapons_room/turntable/third/model/"
assert(shown(preview .. "holo") and shown(preview .. "rails") and not shown(preview .. "iron_sight"), "the preview does not mount the sight")
assert(text(screen .. "buy/label") == "Buy for 15 gold", "the price reads " .. tostring(text(screen .. "buy/label")))
assert(not find(screen .. "use"), "a sight not held offers Use")
-- The statistics compare the pistol without the sight and with it: 12% off a spread of 2 reads 124, up from 100.
assert(text(screen .. "stats/rows/stat1/value") == "124", "with the sight on offer the accuracy reads " ..
       tostring(text(screen .. "stats/rows/stat1/value")))
assert(find(screen .. "stats/rows/stat1/bar/fill2"), "the comparison shows no gain")
local gold = tonumber(text(screen .. "balances/gold/amount"))
picture("offer")
click(screen .. "buy")
wait_until(function() return find(screen .. "use") end, 5)
frame()
assert(tonumber(text(screen .. "balances/gold/amount")) == gold - 15, "the sight cost " .. gold - tonumber(text(screen .. "balances/gold/amount")))
assert(not find(screen .. "buy"), "a sight held is still offered for sale")
picture("bought")
click(screen .. "use")
wait_until(function() return find(screen .. "applied") end, 5)
frame()
assert(find(grid .. "s" .. holo .. "/applied"), "the entry does not say the sight is on")
picture("applied")

-- Back in the arsenal, the sight gives 12% of the spread of 2: 1.76 reads 124.
click("ui/menu/topbar/close_button")
frame()
assert(find(arsenal .. "skins"), "closing the skin screen did not return to the arsenal")
assert(text(arsenal .. "stats/rows/stat1/value") == "124", "with the sight the accuracy reads " .. tostring(text(arsenal .. "stats/rows/stat1/value")))
-- Back to the home view, whose rack shows the pistol with the sight.
click("ui/menu/topbar/close_button")
frame()
local rack = "room/weapon_stand/place" .. pistol .. "/third/model/"
wait_until(function() return shown(rack .. "holo") end, 2)
assert(shown(rack .. "rails") and not shown(rack .. "iron_sight"), "the rack's pistol has no rails or keeps its iron sight")
screenshot("screenshots/weapon_mods_rack.png")

-- In the battle the pistol, the second quick slot, carries the sight in the player's own hands.
local pawn = steps.start_battle("teams")
key("2", true)
frame()
key("2", false)
wait_until(function() return pawn.currentWeapon == pistol end, 5)
wait(0.5)
local function in_hand(part)
    for _, renderer in ipairs(all("MeshRenderer")) do
        if renderer.object.path:find("/pistol_fp/rig/gun/" .. part .. "/part", 1, true) then return true end
    end
    return false
end
assert(in_hand("holo") and in_hand("rails") and not in_hand("iron_sight"), "the pistol in hand does not carry the sight")
screenshot("screenshots/weapon_mods_battle.png")
