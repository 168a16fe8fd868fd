-- One of two friends on a velk-server who write privately through the main menu's chat window. "a" asks "b" and the
-- cheat to be friends from their profiles, opened by their ids in the friends menu; "b" accepts in the box that asks
-- him at once, as the chat is signed in from the home tab on, and the cheat through the backend. Each opens the
-- window; "a" writes first and "b", who has closed it,
-- finds the line waiting behind the chat button's count; then they answer each other. Once a third client has attacked "a" with forged, oversized, malformed and flooding private
-- messages, "a" checks what his window shows of them, and the two write on.
-- Arguments: the role ("a" or "b"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local other = role == "a" and "b" or "a"
local home = "ui/menu/tabs/home/"
local window = home .. "chat/window/"

local marks = steps.marks(folder)
local function picture(name) screenshot(shots .. "/chat_" .. role .. "_" .. name .. ".png") end
local function lines()
    local shown = {}
    for _, row in ipairs(all("ChatItem")) do shown[#shown + 1] = row.text.text end
    return shown
end
local function heard(line)
    for _, shown in ipairs(lines()) do
        if shown == line then return true end
    end
    return false
end
local function words(mark)
    local id, name = marks.read(mark):match("^(%d+) (.+)$")
    return id, name
end
local friend
local function open_chat()
    click(home .. "chat_button")
    wait_until(function() return find(window .. "members/friends/" .. friend) end, 10)
    wait(0.5)  -- the window slides in
    -- The chat tells the friend's presence once both ride on the realtime connection.
    wait_until(function() return text(window .. "members/friends/" .. friend .. "/status") == "Online" end, 60)
end
local function open_conversation(id)
    click(window .. "members/friends/" .. id)
    wait_until(function() return find(window .. "send") end, 10)
end
local function say(line)
    click(window .. "send")
    wait_until(function() return find(window .. "keyboard") end, 5)
    type_text(line)
    key("return", true)
    frame()
    key("return", false)
    wait_until(function() return heard(line) end, 5)
end

steps.sign_in()
marks.set(role .. ".name", text(home .. "profile/name"))
wait_until(function() return marks.has(role .. ".friend") end, 60)
local friend_name
friend, friend_name = words(role .. ".friend")
-- The friends: "a" asks "b" and the cheat from their profiles; "b" accepts in the box that asks him, the cheat through
-- the backend.
if role == "a" then
    steps.ask_friend(friend, friend_name, shots .. "/chat_a_profile.png")
    steps.ask_friend(words("a.cheat"))
    marks.set("a.asked")
    wait_until(function() return marks.has("cheat.accepted") end, 60)
    steps.open_friends()
    steps.friend_row("first", "cheat")
else
    wait_until(function() return marks.has("a.asked") end, 120)
    steps.accept_friend(friend_name)
    steps.open_friends()
end
steps.friend_row("first", friend_name)
if role == "b" then picture("friends") end
steps.to_home()
marks.set(role .. ".befriended")
wait_until(function() return marks.has(other .. ".befriended") end, 120)

if role == "a" then
    open_chat()
    open_conversation(friend)
    say("hello b")
    wait_until(function() return heard("hello a") end, 60)
    picture("talked")
else
    -- The window, once opened, puts the chat on the realtime server; closed again, a line waits behind the button's
    -- count until the window opens on it.
    open_chat()
    click(window .. "close")
    wait_until(function() return not find(window) end, 5)
    wait_until(function() return find(home .. "chat_button/unread") end, 60)
    assert(text(home .. "chat_button/unread/count") == "1", "one unread line")
    open_chat()
    assert(text(window .. "members/friends/" .. friend .. "/badge/count") == "1", "the friend's row counts it")
    picture("unread")
    open_conversation(friend)
    wait_until(function() return heard("hello b") end, 10)
    say("hello a")
    picture("talked")
end
marks.set(role .. ".talked")

wait_until(function() return marks.has("cheat.sent") end, 120)
if role == "a" then
    wait(3)
    -- Nothing that the cheat sent shows in the friend's conversation, whomever it claimed to be.
    for _, line in ipairs(lines()) do assert(not line:find("forged"), "a forged line in the friend's talk") end
    local cheat = words("a.cheat")
    open_conversation(cheat)
    wait(1)
    local shown = lines()
    assert(heard("forged line"), "the forged line shows as the cheat's own")
    assert(heard("green text"), "the markup is stripped")
    for _, line in ipairs(shown) do
        assert(#line < 200, "an oversized line")
        assert(not line:find("%["), "markup in a line")
    end
    local names = {}
    for _, row in ipairs(all("ChatItem")) do names[row.name.text] = true end
    -- Whatever name a line claims, it shows under the name that the friends list gives its real sender.
    assert(names["cheat"] and not names["Red"] and not names[marks.read("b.name")], "a claimed name shows")
    assert(#shown <= 10, "the flood is cut: " .. #shown .. " lines")
    picture("attacked")
    open_conversation(friend)
    say("still here")
    wait_until(function() return heard("me too") end, 60)
else
    wait_until(function() return heard("still here") end, 60)
    say("me too")
end
picture("after")
marks.set(role .. ".done")
