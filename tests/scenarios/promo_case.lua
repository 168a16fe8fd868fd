-- A promo code that gives a case, typed into the options' dialog by a fresh player: the case opens at once on the
-- case screen, whose strip runs to a prize.
-- Pictures: screenshots/promo_case.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local options = "ui/menu/tabs/OPTIONS_QD/"
local code = "ui/dialogs/dialog_code/frame/body/"
local screen = "ui/menu/tabs/CaseMenuQD/"
local strip = screen .. "roulette/window/spin/"

local function redeem(typed)
    click(options .. "sheet/game/promo")
    wait_until(function() return find(code .. "input") end, 2)
    click(code .. "input")
    type_text(typed)
    frame()
    click(code .. "ok")
    return steps.answer_message()
end

wait_until(function() return find(home .. "menu_buttons/options") end, 5)
click(home .. "menu_buttons/options")
wait(0.3)
click(options .. "pages_bar/tabs/third")
wait(0.3)
local said = redeem("VELKCASE")
assert(said:match("^The code worked"), "the case code says " .. tostring(said))
wait_until(function() return find(strip .. "case_strip_tile0") end, 5)
assert(text(screen .. "title") == "Vanguard Case", "the screen is titled " .. tostring(text(screen .. "title")))
wait_until(function() return text(screen .. "roulette/prize") ~= "" end, 20)
wait(0.3)
screenshot("screenshots/promo_case.png")
window_size(1920, 1080)
wait(0.3)
screenshot("screenshots/promo_case_1080.png")
window_size(1280, 720)
frame()
