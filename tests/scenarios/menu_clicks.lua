-- A click acts on the screen it was pressed on, by the mouse through the device's queue: the home tab's Play opens the
-- play menu, whose Quick match lies at the same spot, and no match starts, whether the button comes up a frame after
-- it went down or in the same frame. Escape cancels the publisher's simulated payment screen and leaves the store
-- below it as it was. Pictures: screenshots/menu_clicks_*.png at 1280x720.
local steps = require "steps"
steps.sign_in()
wait_until(function() return not find("ui/Loading") end, 10)
local menu = "ui/menu/tabs/PLAY_MENU_QD"

--- Presses Play with the left button, letting go `frames` frames later (0: in the same frame), and checks that the
--- play menu shows, connected, with no match started by the same click.
local function play(frames)
    local play_rect = rect("ui/menu/tabs/home/play")
    point(play_rect.x + play_rect.width / 2, play_rect.y + play_rect.height / 2)
    frame()
    button(0, true)
    for _ = 1, frames do frame() end
    button(0, false)
    wait_until(function() return find(menu) end, 2)
    local quick = rect(menu .. "/quick")
    local x, y = play_rect.x + play_rect.width / 2, play_rect.y + play_rect.height / 2
    assert(x > quick.x and x < quick.x + quick.width and y > quick.y and y < quick.y + quick.height,
           "Quick match does not lie under the pointer")
    wait_until(function() return text(menu .. "/status") == "Connected to the game server" end, 30)
    wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
    wait(2)
    assert(scene() == "MainMenu" and find(menu), "the click on Play went on to " .. scene())
    assert(not find("ui/dialogs/popup_online"), "the click on Play also started a quick match")
    click("ui/menu/topbar/home_button")
    wait_until(function() return find("ui/menu/tabs/home/play") end, 2)
end

play(1)
screenshot("screenshots/menu_clicks_home.png")
play(0)
click("ui/menu/tabs/home/play")
wait_until(function() return find(menu) and not find("ui/dialogs/popup_online") end, 30)
screenshot("screenshots/menu_clicks_play_menu.png")
click("ui/menu/topbar/home_button")

-- The payment screen of a gold pack, and Escape.
local gold = "ui/menu/tabs/Shop_menu_QD2/Gold"
local held = "ui/menu/tabs/Shop_menu_QD2/balances/gold/amount"
local payment = "ui/simulated_payment/panel/frame/"
click("ui/menu/topbar/balances/gold/add")
wait_until(function() return find(gold .. "/list/content/gold/packs/pack0") end, 2)
local before = text(held)
steps.reveal(gold, gold .. "/list/content/gold/packs/pack0")
click(gold .. "/list/content/gold/packs/pack0")
wait_until(function() return find(payment .. "pay") end, 5)
screenshot("screenshots/menu_clicks_payment.png")
key("escape", true)
frame()
key("escape", false)
wait(1)
assert(not find(payment .. "pay"), "Escape left the payment screen open")
assert(find(gold), "Escape also closed the store below the payment screen")
assert(not find("ui/dialogs/dialog_exit") and not find("ui/menu/dialog_exit"), "Escape also asked to quit")
assert(text(held) == before, "a cancelled payment changed the gold from " .. before .. " to " .. text(held))
screenshot("screenshots/menu_clicks_payment_cancelled.png")
