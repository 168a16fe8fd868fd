-- A battle from the home tab to its end and back: the end-of-battle menu is walked to its last page and left. On its
-- own, a fresh account's first battle raises no level and the home tab opens no level-up dialog. Given "rise" over a
-- data folder whose player is a battle short of level 2, the home tab opens "dialog_levelup" with the new level and
-- the gold of a level-up, which the balance then holds; a video offer of the same return comes before it or after it,
-- never over it. Pictures: screenshots/levelup_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local phase = ...
steps.sign_in()
local gold = "ui/menu/topbar/balances/gold/amount"
local goldBefore = tonumber(text(gold))

steps.start_battle("teams")
-- The clock runs out.
steps.end_battle()
local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"
wait_until(function() return find(menu) end, 20)
wait(0.5)
local pages = menu .. "frame/pages/"
for _ = 1, 4 do
    click(menu .. "next")
    wait(3.5)
end
wait_until(function() return find(pages .. "cards/choose") or find(pages .. "cards/unavailable") end, 10)
if find(pages .. "cards/choose") then
    click(pages .. "cards/row/card1/click")
    frame()
    click(menu .. "open")
    wait(1)
end
wait_until(function() return find(menu .. "leave") end, 5)
click(menu .. "leave")
wait_until(function() return scene() == "MainMenu" and find(gold) end, 60)
wait(1)

local dialog = "ui/dialogs/dialog_levelup/frame/body/"
if phase ~= "rise" then
    assert(not find(dialog .. "level"), "a battle that raised no level opened the level-up dialog")
    return
end

-- The home tab may also offer rewards for a video: the two come one at a time, never one over the other.
local video = "ui/dialogs/dialog_video/frame/close"
wait_until(function()
    assert(not (find(video) and find(dialog .. "continue")), "the level-up dialog opened over the video offer")
    if find(video) then
        screenshot("screenshots/levelup_video_first.png")
        click(video)
    end
    return find(dialog .. "continue")
end, 5)
frame()
assert(not find(video), "the video offer opened over the level-up dialog")
assert(text(dialog .. "level") == "Level 2", "the dialog reads " .. tostring(text(dialog .. "level")))
assert(text(dialog .. "gift/amount") == "10", "the gift reads " .. tostring(text(dialog .. "gift/amount")))
screenshot("screenshots/levelup_dialog.png")
window_size(1920, 1080)
frame()
screenshot("screenshots/levelup_dialog_1080.png")
window_size(1280, 720)
frame()
click(dialog .. "continue")
wait_until(function() return not find(dialog .. "continue") end, 2)
steps.close_video_offers()
-- The new level's 10 gold, and perhaps the 2 of a reward card.
local goldAfter = tonumber(text(gold))
assert(goldAfter == goldBefore + 10 or goldAfter == goldBefore + 12, "the gold went from " .. goldBefore .. " to " .. tostring(goldAfter))
