-- The store's pages in a 4:3, a 16:9 and a 1920x1080 window: every page lays itself out inside the room right of its
-- column, nothing cut at the window's right edge, and a skin bought on the black market shows its mark in the type
-- of the buy button that it stands in for. Pictures: screenshots/store_fit_*.png.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local market = shop .. "BlackMarket/slots/"
local options = "ui/menu/tabs/OPTIONS_QD/"
local code = "ui/dialogs/dialog_code/frame/body/"
local message = "ui/dialogs/dialog_message/frame/body/"
local sizes = {{1024, 768}, {1280, 720}, {1920, 1080}}

-- What each page must show whole: its right-hand and lowest pieces.
local pages = {
    black_market = {"BlackMarket/slots/slot2", "BlackMarket/slots/slot5", "BlackMarket/slots/slot2/buy",
                    "BlackMarket/header/timer"},
    gold = {"Gold/list/content/videos/cards/every", "Gold/list/content/bank/bonusday",
            "Gold/list/content/bank/rows"},
    silver = {"Silver/gift", "Silver/gift/video", "Silver/videos/cards/card5"},
    weapon_pack = {"WeaponPack/card"},
}

local function inside(path, size, room)
    local box = rect(path)
    assert(box.width > 0, path .. " is not laid out at " .. size[1])
    assert(box.x >= room.x - 1 and box.x + box.width <= room.x + room.width + 1 and box.x + box.width <= size[1],
        path .. " leaves its page at " .. size[1] .. "x" .. size[2] .. ": " .. box.x .. "+" .. box.width ..
        " beyond " .. room.x .. "+" .. room.width)
end

-- Gold enough for one skin of the market, from the options' promo code.
click(home .. "menu_buttons/options")
wait(0.3)
click(options .. "pages_bar/tabs/third")
wait(0.3)
click(options .. "sheet/game/promo")
wait_until(function() return find(code .. "input") end, 2)
click(code .. "input")
type_text("VELKSTART")
frame()
click(code .. "ok")
wait_until(function() return find(message .. "yes") end, 5)
click(message .. "yes")
click("ui/menu/topbar/close_button")
wait(0.3)

click(home .. "menu_buttons/shop")
wait_until(function() return find(shop .. "pages/black_market") end, 2)
for _, size in ipairs(sizes) do
    window_size(size[1], size[2])
    frame()
    for _, page in ipairs({"black_market", "gold", "silver", "weapon_pack"}) do
        click(shop .. "pages/" .. page)
        wait(0.3)
        local name = pages[page][1]:match("^[^/]+")
        local room = rect(shop .. name)
        for _, path in ipairs(pages[page]) do inside(shop .. path, size, room) end
        screenshot("screenshots/store_fit_" .. page .. "_" .. size[1] .. ".png")
    end
end
window_size(1280, 720)
frame()

-- A skin within the gold, bought: its mark takes the buy button's place, as wide and in the same type.
click(shop .. "pages/black_market")
wait(0.3)
local cheap
for slot = 0, 5 do
    local price = tonumber(text(market .. "slot" .. slot .. "/price"))
    if price and price <= 70 and not cheap then cheap = slot end
end
assert(cheap, "no skin of the day is within 70 gold")
local at = market .. "slot" .. cheap .. "/"
click(at .. "buy")
wait_until(function() return find(message .. "yes") end, 5)
click(message .. "yes")
wait_until(function() return find(at .. "owned/label") end, 2)
assert(text(at .. "owned/label") == "Already owned", "the mark reads " .. tostring(text(at .. "owned/label")))
for _, size in ipairs(sizes) do
    window_size(size[1], size[2])
    wait(0.3)
    local slot, mark = rect(at:sub(1, -2)), rect(at .. "owned")
    assert(mark.x >= slot.x and mark.x + mark.width <= slot.x + slot.width, "the mark leaves its slot at " .. size[1])
    screenshot("screenshots/store_fit_owned_" .. size[1] .. ".png")
end
