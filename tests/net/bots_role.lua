-- One of two players on a velk-server in a room with bots. The first ("a") presses the quick match alone, plays its
-- lobby out and enters the battle, where his client fills the teams with bots that it hosts. The second ("b") presses
-- the quick match once those bots are there and joins the running battle: he sees the bots that were made before him,
-- and both settle on one count of bots. Then the test kills the first, who hosted them and was the master: his bots
-- go, the battle goes on for the second, whose client now hosts the bots that fill the teams.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local marks = steps.marks(folder)
local menu = "ui/menu/tabs/PLAY_MENU_QD"

local function bots()
    local found = {}
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.bot then found[#found + 1] = pawn end
    end
    return found
end
-- Waits until the count of bots has held for a few seconds, the balance steps coming every one to three, and gives it.
local function settled_bots(seconds)
    local count, since = -1, 0
    return wait_until(function()
        local battle = steps.battle()
        local now = battle.botCount
        if now ~= count or #bots() ~= now then
            count, since = now, 0
        else
            since = since + 1 / 60
        end
        return since >= seconds and now > 0 and now
    end, 90)
end

steps.sign_in()
-- The lobby's countdown and the warm-up, which read the profile's matchmaking times, are short here.
all("GameParamsScript")[1].matchmakeConfig = {waitLobbyTime = 12, waitLobbyTimeClanwar = 12}
steps.open_play_online()
if role == "b" then wait_until(function() return marks.has("a.bots") end, 120) end
click(menu .. "/quick")
local battle = steps.loaded_battle()
wait_until(steps.own_pawn, 60)
if role == "a" then
    wait_until(function() return #bots() >= 2 end, 60)
    marks.set("a.bots")
end

-- Both see the same bots once the balance has settled, the late joiner those that were made before him too.
local mode = all("GameTypeControllerBase")[1]
wait_until(function() return not mode.isWarmup end, 60)
local count = settled_bots(6)
marks.set(role .. ".count", tostring(count))
wait_until(function() return marks.has("a.count") and marks.has("b.count") end, 60)
screenshot(shots .. "/bots_" .. role .. ".png")
marks.set(role .. ".battle")

if role == "a" then
    wait_until(function() return false end, 600) -- until the test kills this process
end

-- The first is gone with his bots; the battle goes on, and this client hosts every bot that is left.
wait_until(function()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.type ~= 0 and not pawn.bot then return false end
    end
    return true
end, 60)
local after = settled_bots(6)
local hosted = 0
for _, pawn in ipairs(bots()) do
    if pawn.viewType == 0 then hosted = hosted + 1 end
end
assert(hosted == after, after .. " bots are left, of which this client hosts " .. hosted)
assert(scene() == "HUDMob" and #all("PlayerScript") > after and not battle.endGame,
       "the battle did not go on when the bots' host was killed")
marks.set("b.after", tostring(after))
screenshot(shots .. "/bots_host_gone_b.png")
marks.set("b.menus")
