-- One of two players on a velk-server: both press the quick match and meet in the lobby of a dynamic room, see each
-- other, vote for the same game type and chat; the lobby counts down and starts the battle of the voted type.
-- Arguments: the role ("a" or "b"), a folder for the roles' marks, and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local other = role == "a" and "b" or "a"
local lobby = "ui/lobby"
local marks = steps.marks(folder)

steps.meet_online(role, marks)

-- Each sees the other's row, and the team that the first chooses.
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
steps.lobby_chat("hello from " .. role, "hello from " .. other)
frame()
-- The master counts down, and the other shows the same countdown from the room's "waitTime".
assert((text(lobby .. "/timer") or ""):find("Starting in", 1, true), "no countdown: " .. tostring(text(lobby .. "/timer")))
assert(find(lobby .. "/leave"), "two in the lobby and no way out")
screenshot(shots .. "/lobby_" .. role .. ".png")
marks.set(role .. ".talked")
wait_until(function() return marks.has(other .. ".talked") end, 60)

-- The countdown runs out on the master, and both load the battle of the voted game type.
wait_until(function() return scene() == "HUDMob" and #all("BattleControllerScript") == 1 end, 120)
local playing = all("BattleControllerScript")[1].gameType
assert(playing == voted, "voted for game type " .. tostring(voted) .. ", but the battle plays " .. tostring(playing))
marks.set(role .. ".battle." .. tostring(playing))
