-- The HUD on the road of a beginner's battle: the team score shows at the top, Tab shows the team table with the mode,
-- the map and the time left, Return opens the chat line, and the typed line comes back into the chat once the
-- backend's text check has signed it; the Return that sent it does not open another. Keys typed into the line
-- are only typing: B opens no shop, and Escape leaves the line before it opens the game menu.
local steps = require "steps"
steps.sign_in()
steps.start_battle("teams")
local hud = "battle_ui/hud/"
wait(0.5)
assert(find(hud .. "top/teams/red") and find(hud .. "top/teams/blue"), "no team score in a team battle")
key("tab", true)
wait(0.1)
assert(find(hud .. "score/team"), "Tab does not show the team table")
assert(text(hud .. "score/mode") == "Teams", "the table names the mode " .. tostring(text(hud .. "score/mode")))
assert(text(hud .. "score/map") ~= "", "the table names no map")
assert(text(hud .. "score/time"):match("^%d%d:%d%d$") and text(hud .. "score/time") ~= "00:00",
    "the table shows no time left: " .. tostring(text(hud .. "score/time")))
screenshot((arg[1] or "screenshots") .. "/hud_road_scores.png")
key("tab", false)
frame()
assert(find(hud .. "chat/input") == nil, "the chat line is open before Return")
key("return", true)
frame()
key("return", false)
frame()
assert(find(hud .. "chat/input"), "Return does not open the chat line")
type_text("gg all")
frame()
-- Typing a battle's key into the line types it and nothing else: B opens no shop.
key("b", true)
type_text("b")
frame()
key("b", false)
frame()
assert(find("battle_ui/battle_menus/battle_shop/frame") == nil, "typing b in the chat opens the shop")
assert(find(hud .. "chat/input"), "typing b in the chat closes the line")
screenshot((arg[1] or "screenshots") .. "/hud_chat_typing.png")
key("return", true)
frame()
key("return", false)
wait_until(function() return text(hud .. "chat/lines"):find("gg allb", 1, true) end, 3)
assert(find(hud .. "chat/input") == nil, "the chat line stays open after sending")
screenshot((arg[1] or "screenshots") .. "/hud_chat.png")

-- Escape in the line leaves it, and only that: the game menu waits for the next Escape.
wait(0.1)
steps.tap("return")
assert(find(hud .. "chat/input"), "Return does not open the chat line again")
steps.tap("escape")
frame()
assert(find(hud .. "chat/input") == nil, "Escape does not leave the chat line")
assert(find("battle_ui/battle_menus/game_menu/actions") == nil, "Escape in the chat line opens the game menu")
local clock = text(hud .. "top/clock/time")
steps.tap("escape")
assert(find("battle_ui/battle_menus/game_menu/actions"), "Escape after the chat line does not open the game menu")

-- The game menu does not stop a battle that others play on, and its title claims no pause: the clock runs on under it.
local title = text("battle_ui/battle_menus/game_menu/actions/title")
assert(title and not title:lower():find("pause"), "the game menu's title reads " .. tostring(title))
screenshot((arg[1] or "screenshots") .. "/hud_game_menu.png")
wait(3)
steps.tap("escape")
wait_until(function() return find(hud .. "top/clock/time") end, 1)
assert(text(hud .. "top/clock/time") ~= clock, "the clock stood at " .. clock .. " under the game menu")
