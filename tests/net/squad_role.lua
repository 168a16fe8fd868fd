-- One of three players on a velk-server who form a squad and play in it. "a" and "b" become friends from the
-- profile's request; "a" makes the squad from the home tab's Squad button by inviting "b", who accepts the
-- invitation, and tells its code, by which "c" joins. "a" sees the other two on the chat window's squad tab. Once all three are in, the test's own client
-- tries the squad (the marks "squad.full" and "attack.done"); then "a", the master, picks the teams mode, all three
-- press Ready, and they meet in one battle on one team.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local marks = steps.marks(folder)
local home = "ui/menu/tabs/home/"
local panel = home .. "squad_panel/"

local function members_shown()
    local count = 0
    for i = 0, 3 do
        if find(panel .. "members/member" .. i) then count = count + 1 end
    end
    return count
end
local function in_squad() return find(panel .. "header/code") ~= nil end
local function in_battle()
    local battle = scene() == "HUDMob" and steps.battle()
    return battle and not battle.isLoadingWorldChanges and steps.own_pawn()
end
local function mates()
    local seen = {}
    for _, pawn in ipairs(all("PlayerScript")) do
        if not pawn.bot and pawn.type ~= 0 then seen[#seen + 1] = pawn end
    end
    return #seen == 2 and seen
end

local function open_squad_dialog()
    click(home .. "squad")
    wait_until(function() return find("ui/dialogs/dialog_squadQD/frame/body/invite") end, 10)
end

steps.sign_in()
-- "a" and "b" become friends first: "a" asks from the profile of the id that "b" tells, "b" accepts.
if role ~= "c" then
    local own_name = text(home .. "profile/name")
    steps.open_friends()
    marks.set(role .. ".friend", text("ui/menu/tabs/Friends_menuQD/own/id") .. " " .. own_name)
    steps.to_home()
end
local b_id, b_name = (role ~= "c" and wait_until(function() return marks.read("b.friend") end, 60) or ""):match(
    "^(%d+) (.+)$")
if role == "a" then
    steps.ask_friend(b_id, b_name)
    marks.set("a.asked")
    wait_until(function() return marks.has("b.accepted") end, 120)
    steps.open_friends()
    steps.friend_row("first", b_name)
    steps.to_home()
    -- The squad is made by inviting the friend from the squad dialog; its code goes to "c".
    open_squad_dialog()
    local row = wait_until(function()
        for _, item in ipairs(all("InviteItem")) do
            local at = item.object.path
            if text(at .. "/title") == "1. " .. b_name then return at end
        end
    end, 30)
    click(row)
    frame()
    screenshot(shots .. "/squad_invite_a.png")
    click("ui/dialogs/dialog_squadQD/frame/body/invite")
    wait_until(function() return in_squad() and (text(panel .. "header/code") or ""):match("^ID: %u+$") end, 20)
    marks.set("code", text(panel .. "header/code"):sub(5))
elseif role == "b" then
    local a_name = wait_until(function() return marks.read("a.friend") end, 60):match("^%d+ (.+)$")
    wait_until(function() return marks.has("a.asked") end, 120)
    steps.accept_friend(a_name)
    steps.to_home()
    marks.set("b.accepted")
    -- The invitation of the friend asks, and its acceptance joins his squad.
    wait_until(function() return find("ui/dialogs/push_invite/frame/body/yes") end, 120)
    screenshot(shots .. "/squad_invited_b.png")
    click("ui/dialogs/push_invite/frame/body/yes")
    wait_until(in_squad, 20)
    assert(text(panel .. "header/code") == "ID: " .. marks.read("code"), "b is in " .. tostring(text(panel .. "header/code")))
else
    local code = wait_until(function() return marks.read("code") end, 240)
    open_squad_dialog()
    click("ui/dialogs/dialog_squadQD/frame/body/code")
    wait_until(function() return find("ui/dialogs/dialog_squad_idQD/frame/body/input") end, 10)
    click("ui/dialogs/dialog_squad_idQD/frame/body/input")
    type_text(code:lower())  -- any letter case joins
    frame()
    click("ui/dialogs/dialog_squad_idQD/frame/body/join")
    wait_until(in_squad, 20)
    assert(text(panel .. "header/code") == "ID: " .. code, "the panel reads " .. tostring(text(panel .. "header/code")))
end
wait_until(function() return members_shown() == 2 end, 60)
assert(find(home .. "ready") and not find(home .. "play"), "in a squad Ready takes Play's place")
assert((find(home .. "squad_mode") ~= nil) == true, "the squad's mode button does not show")
marks.set(role .. ".in")
wait_until(function() return marks.has("a.in") and marks.has("b.in") and marks.has("c.in") end, 120)
-- The seated mates' bodies come with their statistics.
wait(3)
screenshot(shots .. "/squad_panel_" .. role .. ".png")
-- The squad's tab of the chat window lists the other two with their names.
if role == "a" then
    click(home .. "chat_button")
    wait_until(function() return find(home .. "chat/window/tabs/squad") end, 10)
    wait(0.6)  -- the window slides in
    click(home .. "chat/window/tabs/squad")
    local names = wait_until(function()
        local seen = {}
        for _, item in ipairs(all("ChatMemberItem")) do
            local at = item.object.path
            if at:find(home .. "chat/window/members/squad", 1, true) == 1 then seen[#seen + 1] = text(at .. "/name") end
        end
        return #seen == 2 and seen
    end, 30)
    wait(0.5)
    for _, name in ipairs(names) do assert(name ~= "" and not name:match("^%d+$"), "a member without his name") end
    screenshot(shots .. "/squad_chat_a.png")
    click(home .. "chat/window/close")
    wait_until(function() return not find(home .. "chat/window") end, 5)
end
marks.set(role .. ".shot")

-- The test's client joins, fills the squad, commands it as a member who is not its master, and goes.
wait_until(function() return marks.has("squad.full") end, 120)
marks.set(role .. ".full", tostring(members_shown()))
wait_until(function() return marks.has("attack.done") end, 120)
wait(2)
assert(scene() == "MainMenu" and in_squad(), "a command of a member who is no master moved " .. role)
assert(not find("ui/dialogs/popup_online"), "a member's command started a matchmaking for " .. role)
wait_until(function() return members_shown() == 2 end, 20)
marks.set(role .. ".after", tostring(members_shown()))

if role == "a" then
    click(home .. "squad_mode")
    wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD/modes/teams/start") end, 20)
    click("ui/menu/tabs/PLAY_MENU_QD/modes/teams/start")
    steps.answer_message()
    wait_until(function() return find(home .. "ready") end, 10)
    marks.set("a.mode")
else
    wait_until(function() return marks.has("a.mode") end, 120)
    wait_until(function() return text(home .. "squad_mode/label") == "Teams" end, 20)
end
click(home .. "ready/not_ready")
wait_until(function() return find(home .. "ready/is_ready") end, 10)
marks.set(role .. ".ready")
wait_until(in_battle, 180)
assert(steps.battle().gameType == 4, "the squad plays game type " .. steps.battle().gameType)
local seen = wait_until(mates, 120)
local own = steps.own_pawn().team
marks.set(role .. ".team", tostring(own) .. " " .. tostring(seen[1].team) .. " " .. tostring(seen[2].team))
marks.set(role .. ".done")
wait_until(function() return marks.has("a.done") and marks.has("b.done") and marks.has("c.done") end, 120)
