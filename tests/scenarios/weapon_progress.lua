-- A weapon's progress from a fresh account: a team battle with bots, played to its clock's end with a kill on the way,
-- gives the rifle experience that its arsenal tile fills with; the rifle's progress screen shows it on its line, the
-- experience shop sells cards (and says how much gold the boost lacks), and the level-up dialog spends a card,
-- which raises the rifle's level and opens the next level's tile. Pictures: screenshots/weapon_progress_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local arsenal = "ui/menu/tabs/ARSENAL_QD/"
local progress = "ui/menu/tabs/WSKINSPROGRESS_QD/"
local shop = "ui/menu/tabs/WEAPONEXP_SHOP_QD/"
local levelup = "ui/dialogs/dialog_weaponlvlup/frame/body/"
local buying = "ui/dialogs/dialog_buy_item/frame/body/"
local rifle = 5

local picture = steps.pictures("screenshots/weapon_progress_")

local function fill(path)
    for _, sprite in ipairs(all("Sprite")) do
        if sprite.object.path == path then return sprite.fillAmount end
    end
end

-- The battle: the own pawn hunts the nearest enemy bot with the rifle it starts with until the clock ends it.
local pawn, battle = modes.start("teams")
modes.after_warmup(modes.controller("TeamShooterController"))
local frags = modes.hunt_to_end(battle)
assert(frags > 0, "the own pawn killed nobody")
modes.finish()

-- The rifle's tile: level 1, part of the way to 2.
click(home .. "menu_buttons/arsenal")
wait_until(function() return find(arsenal .. "products/list/grid/w" .. rifle) end, 2)
local tile = arsenal .. "products/list/grid/w" .. rifle
click(tile)
frame()
assert(text(tile .. "/level/value") == "Lv 1", "the rifle's tile reads " .. tostring(text(tile .. "/level/value")))
local share = fill(tile .. "/level/exp/fill")
assert(share and share > 0 and share < 1, "the rifle's tile shows " .. tostring(share) .. " of its level")
picture("arsenal")
-- A knife gains no experience, so it has no progress to open.
click(arsenal .. "filters/melee")
frame()
assert(find(arsenal .. "progress") == nil, "a melee weapon offers its progress")
click(arsenal .. "filters/guns")
frame()
click(tile)
frame()

-- Its progress: the battle's experience on the line, under the tile of level 2.
click(arsenal .. "progress")
wait_until(function() return find(progress .. "levels/list/content/grid/level2") end, 2)
frame()
local earned = tonumber(text(progress .. "levels/list/content/exp"):match("^(%d+)/500 "))
assert(earned and earned == math.floor(share * 500 + 0.5), "the line reads " ..
       tostring(text(progress .. "levels/list/content/exp")))
assert(find(progress .. "levels/list/content/grid/level2/lock"), "level 2 is open at level 1")
assert(find(progress .. "levels/list/content/grid/level3"), "no tile for the rifle's modifications past level 2")
assert(text(progress .. "cards/card2/count") == "x0", "a fresh player holds gold cards")
picture("before")

-- The shop: the boost's day costs the gold that the card will take; a gold card is bought.
click(progress .. "cards/buy")
wait_until(function() return find(shop .. "cards/card2/buy") end, 2)
assert(text(shop .. "cards/card2/exp") == "+2000 EXP", "the gold card adds " .. tostring(text(shop .. "cards/card2/exp")))
local gold = tonumber(text(shop .. "balances/gold/amount"))
click(shop .. "cards/card2/buy")
wait_until(function() return find(buying .. "buy") end, 2)
assert(text(buying .. "name") == "Gold Experience Card", "the buy dialog names " .. tostring(text(buying .. "name")))
picture("buy")
click(buying .. "buy")
wait_until(function() return find("ui/dialogs/dialog_message") end, 5)
click("ui/dialogs/dialog_message/frame/body/yes")
frame()
assert(text(shop .. "cards/card2/count") == "x1", "the bought card shows " .. tostring(text(shop .. "cards/card2/count")))
assert(tonumber(text(shop .. "balances/gold/amount")) == gold - 20, "the card did not cost 20 gold")
click(shop .. "boost/day")
frame()
local short = text("ui/dialogs/dialog_notenoughmoney/frame/body/text")
assert(short == "You need " .. (20 - (gold - 20)) .. " more gold.", "the boost's shortfall reads " .. tostring(short))
picture("shop")
click("ui/dialogs/dialog_notenoughmoney/frame/body/no")
frame()

-- Back to the progress; the dialog spends the card: level 1 and 50 become level 5.
click("ui/menu/topbar/close_button")
wait_until(function() return find(progress .. "cards/use") end, 2)
assert(text(progress .. "cards/card2/count") == "x1", "the progress shows " .. tostring(text(progress .. "cards/card2/count")))
click(progress .. "cards/use")
wait_until(function() return find(levelup .. "apply") end, 2)
assert(text(levelup .. "levels/current") == "1" and text(levelup .. "levels/next") == "2", "the dialog starts at " ..
       tostring(text(levelup .. "levels/current")))
click(levelup .. "card2/inc")
frame()
local total = earned + 2000
assert(text(levelup .. "levels/current") == "5", "2000 more reach level " .. tostring(text(levelup .. "levels/current")))
assert(text(levelup .. "amount") == (total - 2000) .. "/500", "the amount reads " .. tostring(text(levelup .. "amount")))
picture("levelup")
click(levelup .. "apply")
wait_until(function() return text(levelup .. "card2/count") == "0/0" end, 5)
click("ui/dialogs/dialog_weaponlvlup/frame/close")
frame()
wait_until(function() return find(progress .. "levels/list/content/grid/level6") end, 2)
assert(find(progress .. "levels/list/content/grid/level5/lock") == nil, "level 5 stays locked")
assert(find(progress .. "levels/list/content/grid/level6/lock"), "level 6 is open at level 5")
assert(text(progress .. "levels/list/content/exp"):match("^(%d+)/500 ") == tostring(total - 2000),
       "the line reads " .. tostring(text(progress .. "levels/list/content/exp")))
assert(text(progress .. "cards/card2/count") == "x0", "the spent card is still held")
picture("after")

-- The arsenal's tile follows.
click("ui/menu/topbar/close_button")
wait_until(function() return find(tile) end, 2)
assert(text(tile .. "/level/value") == "Lv 5", "the rifle's tile reads " .. tostring(text(tile .. "/level/value")))
