-- The game as a player leaves it when it is killed, a phase per run over one data folder: "login" stops while the
-- first login is under way, "changed" once a nickname is saved and an option stored, "battle" in a running battle;
-- "check" signs in and looks. Each phase after the first finds the name and the option as they were saved. A phase
-- that is to be killed marks its name in the folder of the marks and then holds its frame until the kill comes.
-- Arguments: the phase and the folder of the marks.
local steps = require "steps"
local phase, marks = ...
local home = "ui/menu/tabs/home"
local options = "ui/menu/tabs/OPTIONS_QD"
local name_dialog = "ui/dialogs/dialog_name"
local nickname = "Kill Proof"
local hold_seconds = 120 -- real seconds; the kill comes well before

local function shown(path) return find(path) ~= nil end

local function killed_here()
    steps.marks(marks).set(phase)
    local start = wall()
    while wall() < start + hold_seconds do end
    error("the kill never came")
end

local function hide_chat()
    return all("ObjectsHolderScript")[1].hideChat
end

if phase == "login" then
    pref("tutorial", 99)
    wait_until(function() return scene() == "Start" end, 5)
    local agree = "ui/agreement/terms/frame/agree"
    wait_until(function() return find(agree) or scene() == "Entry" end, 5)
    if find(agree) then click(agree) end
    wait_until(function()
        local loaders = scene() == "Entry" and all("LoadParamsScript")
        return loaders and #loaders > 0 and loaders[1].isPending
    end, 10)
    killed_here()
end

steps.sign_in()
wait_until(function() return shown(home .. "/profile") and not shown("ui/Loading") end, 5)

if phase == "changed" then
    if shown(name_dialog) then
        type_text(nickname)
        frame()
        click(name_dialog .. "/frame/body/apply")
        wait_until(function() return not shown(name_dialog) end, 5)
    else
        -- A named player changes his name in the field of his own profile, which the card on the home tab opens.
        local mine = "ui/menu/tabs/MY_INFORMATION_QD"
        click(home .. "/profile")
        wait_until(function() return shown(mine) and not shown(mine .. "/loading") end, 10)
        click(mine .. "/card/nickname")
        frame()
        for _ = 1, #text(mine .. "/card/nickname/text") do
            key("backspace", true)
            key("backspace", false)
            frame()
        end
        type_text(nickname)
        frame()
        click(mine .. "/stats/kills")  -- the field saves the name once it loses the focus
        wait_until(function() return text(mine .. "/card/nickname/text") == nickname and not shown("ui/Loading") end, 5)
        wait(1)
        click("ui/menu/topbar/close_button")
        wait_until(function() return shown(home .. "/profile") end, 5)
    end
    assert(text(home .. "/profile/name") == nickname, text(home .. "/profile/name"))
    assert(not hide_chat(), "the chat is hidden from the start")
    click(home .. "/menu_buttons/options")
    frame()
    click(options .. "/pages_bar/tabs/third")
    frame()
    click(options .. "/sheet/game/list/hide_chat")
    frame()
    click("ui/menu/topbar/close_button")
    frame()
    assert(hide_chat(), "the option did not change")
    killed_here()
end

assert(not shown(name_dialog), "the game asks for a name again")
assert(text(home .. "/profile/name") == nickname, "the name is " .. text(home .. "/profile/name"))
assert(hide_chat(), "the stored option was lost")

if phase == "battle" then
    steps.start_battle("teams")
    killed_here()
end
