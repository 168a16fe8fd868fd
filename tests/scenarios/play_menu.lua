-- The play menu: Play on the home tab opens it and connects to the realtime server, a beginner's tiles above his level
-- are locked, a tile tells what its mode is about, the quick match asks the backend for a match under the wait popup,
-- which closing cancels, and the shooting range opens offline.
local steps = require "steps"
steps.sign_in()

click("ui/menu/tabs/home/play")
wait_until(function() return find("ui/menu/tabs/PLAY_MENU_QD") end, 2)
wait_until(function() return text("ui/menu/tabs/PLAY_MENU_QD/status") == "Connected to the game server" end, 10)
assert(find("ui/menu/tabs/PLAY_MENU_QD/modes/duel/lock"), "the duel is locked for a beginner")
assert(not find("ui/menu/tabs/PLAY_MENU_QD/modes/teams/lock"))
wait_until(function() return not find("ui/dialogs/popup_online") end, 5)
screenshot("screenshots/play_menu.png")

-- A playlist slot above the player's level locks the tile: the lock covers each row under the mode's name whole.
local playlist = "ui/menu/tabs/PLAY_MENU_QD/modes/playlist/"
all("PlaylistModePlay")[1].ModeInPlayMenu = 10  -- gun game, from level 4
wait_until(function() return find(playlist .. "lock") end, 2)
frame()
local lock = rect(playlist .. "lock")
for _, row in ipairs({"name", "size", "servers", "players", "timer"}) do
    local box = find(playlist .. row) and rect(playlist .. row)
    if box then
        local under = box.y >= lock.y and box.y + box.height <= lock.y + lock.height
        assert(under or box.y + box.height <= lock.y, "the lock covers the row " .. row .. " in part")
    end
end
assert(rect(playlist .. "name").y + rect(playlist .. "name").height <= lock.y, "the lock hides the mode's name")
screenshot("screenshots/play_menu_playlist_locked.png")
all("PlaylistModePlay")[1].ModeInPlayMenu = 0
wait_until(function() return not find(playlist .. "lock") end, 2)
click("ui/menu/tabs/PLAY_MENU_QD/modes/duel/info")
wait_until(function() return find("ui/dialogs/dialog_message") end, 2)
assert(text("ui/dialogs/dialog_message/frame/body/text") == "One against one: the better shot wins.")
assert(not find("ui/dialogs/dialog_message/frame/body/no"), "a message offers two buttons that do the same")
screenshot("screenshots/play_menu_info.png")
click("ui/dialogs/dialog_message/frame/body/yes")
wait_until(function() return not find("ui/dialogs/dialog_message") end, 2)

click("ui/menu/tabs/PLAY_MENU_QD/quick")
wait_until(function() return find("ui/dialogs/popup_online") end, 2)
screenshot("screenshots/play_menu_wait.png")
click("ui/dialogs/popup_online/frame/body/cancel")
wait_until(function() return not find("ui/dialogs/popup_online") end, 2)
wait(2)
assert(find("ui/menu/tabs/PLAY_MENU_QD"), "the menu stays")

local modes = require "modes"
click("ui/menu/tabs/PLAY_MENU_QD/range")
wait_until(function() return scene() == "HUDMob" and steps.battle() end, 30)
local battle = steps.battle()
wait_until(function() return not battle.isLoadingWorldChanges end, 30)
wait_until(steps.own_pawn, 30)
assert(battle.gameType == modes.types.shootingRange, "the range button plays game type " .. battle.gameType)
modes.leave()
