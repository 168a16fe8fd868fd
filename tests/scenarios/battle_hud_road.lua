-- The HUD on the road of a beginner's battle: the team score shows at the top, Tab shows the team table with the mode,
-- the map and the time left, Return opens the chat line, and the typed line comes back into the chat once the
-- backend's text check has signed it; the Return that sent it does not open another.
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
screenshot((arg[1] or "screenshots") .. "/hud_chat_typing.png")
key("return", true)
frame()
key("return", false)
wait_until(function() return text(hud .. "chat/lines"):find("gg all", 1, true) end, 3)
assert(find(hud .. "chat/input") == nil, "the chat line stays open after sending")
screenshot((arg[1] or "screenshots") .. "/hud_chat.png")
