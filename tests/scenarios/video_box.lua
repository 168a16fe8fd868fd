-- The video box from a fresh account, from the store's Cases page: its dialog offers a video; a video closed early
-- grants nothing; each video watched to the end brings one box from the backend, which opens into three prize cards.
-- After the fifth box of the day the dialog shows no video but the countdown to the next boxes. A device that lost
-- its count of the day's boxes offers a video again after signing in anew; the backend keeps the count and gives no
-- sixth box, which the dialog says.
-- Pictures: screenshots/videobox_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local page = shop .. "Cases/cases_page/list/grid/"
local tile = page .. "case132"
local dialog = "ui/dialogs/dialog_revarded/frame/"
local cards = "ui/dialogs/dialog_openbox/frame/body/"
local clip = "ui/video_clip/panel"

local picture = steps.pictures("screenshots/videobox_")

local function open_dialog()
    steps.open_store("cases")
    wait_until(function() return find(tile) end, 2)
    -- The boxes follow the collections' cases, below the fold.
    wait(0.5)
    drag(shop .. "Cases/cases_page/list", 0, -1200)
    wait(1)
    click(tile)
    wait_until(function() return find(dialog .. "title") end, 2)
end

local function watch(to_the_end)
    wait_until(function() return find(dialog .. "body/watch") end, 5)
    wait(0.5)  -- the button waits for the video service's answer
    click(dialog .. "body/watch")
    wait_until(function() return find(clip) end, 2)
    if not to_the_end then
        wait(1)
        click(clip .. "/frame/close")
    end
    wait_until(function() return not find(clip) end, 10)
end

open_dialog()
assert(text(tile .. "/price/amount") == "For a video", "the tile's price reads " .. tostring(text(tile .. "/price/amount")))
assert(text(dialog .. "title") == "Video Box", "the dialog is titled " .. tostring(text(dialog .. "title")))
assert(text(dialog .. "body/videos") == "0/5 videos", "the count reads " .. tostring(text(dialog .. "body/videos")))
assert(not find(dialog .. "body/open"), "a box to open shows before any video")
wait_until(function() return find(dialog .. "body/watch") end, 5)
wait(0.5)
picture("offer")

watch(false)
wait(0.5)
assert(not find(dialog .. "body/open"), "a video closed early brought a box")
assert(text(dialog .. "body/videos") == "0/5 videos", "a video closed early counted")

for box = 1, 5 do
    watch(true)
    wait_until(function() return find(dialog .. "body/open") end, 5)
    assert(text(dialog .. "body/videos") == box .. "/5 videos", "after video " .. box .. " the count reads "
        .. tostring(text(dialog .. "body/videos")))
    assert(not find(dialog .. "body/watch"), "a video is offered while a box waits to be opened")
    if box == 1 then picture("earned") end
    click(dialog .. "body/open")
    wait_until(function() return find(cards .. "cards/card2/front") end, 5)
    wait_until(function() return find(cards .. "done") end, 2)
    if box == 1 then picture("opened") end
    click(cards .. "done")
    wait_until(function() return not find(cards) end, 2)
    open_dialog()
end

assert(not find(dialog .. "body/watch") and not find(dialog .. "body/open"), "a sixth box is offered")
local next = text(dialog .. "body/next")
assert(next and next:match("^Next boxes in 2[34]:%d%d:%d%d$"), "the countdown reads " .. tostring(next))
picture("rest")

-- The count of this device is lost; signed in anew, the dialog reads it back as none and offers a video again.
pref("rv.turn_1", 0)
click(dialog .. "close")
wait_until(function() return not find(dialog .. "title") end, 2)
click("ui/menu/topbar/home_button")
wait_until(function() return find("ui/menu/tabs/home/menu_buttons/options") end, 2)
steps.sign_in_again()
open_dialog()
assert(text(dialog .. "body/videos") == "0/5 videos", "the lost count reads " .. tostring(text(dialog .. "body/videos")))
watch(true)
wait_until(function() return find("ui/dialogs/dialog_message/frame/body/yes") end, 5)
wait(0.3)
picture("refused")
local said = steps.answer_message()
assert(said == "Something went wrong. Please try again.", "the refused box says " .. tostring(said))
assert(not find(dialog .. "body/open"), "the refused video brought a box")
assert(text(dialog .. "body/videos") == "0/5 videos", "the refused video counted")
