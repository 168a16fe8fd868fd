-- The room browser: reached from the play menu, it lists no private room at first, and its dialog makes one with a
-- password.
local steps = require "steps"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
click("ui/menu/tabs/PLAY_MENU_QD/rooms")
wait_until(function() return find("ui/menu/tabs/LOBBY_MENU_QD") end, 2)
assert(text("ui/menu/tabs/LOBBY_MENU_QD/list/empty") == "No private rooms yet: rooms that friends make show up here.")
assert(text("ui/menu/tabs/LOBBY_MENU_QD/create/find/text") == "Search rooms")
-- The mode filter offers every game type that the private room dialog offers, after "All modes"; a chip pressed is
-- the one that lights.
local chips = "ui/menu/tabs/LOBBY_MENU_QD/create/modes/"
local filters = {}
for _, index in ipairs(all("IndexItem")) do
    if index.object.path:sub(1, #chips) == chips and index.object.path ~= chips .. "mode_all" then
        table.insert(filters, {path = index.object.path, name = text(index.object.path .. "/label")})
    end
end
local names = {}
for _, chip in ipairs(filters) do table.insert(names, chip.name) end
print("filters: " .. table.concat(names, ", "))
click(filters[2].path)
frame()
local lit = {}
for _, toggle in ipairs(all("Toggle")) do
    if toggle.value and toggle.object.path:find("LOBBY_MENU_QD/create/", 1, true) then table.insert(lit, toggle.object.path) end
end
assert(#lit == 1 and lit[1] == filters[2].path, "the filter lights " .. table.concat(lit, ", "))
screenshot("screenshots/room_browser_modes.png")
-- Its invitation opens the squad's dialog, and its friends button the friends menu, from which Escape comes back.
click("ui/menu/tabs/LOBBY_MENU_QD/create/invite")
wait_until(function() return find("ui/dialogs/dialog_squadQD") end, 2)
steps.tap("escape")
assert(not find("ui/dialogs/dialog_squadQD") and find("ui/menu/tabs/LOBBY_MENU_QD"))
click("ui/menu/tabs/LOBBY_MENU_QD/create/friends")
wait_until(function() return find("ui/menu/tabs/Friends_menuQD") end, 2)
assert(not find("ui/menu/tabs/LOBBY_MENU_QD"))
steps.tap("escape")
wait_until(function() return find("ui/menu/tabs/LOBBY_MENU_QD") end, 2)
click(chips .. "mode_all")
frame()
click("ui/menu/tabs/LOBBY_MENU_QD/create/find")
type_text("friends")
frame()
screenshot("screenshots/room_browser.png")
click("ui/menu/tabs/LOBBY_MENU_QD/create/make")
wait_until(function() return find("ui/dialogs/new_server_dialog") end, 2)
-- Every game type that is played online is offered, each with a map of its own: the arrows go round them all.
local body = "ui/dialogs/new_server_dialog/frame/body/"
local offered, first = {}, text(body .. "gametype/value")
repeat
    local mode = text(body .. "gametype/value")
    assert(text(body .. "map/value") ~= "", mode .. " is offered without a map")
    table.insert(offered, mode)
    click(body .. "gametype/right")
    frame()
until text(body .. "gametype/value") == first or #offered > 20
print("offered: " .. table.concat(offered, ", "))
assert(first == "Deathmatch", "the dialog opens on " .. first)
local online = {"Deathmatch", "Teams", "Survival", "Capture the Flag", "Domination", "Bomb", "Gun Game", "Knives",
                "Snipers", "Bunny Hop", "Random Weapons", "Duel", "Battle Royale"}
assert(table.concat(offered, ", ") == table.concat(online, ", "), "the dialog offers " .. #offered .. " game types")
assert(table.concat(names, ", ") == table.concat(online, ", "), "the browser filters by " .. #names .. " game types")
click("ui/dialogs/new_server_dialog/frame/body/private")
click("ui/dialogs/new_server_dialog/frame/body/password_row/password")
type_text("hunter2")
frame()
screenshot("screenshots/new_server_dialog.png")
click("ui/dialogs/new_server_dialog/frame/body/create")
wait_until(function() return find("ui/dialogs/popup_online") end, 2)
wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
