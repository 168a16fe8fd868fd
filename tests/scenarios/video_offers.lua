-- The home tab's video offers from a fresh account: after a battle in which the player scored nothing the home tab
-- offers "dialog_video", whose tile pays its reward for one video watched to the end ("dialog_adSuccReceived"); on
-- the third game without an answer it asks to rate the game, and "Not now" closes it for good.
-- Pictures: screenshots/videos_dialog_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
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
wait_until(function() return find(video .. "tile0/ready") end, 5)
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

-- The third game: the question, answered no.
steps.start_battle("teams")
steps.finish_battle(true)
wait_until(function() return find(dialogs .. "dialog_rateapp") end, 5)
assert(not find(dialogs .. "dialog_video"), "the question came with the video offer")
picture("rateapp")
click(dialogs .. "dialog_rateapp/frame/body/no")
wait_until(function() return not find(dialogs .. "dialog_rateapp") end, 2)
