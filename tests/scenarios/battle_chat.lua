-- The battle chat of a signed-in player in the practice battle: Return opens the line, and the typed line comes back
-- into the chat once the backend's text check has signed it; the Return that sent it does not open another.
local steps = require "steps"
steps.sign_in()
load_scene("demo")
frame()
click("demo_ui/links/battle")
wait_until(function() return scene() == "oasis" end, 2)
wait_until(function() return #all("PlayerScript") == 1 end, 2)
local hud = "battle_ui/hud/"
wait(0.5)
assert(find(hud .. "chat/input") == nil, "the chat line is open before Return")

-- The checked line comes back with the player's name before it.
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

