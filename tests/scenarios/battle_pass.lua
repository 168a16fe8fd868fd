-- The battle pass from a fresh account: a team battle with bots fills the pass by its experience (one point for
-- each 50, rounded up), the pass screen opened from the home tab then offers the second card's free reward with a
-- pulse, and a click collects it; the VIP line stays locked and says that it needs the pass, and the pass and its
-- levels say how much gold they lack. With the gold that a purchase in the bank would bring (phase "buy", which
-- tests/apps/battle_pass_restart_test.cpp prepares) the pass and two levels are bought and the VIP reward is
-- collected; after a restart (phase "check") every reward is still owned and collected.
-- Pictures: screenshots/battle_pass_*.png at 1280x720 and 1920x1080.
local steps = require "steps"
local modes = require "modes"
local phase = ...
steps.sign_in()
local home = "ui/menu/tabs/home/"
local screen = "ui/menu/tabs/Battlepass_menu/"
local row = screen .. "row/list/content/grid/"
local message = "ui/dialogs/dialog_message/frame/body/"
local short = "ui/dialogs/dialog_notenoughmoney/frame/body/"
local buy = "ui/dialogs/dialog_battlepassBuy/frame/body/"
local levels = "ui/dialogs/dialog_battlepasslvlup/frame/body/"
local thresholds = {0, 2, 20, 50, 90, 140, 200, 270}  -- of the first cards, as catalogues/season0 sets them

local picture = steps.pictures("screenshots/battle_pass_")

local function balance(currency) return tonumber(text(screen .. "balances/" .. currency .. "/amount")) end

local function open_pass()
    wait_until(function() return find(home .. "menu_buttons/battlepass") end, 5)
    click(home .. "menu_buttons/battlepass")
    wait_until(function() return find(row .. "card5") end, 5)
    wait(0.3)
end

local function close_pass()
    key("escape", true)
    frame()
    key("escape", false)
    wait_until(function() return find(home .. "menu_buttons/battlepass") end, 2)
end

-- The line's pulse and caption are on exactly while it can be collected.
local function collectable(card, line) return find(row .. card .. "/" .. line .. "/collect") ~= nil end
local function collected(card, line) return find(row .. card .. "/" .. line .. "/collected") ~= nil end

-- The experience label under the level: the pass experience inside the level, over the level's span.
local function level_text(pass)
    local next = #thresholds
    for i, t in ipairs(thresholds) do
        if t > pass then
            next = i
            break
        end
    end
    return string.format("%d/%d", pass - thresholds[next - 1], thresholds[next] - thresholds[next - 1])
end

if phase == "check" then
    open_pass()
    for _, line in ipairs({"free", "vip"}) do
        assert(collected("card1", line), "after the restart card 1's " .. line .. " reward is not collected")
    end
    assert(collected("card2", "free"), "after the restart card 2's free reward is not collected")
    assert(not find(screen .. "preview/buy_pass"), "after the restart the pass is offered again")
    picture("restart")
    return
end

