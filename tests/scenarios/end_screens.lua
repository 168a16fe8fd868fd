-- The end-of-battle menu over a won team battle's record (tests/content/scenes/test/end_screens.yaml): the toggles
-- and the next button walk the five pages, each page shows the record, the cards wait face down for the prizes, and
-- every page is pictured at 1280x720 and 1920x1080 in build/screenshots/end_*.png.
wait(0.5)  -- the profile and the catalogue, kept across scenes, are up
load_scene("test/end_screens")
wait(0.5)
local menu = "ui/end_screens/EndBattleMenu_NEW/"
local pages = menu .. "frame/pages/"

local function shown(path) return find(path) ~= nil end
local picture = require("steps").pictures("screenshots/end_")

assert(text(pages .. "scores/title") == "Victory", "the title reads " .. tostring(text(pages .. "scores/title")))
assert(text(pages .. "scores/mode") ~= "", "the mode is not named")
assert(shown(menu .. "next") and not shown(menu .. "open") and not shown(menu .. "leave"), "page 1 offers no next page")
picture("scores")

click(menu .. "next")
wait(0.2)
assert(shown(pages .. "statistics") and not shown(pages .. "scores"), "next does not turn to the statistics")
assert(text(pages .. "statistics/rows/kills/value") == "9", "kills read " .. text(pages .. "statistics/rows/kills/value"))
assert(text(pages .. "statistics/rows/kd/value") == "2.25", "the ratio reads " .. text(pages .. "statistics/rows/kd/value"))
assert(text(pages .. "statistics/rows/silver/value") == "254", "silver reads " .. text(pages .. "statistics/rows/silver/value"))
assert(text(pages .. "statistics/rows2/compet/rating/value") == "125(+25)", "the rating reads "
    .. text(pages .. "statistics/rows2/compet/rating/value"))
picture("statistics")

click(menu .. "tabs/cells/level")
wait(0.5)
assert(shown(pages .. "level/actual") and not shown(pages .. "level/new"), "the level-up shows before the bar filled")
wait(3)
assert(shown(pages .. "level/new"), "no level-up after the bar filled")
assert(text(pages .. "level/new/level"):find("Level 2", 1, true), "the level-up reads " .. text(pages .. "level/new/level"))
picture("level")

click(menu .. "tabs/cells/experience")
wait(3.5)
assert(text(pages .. "experience/bars/player/gathered") == "+560 EXP", "the gain reads "
    .. text(pages .. "experience/bars/player/gathered"))
assert(#all("EndBattleWeaponCell") == 2, "the weapons that gained are not listed")
picture("experience")

click(menu .. "next")
wait(0.2)
assert(shown(pages .. "cards/row/card0/back") and not shown(pages .. "cards/row/card0/front"), "a card lies face up")
assert(shown(menu .. "open") and not shown(menu .. "next"), "the last page offers no cards button")
assert(not shown(pages .. "cards/video"), "a video is offered, which nothing here can show")
picture("cards")

click(menu .. "tabs/cells/scores")
wait(0.2)
assert(shown(pages .. "scores") and not shown(pages .. "cards"), "the toggle does not go back to the scores")
