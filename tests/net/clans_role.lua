-- One of three players on a velk-server and a clan. Each tells his name; the test gives all three the rank that a
-- clan asks at the least, and "a" and "b" silver and the join level, while "c" stays at level 1. Then "a" founds a clan from the clan finder, "b" finds it by its tag and asks
-- to join, and "a" accepts him from the requests page; "b" learns of it from the finder's check and lands on the clan
-- page. "a" makes "b" an officer in the role dialog; "b" sees no removal on the owner's row. The two write in the clan
-- chat and each reads the other; "b" opens the owner's profile, whose clan button leads to his own clan's page. "c"
-- finds the clan too, and its page tells him that clans take players from level 5; the career's top lists show him
-- the clan and its founder, whose profile leads to the clan's page.
-- Arguments: the role ("a", "b" or "c"), a folder for the marks and one for the screenshots.
local steps = require "steps"
local role, folder, shots = ...
local marks = steps.marks(folder)
local tabs = "ui/menu/tabs/"
local finder = tabs .. "findclan_menu"
local mine = tabs .. "myclan_menu"
local other = tabs .. "otherclan_menu"
local message = "ui/dialogs/dialog_message"
local function shown(path) return find(path) ~= nil end

local function home()
    steps.close_dialogs()
    if find("ui/menu/topbar/home_button") then click("ui/menu/topbar/home_button") end
    wait_until(function() return find("ui/menu/tabs/home/play") end, 10)
    frame()
end
local function open_clans()
    home()
    click("ui/menu/topbar/burger_button")
    frame()
    click("ui/burger_popup/list/entries/clans")
    wait_until(function() return shown(finder) or shown(mine) end, 10)
    wait(1)
end
local function close_message()
    if shown(message) then
        click(message .. "/frame/body/yes")
        frame()
    end
end
local function type_into(path, typed)
    click(path)
    frame()
    type_text(typed)
    frame()
end
-- The member rows of a page, by name.
local function rows(page)
    local named = {}
    for _, item in ipairs(all("MemberItem")) do
        local at = item.object.path
        if at:find(page, 1, true) == 1 then named[text(at .. "/name")] = at end
    end
    return named
