-- The ways from the skin screen to where a skin comes from: the night medic is no skin for sale but the legendary
-- box's, so its screen shows the way to that box with the box's picture, and the way opens the box's dialog; the
-- arctic scout is a reward of the season's pass, so its screen leads to the pass instead of offering a price.
-- Pictures: screenshots/caselinks_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local skins = "ui/menu/tabs/customizechar_menu/"
local box = "ui/dialogs/dialog_box/frame/"

local picture = steps.pictures("screenshots/caselinks_")

steps.open_character_skin(3, 7)
assert(text(skins .. "info/name") == "Night Medic", "the chosen skin is " .. tostring(text(skins .. "info/name")))
assert(not find(skins .. "info/price") and not find(skins .. "info/gold_price"), "a case skin is offered for a price")
assert(not find(skins .. "info/find_in_pass"), "a case skin leads to the pass")
assert(find(skins .. "info/find_case/case"), "the case skin shows no way to its case")
wait(0.5)
picture("skin_case")
click(skins .. "info/find_case")
wait_until(function() return find(box .. "title") end, 2)
assert(text(box .. "title") == "Legendary Box", "the way led to " .. tostring(text(box .. "title")))
assert(text(box .. "body/chances/list/box_chance_line4/name") == "Character skin", "the box's skin line reads "
    .. tostring(text(box .. "body/chances/list/box_chance_line4/name")))
click(box .. "close")
frame()
click("ui/menu/topbar/home_button")
frame()

steps.open_character_skin(1, 3)
assert(text(skins .. "info/name") == "Arctic Scout", "the chosen skin is " .. tostring(text(skins .. "info/name")))
assert(not find(skins .. "info/gold_price"), "a skin of the pass is offered for gold")
assert(not find(skins .. "info/find_case"), "a skin of the pass leads to a case")
assert(find(skins .. "info/find_in_pass"), "the skin of the pass shows no way to the pass")
picture("skin_pass")
click(skins .. "info/find_in_pass")
-- The pass opens on its cards, the first of them that of level 2, as level 1 pays nothing.
wait_until(function() return find("ui/menu/tabs/Battlepass_menu/row/list/content/grid/card1") end, 5)
