-- The home tab's video offers from a fresh account: after a battle in which the player scored nothing the home tab
-- offers "dialog_video", which lets a click pass that comes as it opens by itself, and whose tile pays its reward
-- for one video watched to the end ("dialog_adSuccReceived"); after the third game, won, without an answer it asks to
-- rate the game, and "Not now" closes it for good.
-- Pictures: screenshots/videos_dialog_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local dialogs = "ui/dialogs/"
local video = dialogs .. "dialog_video/frame/body/tiles/"
local received = "ui/menu/dialog_adSuccReceived"

local picture = steps.pictures("screenshots/videos_dialog_")

-- A new player who was asked for a name chooses one first, so that the home tab asks nothing else after the battles.
wait(0.5)
if find(dialogs .. "dialog_name") then
    type_text("Viewer")
    frame()
    click(dialogs .. "dialog_name/frame/body/apply")
    wait_until(function() return not find(dialogs .. "dialog_name") end, 5)
end

pref("games_played", 1)
steps.start_battle("teams")
steps.finish_battle(true)
wait_until(function() return find(dialogs .. "dialog_video") end, 5)
wait_until(function() return find(video .. "tile1/ready") end, 5)
-- A player who clicks on as the home tab comes back: the dialog that opened by itself under the pointer lets that
-- click pass, and plays no video.
assert(grace(video .. "tile1") > 0, "the dialog that opened by itself takes clicks at once")
local tile = rect(video .. "tile1")
point(tile.x + tile.width / 2, tile.y + tile.height / 2)
button(0, true)
frame()
button(0, false)
wait(0.1)
assert(not find("ui/video_clip/panel"), "a click on the dialog as it opened played a video")
assert(find(dialogs .. "dialog_video"), "a click on the dialog as it opened closed it")
screenshot("screenshots/videos_dialog_opened.png")
picture("video")
local count = text(video .. "tile1/count")
click(video .. "tile1")
wait_until(function() return find("ui/video_clip/panel") end, 2)
assert(not find(dialogs .. "dialog_video"), "the dialog stays open under its video")
wait_until(function() return not find("ui/video_clip/panel") end, 10)
wait_until(function() return find(received) end, 5)
local shown = find(received .. "/frame/body/count") and text(received .. "/frame/body/count") or "1"
assert(shown == count, "the tile offered " .. count .. " and paid " .. shown)
picture("received")
click(received .. "/frame/body/ok")
wait_until(function() return not find(received) end, 2)

-- The third game, won: the first mission from the mission tab, its monsters shot down. Then the question, answered
-- no.
local missions = "ui/menu/tabs/MISSIONS_QD/"
steps.open_play_online()
wait_until(function()
    if find(missions .. "card") then return true end
    click("ui/menu/tabs/PLAY_MENU_QD/missions")
    wait(0.5)
end, 15)
assert(text(missions .. "card/info/title") == "Dockyard Cleanup", "the tab shows " ..
       tostring(text(missions .. "card/info/title")))
click(missions .. "play")
wait_until(function() return scene() == "HUDMob" end, 90)
local battle = steps.loaded_battle()
wait_until(steps.own_pawn, 60)
modes.fight_to_end(battle, 600)
wait_until(function()
    local ok = "battle_ui/end_screens/mission_end/frame/body/ok"
    if find(ok) then click(ok) end
    return scene() == "MainMenu" and find("ui/menu/tabs/home")
end, 60)
wait_until(function() return find(dialogs .. "dialog_rateapp") end, 10)
assert(not find(dialogs .. "dialog_video"), "the question came with the video offer")
picture("rateapp")
click(dialogs .. "dialog_rateapp/frame/body/no")
wait_until(function() return not find(dialogs .. "dialog_rateapp") end, 2)
