-- The way from a skin to its case: the rifle's skin screen offers the first collection's rifle skin, which only
-- cases drop, with a button to its case instead of a price; the button opens that case's screen.
local steps = require "steps"
steps.sign_in()
local screen = "ui/menu/tabs/WSKINS_QD/"
local grid = screen .. "products/list/grid/"
local case_screen = "ui/menu/tabs/CaseMenuQD/"
local rifle, signal = 5, 83

steps.open_weapon_skin(rifle, signal)
assert(find(screen .. "buy") == nil, "a skin that cases drop is offered for a price")
assert(find(screen .. "find"), "the skin screen shows no way to the case")
assert(find(screen .. "find/collection"), "the way to the case shows no emblem of the skin's collection")
wait(0.5)
screenshot("screenshots/cases_find.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/cases_find_1080.png")
window_size(1280, 720)
frame()
click(screen .. "find")
frame()
wait_until(function() return find(case_screen) end, 2)
assert(text(case_screen .. "title") == "Vanguard Case", "the way led to " .. tostring(text(case_screen .. "title")))
assert(find(case_screen .. "contents/list/grid/s" .. signal), "the case does not list the skin")
