-- The rewarded videos of the store from a fresh account, from the home tab's store button: a gold card's video
-- watched to the end steps every open card of the page and pays once taken, after which the card rests a day; a
-- video closed early counts nothing; a resting card counts no other card's video; a silver card steps alone; the
-- day's gifts come one by one; the weapon pack pays after its three videos; the gold page's counting card counts the
-- videos of every page. Pictures: screenshots/videos_*.png at 1280x720 and 1920x1080. Started again with "check" over the
-- same data folder, the cards keep their steps, the taken card still rests and pays only after a video once its day
-- is over, and the day's gifts come back the next day, after signing out and in again.
local steps = require "steps"
local phase = ...
steps.sign_in()
local shop = "ui/menu/tabs/Shop_menu_QD2/"
local gold, silver = shop .. "Gold/list/content/videos/cards/", shop .. "Silver/videos/cards/"
local gift = shop .. "Silver/gift"
local clip = "ui/video_clip/panel"
local received = "ui/menu/dialog_adSuccReceived"

local function open_shop()
    click("ui/menu/tabs/home/menu_buttons/shop")
    wait_until(function() return find(shop .. "pages/gold") end, 2)
    wait(0.3)
end

local function page(name)
    click(shop .. "pages/" .. name)
    wait(0.5)
end

local picture = steps.pictures("screenshots/videos_")

local function count(card) return text(card .. "/count") end

local function expect(card, wanted)
    assert(count(card) == wanted, card .. " reads " .. tostring(count(card)) .. ", not " .. wanted)
end

-- Clicks what starts a video and lets the clip run to its end.
local function watch(button)
    wait_until(function() return find(button) end, 8)
    click(button)
    wait_until(function() return find(clip) end, 2)
    wait_until(function() return not find(clip) end, 10)
    wait(0.2)
end

local function take_reward(click_path, amount)
    click(click_path)
    wait_until(function() return find(received) end, 5)
    local shown = find(received .. "/frame/body/count") and text(received .. "/frame/body/count") or "1"
    assert(shown == amount, "the received reward reads " .. shown .. ", not " .. amount)
    return function()
        click(received .. "/frame/body/ok")
        wait_until(function() return not find(received) end, 2)
    end
end

open_shop()
if phase == "check" then
    -- The taken card rests with its step 0; the others kept theirs, also those counted while it rested.
    expect(gold .. "card0", "0/1 videos")
    assert(find(gold .. "card0/reset") and not find(gold .. "card0/take"), "the taken card no longer rests")
    expect(gold .. "card1", "2/3 videos")
    expect(gold .. "card2", "2/5 videos")
    page("silver")
    expect(silver .. "card0", "0/1 videos")
    assert(not find(gift), "a restart gives more gifts on the same day")
    -- Each run's clock starts at the same second, and this one has run a little less far than the first had when
    -- it took the card. The next day begins with signing out and in again.
    skip(86400)
    click("ui/menu/topbar/close_button")
    wait(0.3)
    steps.sign_in_again()
    open_shop()
    page("silver")
    wait_until(function() return find(gift .. "/video") end, 8)
    assert(text(gift .. "/count") == "100", "the next day starts from " .. text(gift .. "/count"))
    page("gold")
    wait_until(function() return find(gold .. "card0/watch") or find(gold .. "card0/take") end, 20)
    assert(not find(gold .. "card0/take"), "after its rest the card pays without a video")
    expect(gold .. "card0", "0/1 videos")
    return
end

-- Gold: one video steps every card of the page; the first card then pays its reward.
wait_until(function() return find(gold .. "card0/watch") end, 8)
expect(gold .. "card0", "0/1 videos")
picture("gold_page")
click(gold .. "card0/hit")
wait_until(function() return find(clip) end, 2)
wait(2)
assert(text(clip .. "/frame/title") == "Simulated video", "the clip does not say what it is")
picture("clip")
wait_until(function() return not find(clip) end, 10)
wait(0.2)
expect(gold .. "card0", "1/1 videos")
expect(gold .. "card1", "1/3 videos")
expect(gold .. "card3", "1/8 videos")
-- The store counts every video watched to the end for the counting card.
expect(gold .. "every", "1/20 videos anywhere")
assert(find(gold .. "card0/take"), "the card does not offer its reward")
local close = take_reward(gold .. "card0/hit", "2")
picture("received")
close()
assert(find(gold .. "card0/reset"), "the taken card shows no countdown")
wait(1)
assert(text(gold .. "card0/reset"):match("^23:59:%d%d$"), "the countdown reads " .. text(gold .. "card0/reset"))

-- A video closed early counts nothing.
wait_until(function() return find(gold .. "card1/watch") end, 8)
click(gold .. "card1/hit")
wait_until(function() return find(clip) end, 2)
wait(1)
click(clip .. "/frame/close")
wait_until(function() return not find(clip) end, 2)
wait(0.5)
expect(gold .. "card1", "1/3 videos")

-- Another video counts on every open card, and not on the resting one.
watch(gold .. "card1/watch")
expect(gold .. "card1", "2/3 videos")
expect(gold .. "card2", "2/5 videos")
expect(gold .. "every", "2/20 videos anywhere")
picture("gold_resting")

-- Silver: a card steps alone.
page("silver")
watch(silver .. "card0/watch")
expect(silver .. "card0", "1/1 videos")
expect(silver .. "card1", "0/2 videos")
take_reward(silver .. "card0/hit", "100")()

-- The day's gifts, one video each, then nothing until the next day.
for _, amount in ipairs({"100", "1", "3"}) do
    wait_until(function() return find(gift .. "/video") end, 8)
    if amount == "100" then picture("gift") end
    watch(gift .. "/video")
    wait_until(function() return find(received) end, 5)
    local shown = find(received .. "/frame/body/count") and text(received .. "/frame/body/count") or "1"
    assert(shown == amount, "the gift reads " .. shown .. ", not " .. amount)
    click(received .. "/frame/body/ok")
    wait_until(function() return not find(received) end, 2)
end
wait(0.5)
assert(not find(gift), "a fourth gift is offered on one day")

-- The weapon pack: three videos, then its reward.
page("weapon_pack")
local pack = shop .. "WeaponPack/card"
for _ = 1, 3 do watch(pack .. "/watch") end
assert(find(pack .. "/take"), "three videos do not open the weapon pack")
picture("weapon_pack")
click(pack .. "/take")
wait_until(function() return find(pack .. "/count") and text(pack .. "/count") == "0/3 videos" end, 8)

-- The silver card's video, the gifts' and the weapon pack's all count for the gold page's counting card.
page("gold")
expect(gold .. "every", "9/20 videos anywhere")
