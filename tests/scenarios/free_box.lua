-- The day's free box from a fresh account, from the home tab's free box button: the prize cards dialog offers a
-- video; the question of "dialog_confirm_buy" answered no, or the video closed early, opens nothing; a video watched
-- to the end brings the box from the backend, whose three prizes turn over on the cards, and then the countdown to the
-- next box shows in place of the button, also when the dialog is opened again. A device that lost the time of the
-- next box offers the video again; the backend gives no second box that day, which the dialog says, and the button
-- comes back with no card turned.
-- Pictures: screenshots/freebox_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
steps.sign_in()
local home = "ui/menu/tabs/home/"
local dialog = "ui/dialogs/dialog_openbox"
local body = dialog .. "/frame/body/"
local confirm = "ui/dialogs/dialog_confirm_buy"
local clip = "ui/video_clip/panel"

local picture = steps.pictures("screenshots/freebox_")

local function face_up(i) return find(body .. "cards/card" .. i .. "/front") ~= nil end

local function ask()
    wait_until(function() return find(body .. "video") end, 8)
    click(body .. "video")
    wait_until(function() return find(confirm) end, 2)
    assert(text(confirm .. "/frame/body/text") == "Watch a video to open a free box?", "the question reads "
        .. tostring(text(confirm .. "/frame/body/text")))
end

wait_until(function() return find(home .. "menu_buttons/freebox") end, 5)
click(home .. "menu_buttons/freebox")
wait_until(function() return find(body .. "video") end, 8)
assert(not find(body .. "timer"), "a countdown shows before any box was taken")
picture("offer")

-- No: nothing plays.
ask()
picture("confirm")
click(confirm .. "/frame/body/no")
wait(0.5)
assert(not find(clip), "a video played after no")

-- Closed early: nothing is granted, and the button comes back.
ask()
click(confirm .. "/frame/body/yes")
wait_until(function() return find(clip) end, 2)
wait(1)
click(clip .. "/frame/close")
wait_until(function() return not find(clip) end, 2)
wait(0.5)
assert(not face_up(0), "a card turned for a video closed early")
assert(not find(body .. "timer"), "a video closed early started the countdown")

-- Watched to the end: the box comes and opens on the cards.
ask()
click(confirm .. "/frame/body/yes")
wait_until(function() return find(clip) end, 2)
wait_until(function() return not find(clip) end, 10)
wait_until(function() return face_up(2) end, 5)
assert(face_up(0) and face_up(1), "the box's prizes did not all turn over")
wait_until(function() return find(body .. "done") end, 2)
assert(find(body .. "timer") and not find(body .. "video"), "the countdown does not replace the button")
local left = text(body .. "timer")
assert(left:match("^Next free box in 2[34]:%d%d:%d%d$"), "the countdown reads " .. left)
picture("opened")
click(body .. "done")
wait_until(function() return not find(dialog) end, 2)

-- Opened again, the dialog still waits for the next day.
click(home .. "menu_buttons/freebox")
wait_until(function() return find(body .. "timer") end, 3)
assert(not find(body .. "video"), "the button came back on the same day")
wait(1)
assert(not find(body .. "video"), "the button came back on the same day")
picture("waiting")

-- The device forgets when the next box is due; the backend does not.
pref("adsPack_nextWatchTime", "2000-01-01 00:00:00")
click(dialog .. "/frame/close")
wait_until(function() return not find(dialog) end, 2)
click(home .. "menu_buttons/freebox")
ask()
click(confirm .. "/frame/body/yes")
wait_until(function() return find(clip) end, 2)
wait_until(function() return not find(clip) end, 10)
wait_until(function() return find("ui/dialogs/dialog_message/frame/body/yes") end, 5)
wait(0.3)
picture("refused")
local said = steps.answer_message()
assert(said == "Something went wrong. Please try again.", "the refused box says " .. tostring(said))
assert(not face_up(0), "a card turned for the refused box")
wait_until(function() return find(body .. "video") end, 8)
assert(not find(body .. "timer"), "the refused box started the countdown")
