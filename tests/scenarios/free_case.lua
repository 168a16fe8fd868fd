-- The free case from a fresh account, from the store's Cases page: its tile offers it for a video; the video watched
-- to the end brings the case from the backend, which opens at once on its strip; back on the page the tile counts
-- down the four hours to the next one, and a press then only shows the case's screen. A device that lost the time of
-- the next case offers the video again; the backend keeps its own time and gives no case, which the page says.
-- Pictures: screenshots/freecase_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local page = shop .. "Cases/cases_page/list/grid/"
local tile = page .. "case133"
local screen = "ui/menu/tabs/CaseMenuQD/"
local clip = "ui/video_clip/panel"

local picture = steps.pictures("screenshots/freecase_")

local function open_cases()
    steps.open_store("cases")
    wait_until(function() return find(tile) end, 2)
    wait(0.5)
end

open_cases()
assert(text(tile .. "/name") == "Free Road Case", "the free tile reads " .. tostring(text(tile .. "/name")))
wait_until(function() return text(tile .. "/price/amount") == "Free for a video" end, 5)
picture("offer")
click(tile)
wait_until(function() return find(clip) end, 2)
wait_until(function() return not find(clip) end, 10)
wait_until(function() return find(screen .. "roulette/window/spin/case_strip_tile0") end, 5)
assert(text(screen .. "title") == "Free Road Case", "the screen is titled " .. tostring(text(screen .. "title")))
wait(1)
picture("spin")
click(screen .. "roulette/skip")
wait_until(function() return find("ui/menu/tabs/ViewWeaponMenu") end, 2)

open_cases()
local left = text(tile .. "/price/amount")
assert(left:match("^2[34]%d:%d%d$"), "the countdown reads " .. left)
picture("countdown")
click(tile)
wait_until(function() return find(screen .. "title") end, 2)
assert(not find(clip), "a video played before the free case's time")
assert(not find(screen .. "side/open") and not find(screen .. "roulette/window/spin/case_strip_tile0"),
    "a second free case came before its time")

-- The device forgets when the next case is due; the backend does not, and the video brings nothing but the word.
pref("nextFreeCaseOpenTime", "2000-01-01 00:00:00")
click("ui/menu/topbar/home_button")
wait(0.3)
open_cases()
wait_until(function() return text(tile .. "/price/amount") == "Free for a video" end, 5)
click(tile)
wait_until(function() return find(clip) end, 2)
wait_until(function() return not find(clip) end, 10)
wait_until(function() return find("ui/dialogs/dialog_message/frame/body/yes") end, 5)
wait(0.3)
picture("refused")
local said = steps.answer_message()
assert(said == "Something went wrong. Please try again.", "the refused case says " .. tostring(said))
assert(not find(screen .. "roulette/window/spin/case_strip_tile0"), "the refused video opened a case")