if phase == "buy" then
    open_pass()
    local gold = balance("gold")
    click(screen .. "preview/buy_pass")
    wait_until(function() return find(buy .. "buy") end, 2)
    assert(text(buy .. "buy/price/amount") == "300", "the pass costs " .. tostring(text(buy .. "buy/price/amount")))
    picture("buy")
    click(buy .. "buy")
    wait_until(function() return not find(screen .. "preview/buy_pass") end, 5)
    wait_until(function() return find(message .. "text") end, 2)
    assert(text(message .. "text") == "Purchase complete!", "the purchase says " .. tostring(text(message .. "text")))
    click(message .. "yes")
    frame()
    assert(balance("gold") == gold - 300, "the pass left " .. tostring(balance("gold")) .. " gold of " .. gold)
    assert(not find(row .. "card1/vip/lock"), "the VIP line is still locked with the pass")
    wait_until(function() return collectable("card1", "vip") end, 2)
    click(row .. "card1/vip")
    wait_until(function() return collected("card1", "vip") end, 5)
    frame()
    assert(balance("gold") == gold - 300 + 5, "the VIP card's 5 gold is not in the balance")

    -- Two levels: 200 pass experience for 200 gold.
    click(screen .. "preview/buy_levels")
    wait_until(function() return find(levels .. "buy") end, 2)
    click(levels .. "counter/inc")
    frame()
    assert(text(levels .. "buy/price/amount") == "200", "two levels cost " .. tostring(text(levels .. "buy/price/amount")))
    -- A step buys 100 experience, which may pass several cards: the dialog says so, and the level that it reaches.
    assert(text(levels .. "counter/amount") == "+200 pass experience", "the steps buy "
        .. tostring(text(levels .. "counter/amount")))
    local promised = text(levels .. "level"):match("> (%d+)")
    assert(promised, "the dialog names no level reached: " .. tostring(text(levels .. "level")))
    picture("levels")
    local before = text(screen .. "info/level/number")
    click(levels .. "buy")
    wait_until(function() return not find(levels .. "buy") end, 5)
    wait_until(function() return text(screen .. "info/level/number") ~= before end, 2)
    frame()
    assert(text(screen .. "info/level/number") == promised, "the dialog promised level " .. promised .. ", the pass shows "
        .. tostring(text(screen .. "info/level/number")))
    assert(balance("gold") == gold - 300 + 5 - 200, "the levels left " .. tostring(balance("gold")) .. " gold")
    wait_until(function() return collectable("card2", "free") end, 2)
    click(row .. "card2/free")
    wait_until(function() return collected("card2", "free") end, 5)
    picture("bought")
    close_pass()
    return
end

-- A fresh account: nothing reached yet, and the home tab's badge asks for a first look.
wait_until(function() return find(home .. "menu_buttons/battlepass") end, 5)
assert(text(home .. "menu_buttons/battlepass/level/number") == "1", "the pass button shows level "
    .. tostring(text(home .. "menu_buttons/battlepass/level/number")))
local experience = tonumber(text(home .. "profile/level/amount"):match("^(%d+)/"))

-- The battle: the own pawn hunts the nearest enemy bot until the clock ends it.
local _, battle = modes.start("teams")
modes.after_warmup(modes.controller("TeamShooterController"))
while battle.gameProcess ~= 3 do
    local own = steps.own_pawn()
    local target, nearest
    if own then target, nearest = modes.nearest_enemy_bot(own) end
    if target then
        steps.look_at({x = target.position.x, y = target.position.y + 1.3, z = target.position.z}, 1)
        button(0, true)
        wait(0.3)
        button(0, false)
    end
    wait(0.2)
end
modes.finish()
wait_until(function() return find(home .. "profile/level/amount") end, 10)
assert(text(home .. "profile/level/badge/number") == "1", "the battle raised the player's level")
local gained = tonumber(text(home .. "profile/level/amount"):match("^(%d+)/")) - experience
assert(gained > 50, "the battle gave only " .. gained .. " experience")
local pass = math.min(20, math.ceil(gained / 50))

open_pass()
assert(text(screen .. "info/exp") == level_text(pass), "the pass shows " .. tostring(text(screen .. "info/exp"))
    .. " after " .. gained .. " experience, not " .. level_text(pass))
assert(collectable("card1", "free"), "the free reward of card 1 does not pulse")
assert(not collectable("card1", "vip") and find(row .. "card1/vip/lock"), "the VIP line is open without the pass")
assert(not collected("card0", "free"), "the first card, which pays nothing, shows a mark")
picture("screen")

-- The free reward: 300 silver.
local silver = balance("silver")
click(row .. "card1/free")
wait_until(function() return collected("card1", "free") end, 5)
frame()
assert(not collectable("card1", "free"), "the collected reward still pulses")
assert(balance("silver") == silver + 300, "the card paid " .. tostring(balance("silver") - silver) .. " silver")
assert(text(screen .. "preview/description") == "silver\nx300", "the preview reads "
    .. tostring(text(screen .. "preview/description")))