end
local function chat_lines()
    local lines = {}
    for _, row in ipairs(all("Label")) do
        local at = row.object.path
        if at:find(mine .. "/pages/chat/list", 1, true) == 1 then lines[#lines + 1] = text(at) end
    end
    return table.concat(lines, "\n")
end
-- The clan's page from the finder's search.
local function find_clan(tag)
    open_clans()
    type_into(finder .. "/side/find/input", tag)
    click(finder .. "/side/find/go")
    local row = wait_until(function()
        for _, item in ipairs(all("ClanItem")) do
            if text(item.object.path .. "/tag") == "[" .. tag .. "]" then return item.object.path end
        end
    end, 20)
    click(row)
    wait_until(function() return shown(other .. "/card/players") and text(other .. "/card/players"):find("/") end, 20)
    wait(1)
end
local function chat(line, heard)
    click(mine .. "/tabs/toggles/chat")
    wait_until(function() return shown(mine .. "/pages/chat/say/input") end, 5)
    wait(0.5)
    type_into(mine .. "/pages/chat/say/input", line)
    key("return", true)
    frame()
    key("return", false)
    wait_until(function() return chat_lines():find(line, 1, true) end, 10)
    -- The page polls about every 30 s while it is shown.
    wait_until(function() return chat_lines():find(heard, 1, true) end, 120)
end

steps.sign_in()
marks.set(role .. ".nick", text("ui/menu/tabs/home/profile/name"))
wait_until(function() return marks.has("funded") end, 120)
-- Signed in again, the profile has what the test gave.
steps.sign_in_again()
wait(2)
steps.close_dialogs()
local nicks = {a = marks.read("a.nick"), b = marks.read("b.nick"), c = marks.read("c.nick")}

if role == "a" then
    open_clans()
    click(finder .. "/side/create")
    local dialog = "ui/dialogs/dialog_myclan/frame/body/"
    wait_until(function() return shown(dialog .. "name") end, 5)
    wait(0.5)
    type_into(dialog .. "name", "Night Owls")
    type_into(dialog .. "tag", "OWL")
    click(dialog .. "type/left")
    frame()
    assert(text(dialog .. "type/value") == "By request", text(dialog .. "type/value"))
    click(dialog .. "create")
    wait_until(function() return shown(mine .. "/card/players") and text(mine .. "/heading") == "Night Owls [OWL]" end, 20)
    wait_until(function() return rows(mine)[nicks.a] end, 10)
    assert(text(mine .. "/card/players") == "Members: 1/10", text(mine .. "/card/players"))
    marks.set("a.clan", "OWL")
    screenshot(shots .. "/clans_own.png")

    -- The request of "b", accepted on the requests page.
    wait_until(function() return marks.has("b.asked") end, 180)
    open_clans()
    click(mine .. "/tabs/toggles/requests")
    local request = wait_until(function() return rows(mine .. "/pages/requests")[nicks.b] end, 20)
    wait(0.5)
    screenshot(shots .. "/clans_requests.png")
    click(request .. "/yes")
    wait(1)
    click(mine .. "/tabs/toggles/members")
    wait_until(function() return rows(mine .. "/pages/members")[nicks.b] end, 20)
    marks.set("a.accepted")

    -- "b" becomes an officer.
    wait_until(function() return marks.has("b.member") end, 180)
    click(mine .. "/tabs/toggles/members")
    wait(0.5)
    click(rows(mine .. "/pages/members")[nicks.b])
    wait_until(function() return shown(mine .. "/member_popup/buttons/edit") end, 5)
    assert(shown(mine .. "/member_popup/buttons/delete"), "the owner cannot remove a member")
    screenshot(shots .. "/clans_member_popup.png")
    click(mine .. "/member_popup/buttons/edit")
    local editor = "ui/dialogs/dialog_editclanmember/frame/body/"
    wait_until(function() return shown(editor .. "role") end, 5)
    for _ = 1, 5 do
        if text(editor .. "role/value") == "Officer" then break end
        click(editor .. "role/right")
        frame()
    end
    assert(text(editor .. "role/value") == "Officer", text(editor .. "role/value"))
    screenshot(shots .. "/clans_role.png")
    click(editor .. "save")
    wait_until(function() return text(rows(mine .. "/pages/members")[nicks.b] .. "/role") == "Officer" end, 10)
    marks.set("a.promoted")

    chat("hello from a", "hello from b")
    screenshot(shots .. "/clans_chat.png")
    marks.set("a.heard")

    -- The owner's settings, with the clan's own values, and the upgrade with its price.
    click(mine .. "/card/actions/settings")
    local settings = "ui/dialogs/dialog_myclan/frame/"
    wait_until(function() return shown(settings .. "body/save") end, 5)
    wait(0.5)
    assert(text(settings .. "body/tag/text") == "OWL", text(settings .. "body/tag/text"))
    screenshot(shots .. "/clans_settings_edit.png")
    click(settings .. "close")
    frame()
    click(mine .. "/card/actions/upgrade")
    local upgrade = "ui/dialogs/dialog_upgradeclan/frame/"
    wait_until(function() return shown(upgrade .. "body/buy") end, 5)
    wait(0.5)
    assert(text(upgrade .. "body/text") == "The clan will hold 15 members.", text(upgrade .. "body/text"))
    assert(text(upgrade .. "body/buy/label") == "Upgrade for 5000", text(upgrade .. "body/buy/label"))
    screenshot(shots .. "/clans_upgrade.png")
    click(upgrade .. "close")
    frame()
    wait_until(function() return marks.has("b.heard") end, 180)
    marks.set("a.end")
elseif role == "b" then
    wait_until(function() return marks.has("a.clan") end, 180)
    find_clan(marks.read("a.clan"))
    if not shown(other .. "/card/submit") then
        screenshot(shots .. "/clans_other_refused.png")
        error("no request button for a player who may join: " .. (find(other .. "/card/block") and text(other .. "/card/block") or ""))
    end
    screenshot(shots .. "/clans_other.png")
    click(other .. "/card/submit")
    wait_until(function() return shown(other .. "/card/block") end, 10)
    assert(text(other .. "/card/block"):find("request has been sent"), text(other .. "/card/block"))
    marks.set("b.asked")

    -- The finder's check tells of the acceptance and opens the clan's page.
    wait_until(function() return marks.has("a.accepted") end, 180)
    open_clans()
    wait_until(function() return shown(message) and shown(mine) end, 20)
    assert(text(message .. "/frame/body/text"):find("accepted"), text(message .. "/frame/body/text"))
    close_message()
    wait_until(function() return rows(mine .. "/pages/members")[nicks.a] end, 20)
    marks.set("b.member")

    -- An officer now; the owner's row offers him no removal.
    wait_until(function() return marks.has("a.promoted") end, 180)
    open_clans()
    wait_until(function() return text(rows(mine .. "/pages/members")[nicks.b] .. "/role") == "Officer" end, 20)
    click(rows(mine .. "/pages/members")[nicks.a])
    wait_until(function() return shown(mine .. "/member_popup/buttons/profile") end, 5)
    assert(not shown(mine .. "/member_popup/buttons/delete"), "an officer may remove the owner")
    assert(not shown(mine .. "/member_popup/buttons/edit"), "an officer may change the owner's role")
    click(mine .. "/heading")
    frame()

    chat("hello from b", "hello from a")
    -- Until the other has read this line too, which the backend has only once it is sent.
    marks.set("b.heard")
    wait_until(function() return marks.has("a.heard") end, 180)

    -- The owner's profile, from his row: his clan is the own one, whose page the profile's clan button opens.
    open_clans()
    click(mine .. "/tabs/toggles/members")
    wait_until(function() return rows(mine .. "/pages/members")[nicks.a] end, 20)
    click(rows(mine .. "/pages/members")[nicks.a])
    wait_until(function() return shown(mine .. "/member_popup/buttons/profile") end, 5)
    click(mine .. "/member_popup/buttons/profile")
    local profile = tabs .. "other_profileQD"
    wait_until(function() return shown(profile .. "/card/clan") and not shown(profile .. "/loading") end, 20)
    wait(0.5)
    screenshot(shots .. "/clans_member_profile.png")
    click(profile .. "/card/clan")
    wait_until(function() return shown(mine .. "/card/players") and not shown(profile) end, 10)
    marks.set("b.end")
else
    wait_until(function() return marks.has("a.clan") end, 180)
    find_clan(marks.read("a.clan"))
    assert(not shown(other .. "/card/submit") and not shown(other .. "/card/submit_open"), "a join button below level 5")
    assert(text(other .. "/card/block") == "Clans take players from level 5.", text(other .. "/card/block"))
    screenshot(shots .. "/clans_low_level.png")

    -- The career's top lists hold the clan and its founder, whose profile's clan button opens the clan's page.
    home()
    click("ui/menu/tabs/home/profile")
    local me = tabs .. "MY_INFORMATION_QD"
    wait_until(function() return shown(me) and not shown(me .. "/loading") end, 10)
    click(me .. "/card/career")
    local top = tabs .. "Top_menuQD"
    local function row_in(list, kind, label, wanted)
        for _, item in ipairs(all(kind)) do
            local at = item.object.path
            if at:find(top .. "/" .. list, 1, true) == 1 and text(at .. "/" .. label) == wanted then return at end
        end
    end
    wait_until(function() return row_in("clans", "ClanItem", "tag", "[OWL]") end, 20)
    local founder = wait_until(function() return row_in("xp", "Top10Item", "name", nicks.a) end, 20)
    wait(0.5)
    screenshot(shots .. "/clans_top.png")
    click(founder)
    local profile = tabs .. "other_profileQD"
    wait_until(function() return shown(profile .. "/card/clan") and not shown(profile .. "/loading") end, 20)
    wait(0.5)
    screenshot(shots .. "/clans_founder_profile.png")
    click(profile .. "/card/clan")
    wait_until(function() return shown(other .. "/card/players") and text(other .. "/heading") == "Night Owls [OWL]" end, 20)
    assert(not shown(profile), "the profile stays open under the clan's page")
    screenshot(shots .. "/clans_from_profile.png")
    marks.set("c.end")
end
