-- The home tab's chat window: its button slides it out, a friend's row opens his conversation, where the player's
-- own lines show at once, the squad's tab says what it needs outside a squad, and a click outside closes the window.
-- The friend is another player of the same backend, who asks to be friends; the player accepts on his requests tab.
-- Pictures at 1280x720 (build/screenshots/chat_window_*.png).
local steps = require "steps"
local home = "ui/menu/tabs/home/"
local window = home .. "chat/window/"
steps.sign_in()
local ada = other_player("Ada")
steps.open_friends()
assert(as_player(ada, 907, {oid = text("ui/menu/tabs/Friends_menuQD/own/id")}) == "3", "Ada's request was refused")
-- The requests tab asks the backend's list again once 15 s have passed since the last time.
wait(15)
click("ui/menu/tabs/Friends_menuQD/tabs/tabs/second")
local request = wait_until(function()
    local row = all("UIFriendsItem")[1]
    return row and text(row.object.path .. "/name") == "Ada" and row.object.path
end, 10)
click(request .. "/apply")
wait(1)
steps.to_home()
local row = window .. "members/friends/" .. ada
click(home .. "chat_button")
wait_until(function() return find(row) end, 5)
wait(0.5)
assert(text(window .. "locked") == "Choose a friend to write to")
assert(text(row .. "/name") == "Ada", "the friend's row reads " .. tostring(text(row .. "/name")))
click(row)
wait_until(function() return find(window .. "send") end, 5)
for _, line in ipairs({"hi Ada", "  shall we   play a round?  "}) do
    click(window .. "send")
    wait_until(function() return find(window .. "keyboard") end, 5)
    type_text(line)
    key("return", true)
    frame()
    key("return", false)
    wait(1.5)
end
local shown = {}
for _, row in ipairs(all("ChatItem")) do shown[#shown + 1] = row.text.text end
assert(shown[1] == "hi Ada" and shown[2] == "shall we play a round?", "the lines: " .. table.concat(shown, " | "))
screenshot("screenshots/chat_window_friend.png")
-- A keyboard let go without Enter sends nothing, and the window stays.
click(window .. "send")
wait_until(function() return find(window .. "keyboard") end, 5)
type_text("never sent")
click(window .. "members")
wait_until(function() return not find(window .. "keyboard") end, 2)
assert(#all("ChatItem") == 2, "a cancelled line was sent")
click(window .. "tabs/squad")
wait(0.3)
assert(text(window .. "locked") == "Join a squad to chat with it")
screenshot("screenshots/chat_window_squad.png")
click(home .. "play")
wait_until(function() return not find(window) end, 2)
