-- The home tab's loadout editor: it opens on the profile's selected set, a new main weapon goes into the set, and
-- leaving the tab keeps the choice for the next opening.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
wait_until(function() return find(home .. "menu_buttons/loadout") end, 5)
click(home .. "menu_buttons/loadout")
frame()
local editor = "ui/menu/tabs/WeaponShopMenu2/frame/"
assert(find(editor .. "slots/main"), "the loadout editor does not open")
assert(find(editor .. "sets/set1"), "the editor hides the sets")
-- Every slot lies inside the frame, clear of its bottom edge, and the frame inside the window under the header.
local panel = rect(editor:sub(1, -2))
local last = rect(editor .. "slots/killstreak")
assert(last.y + last.height <= panel.y + panel.height - 8, "the last slot runs into the frame's bottom edge")
assert(panel.y + panel.height <= 720, "the frame runs out of the window")
local header = rect("ui/menu/topbar/home_button")
assert(panel.y >= header.y + header.height, "the frame covers the header's buttons")
assert(find(editor .. "timer") == nil, "the shopping timer's bar shows outside a battle")
screenshot("shots/loadout_editor.png")
wait_until(function() return find(editor .. "products/grid/w18") end, 2)
click(editor .. "products/grid/w18")
frame()
assert(text(editor .. "slots/main/name") == "Carbine", "the main slot holds " .. tostring(text(editor .. "slots/main/name")))
click(editor .. "done")
frame()
assert(find(editor) == nil and find(home .. "play"), "done does not return to the home view")
click(home .. "menu_buttons/loadout")
frame()
assert(text(editor .. "slots/main/name") == "Carbine", "the editor forgot the carbine")
