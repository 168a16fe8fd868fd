-- The starter pack from a fresh account: its tile on the home tab counts down the first day; three videos watched
-- to the end in its dialog release the reward, which the backend pays once. Started again over the same data folder
-- ("check"), the dialog counts afresh, and three more videos take nothing more. Pictures:
-- screenshots/starterpack*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local tile = "ui/menu/tabs/home/packs/starter_pack"
local dialog = "ui/dialogs/dialog_starterpack/frame/body/"
local clip = "ui/video_clip/panel"
local received = "ui/menu/dialog_adSuccReceived"
local gold = "ui/menu/topbar/balances/gold/amount"

local picture = steps.pictures("screenshots/starterpack_")

local function watch_three()
    for n = 1, 3 do
        wait_until(function() return find(dialog .. "watch") end, 8)
        click(dialog .. "watch")
        wait_until(function() return find(clip) end, 2)
        wait_until(function() return not find(clip) end, 10)
        wait(0.2)
        assert(text(dialog .. "count") == n .. "/3 videos", "the dialog counts " .. text(dialog .. "count"))
    end
    assert(find(dialog .. "take") and not find(dialog .. "watch"), "three videos do not release the reward")
end

wait_until(function() return find(tile) end, 5)
wait(1.2)
assert(text(tile .. "/timer"):match("^23:59:%d%d$"), "the tile counts down " .. tostring(text(tile .. "/timer")))
local before = tonumber(text(gold))

if phase == "check" then
    click(tile)
    wait_until(function() return find(dialog .. "count") end, 2)
    assert(text(dialog .. "count") == "0/3 videos", "after the restart the dialog counts " .. text(dialog .. "count"))
    watch_three()
    click(dialog .. "take")
    wait(2)
    assert(not find(received), "the starter pack is paid a second time")
    assert(tonumber(text(gold)) == before, "the gold moved from " .. before .. " to " .. text(gold))
    return
end

picture("tile")
click(tile)
wait_until(function() return find(dialog .. "count") end, 2)
assert(text(dialog .. "count") == "0/3 videos", "a fresh player's dialog counts " .. text(dialog .. "count"))
wait_until(function() return find(dialog .. "watch") end, 8)
picture("dialog")
watch_three()
picture("take")
click(dialog .. "take")
wait_until(function() return find(received) end, 5)
picture("received")
-- One page for each thing of the pack: its gold, silver and three items.
for _ = 1, 5 do
    assert(find(received), "the pack shows fewer than its five things")
    click(received .. "/frame/body/ok")
    wait(0.3)
end
assert(not find(received), "the pack shows more than its five things")
assert(tonumber(text(gold)) == before + 50, "the starter pack paid " .. (tonumber(text(gold)) - before) .. " gold")
