-- The touch controls' editor over the tutorial: a newcomer moves the fire button there and closes the editor, which
-- hands the layout to the HUD without an error line, and the layout is kept. The tutorial wraps some controls in
-- objects of its own; the HUD once missed those, so the stored layout no longer lined up with its list of controls.
local steps = require "steps"
wait_until(function() return scene() == "Start" end, 5)
local agree = "ui/agreement/terms/frame/agree"
wait_until(function() return find(agree) or scene() == "Entry" end, 5)
if find(agree) then click(agree) end
wait_until(function() return #all("TutorialController") == 1 and #all("PlayerScript") == 1 end, 60)
wait(1)

local tap = steps.tap

tap("escape")
click("battle_ui/battle_menus/game_menu/actions/list/controls")
frame()
local editor = "battle_ui/battle_menus/controls_menu/"
drag(editor .. "pad/fire", -200, -100)
local placed = find(editor .. "pad/fire").position
click(editor .. "buttons/done")
wait(0.5)
assert(find(editor) == nil, "done does not close the editor")

-- The layout is kept for the next look.
click("battle_ui/battle_menus/game_menu/actions/list/controls")
frame()
local again = find(editor .. "pad/fire").position
assert(math.abs(again.x - placed.x) < 1 and math.abs(again.y - placed.y) < 1, "the editor lost the fire button's place")
click(editor .. "buttons/done")
frame()
