-- The menus of a real battle, the offline bot match of the teams tile: B opens the shop on the profile's sets and,
-- within the shopping window, hands the chosen weapon over at once; Escape's game menu offers the loadout and no team
-- change in a room that is not private, and leaving through its question ends the battle and returns home.
local steps = require "steps"
steps.sign_in()
local pawn = steps.start_battle("teams")
wait(0.5)

local tap = steps.tap

local menus = "battle_ui/battle_menus/"
local menu = menus .. "game_menu/"
tap("b")
local shop = menus .. "battle_shop/frame/"
assert(find(shop .. "products/grid"), "B does not open the shop in the battle")
assert(find(shop .. "sets/set1"), "a team battle hides the sets")
screenshot("shots/battle_menus_road_shop.png")
-- Inside the shopping window, by the spawn point, the choice reaches the pawn at once.
click(shop .. "products/grid/w18")
frame()
assert(text(shop .. "slots/main/name") == "Carbine", "the main slot holds " .. text(shop .. "slots/main/name"))
tap("b")
assert(find(shop) == nil, "B does not close the shop")
wait(1)
assert(text("battle_ui/hud/alive/weapons/slot1/name") == "Carbine",
    "the pawn carries " .. tostring(text("battle_ui/hud/alive/weapons/slot1/name")))

tap("escape")
assert(find(menu .. "actions/list/loadout"), "the game menu does not offer the loadout")
assert(find(menu .. "actions/list/team") == nil, "a bot match offers a team change")
screenshot("shots/battle_menus_road_menu.png")
click(menu .. "actions/list/leave")
frame()
click(menu .. "EXIT_MENU/frame/body/leave")
wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home/play") end, 20)
