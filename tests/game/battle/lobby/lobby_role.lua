-- One of two players on a velk-server: both press the quick match and meet in the lobby of a dynamic room, see each
-- other, vote for the same game type and chat; the lobby counts down and starts the battle of the voted type.
-- Arguments: the role ("a" or "b"), a folder for the roles' marks, and one for the screenshots.
local steps = require "steps"
local role, marks, shots = ...
local other = role == "a" and "b" or "a"
local lobby = "ui/lobby"

local function mark(name)
    local file = assert(io.open(marks .. "/" .. name, "w"))
    file:write("1")
    file:close()
end
local function marked(name)
    local file = io.open(marks .. "/" .. name)
    if file then file:close() end
    return file ~= nil
end
local function chat_has(line)
    local shown = text(lobby .. "/right/chat/view") or ""
    return shown:find(line, 1, true) ~= nil
end

steps.sign_in()
click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 10)
wait_until(function() return text("ui/menu/tabs/PLAY_MENU_QD/status") == "Connected to the game server" end, 30)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
-- The second asks for a match once the first waits in his room, so that matchmaking brings him there.
if role == "b" then wait_until(function() return marked("a.lobby") end, 90) end
click("ui/menu/tabs/PLAY_MENU_QD/quick")
wait_until(function() return scene() == "Lobby" end, 60)
mark(role .. ".lobby")

-- Each sees the other's row, and the team that the first chooses.
wait_until(function() return #all("LobbyPlayerRow") == 2 end, 60)
if role == "a" then click(lobby .. "/teams/blue/join") end
wait_until(function()
    local marked_rows = 0
    for _, row in ipairs(all("LobbyPlayerRow")) do
        if find(row.object.path .. "/team") then marked_rows = marked_rows + 1 end
    end
    return marked_rows == 1
end, 30)

-- Both vote for the second game type; each sees both votes.
click(lobby .. "/right/vote/modes/mode1")
wait_until(function() return text(lobby .. "/right/vote/modes/mode1/count") == "2" end, 30)
local voted = all("DynamicBehabiour")[1].bestMode

-- A line each way.
click(lobby .. "/right/chat/input")
type_text("hello from " .. role)
key("return", true)
frame()
key("return", false)
wait_until(function() return chat_has("hello from " .. other) end, 30)
frame()
-- The master counts down, and the other shows the same countdown from the room's "waitTime".
assert((text(lobby .. "/timer") or ""):find("Starting in", 1, true), "no countdown: " .. tostring(text(lobby .. "/timer")))
screenshot(shots .. "/lobby_" .. role .. ".png")
mark(role .. ".talked")
wait_until(function() return marked(other .. ".talked") end, 60)

-- The countdown runs out on the master, and both load the battle of the voted game type.
wait_until(function() return scene() == "HUDMob" and #all("BattleControllerScript") == 1 end, 120)
local playing = all("BattleControllerScript")[1].gameType
assert(playing == voted, "voted for game type " .. tostring(voted) .. ", but the battle plays " .. tostring(playing))
mark(role .. ".battle." .. tostring(playing))