-- The VIP line: a click says that the pass is needed, and only previews the reward.
click(row .. "card1/vip")
frame()
assert(find(screen .. "preview/need_pass"), "the VIP line does not say that it needs the pass")
assert(not collected("card1", "vip"), "the VIP reward was collected without the pass")
assert(text(screen .. "preview/description") == "gold\nx5", "the VIP preview reads "
    .. tostring(text(screen .. "preview/description")))
picture("vip_locked")

-- The first level pays nothing and has no column; the row opens on whole cards, the fifth, a milestone, among them,
-- so the pinned milestone is the next one beyond the edge, card 10, and no card shows twice. Card 5's VIP reward, a
-- weapon skin, turns in the preview room.
assert(not find(row .. "card0"), "the first level, which pays nothing, has an empty column")
-- Cards are named by index, a level below their number.
local view, five, six = rect(screen .. "row/list"), rect(row .. "card4"), rect(row .. "card5")
local edge = view.x + view.width
assert(five.x + five.width <= edge + 1 and six.x >= edge - 1, "cards 5 and 6 lie at " .. five.x .. " and " .. six.x
    .. " by the row's edge at " .. edge)
assert(text(screen .. "row/milestone/head/level") == "10", "the pinned milestone is level "
    .. tostring(text(screen .. "row/milestone/head/level")))
click(row .. "card4/vip")
wait(0.5)
assert(find(screen .. "preview/room/picture"), "the weapon skin is not shown in 3D")
assert(text(screen .. "preview/description") == "Submachine Gun\n\"Jungle\"", "the skin's preview reads "
    .. tostring(text(screen .. "preview/description")))
picture("skin")

-- Dragged until card 10 shows, the row pins the next milestone beyond its edge, card 15.
drag(screen .. "row/list", -1000, 0)
wait(0.5)
assert(text(screen .. "row/milestone/head/level") == "15", "past card 10 the pinned milestone is level "
    .. tostring(text(screen .. "row/milestone/head/level")))

-- A character reward, on card 11, turns in the character room in its skin.
click(row .. "card10/free")
wait(0.5)
assert(text(screen .. "preview/description") == "Character\n\"Desert Recruit\"", "the character's preview reads "
    .. tostring(text(screen .. "preview/description")))
assert(find(screen .. "preview/room/picture"), "the character is not shown in 3D")
picture("character")

-- The pass and the levels cost more gold than a fresh account holds.
local gold = balance("gold")
click(screen .. "preview/buy_pass")
wait_until(function() return find(buy .. "buy") end, 2)
picture("buy_dialog")
click(buy .. "buy")
wait_until(function() return find(short .. "text") end, 2)
assert(text(short .. "text") == "You need " .. (300 - gold) .. " more gold.", "the pass's shortfall reads "
    .. tostring(text(short .. "text")))
click(short .. "no")
frame()
click("ui/dialogs/dialog_battlepassBuy/frame/close")
frame()
click(screen .. "preview/buy_levels")
wait_until(function() return find(levels .. "buy") end, 2)
assert(text(levels .. "buy/price/amount") == "100", "a level costs " .. tostring(text(levels .. "buy/price/amount")))
picture("levels_dialog")
click(levels .. "buy")
wait_until(function() return find(short .. "text") end, 2)
assert(text(short .. "text") == "You need " .. (100 - gold) .. " more gold.", "the levels' shortfall reads "
    .. tostring(text(short .. "text")))
-- The shortfall's way leads to the store's gold page.
click(short .. "yes")
wait_until(function() return find("ui/menu/tabs/Shop_menu_QD2/Gold") end, 2)
if find("ui/dialogs/dialog_battlepasslvlup/frame/close") then
    click("ui/dialogs/dialog_battlepasslvlup/frame/close")
    frame()
end
click("ui/menu/topbar/home_button")
wait_until(function() return find(home .. "menu_buttons/battlepass") end, 5)
