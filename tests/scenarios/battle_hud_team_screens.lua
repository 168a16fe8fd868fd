-- The HUD of the beginner's teams match against bots, at 1280x720 and 1920x1080: a firefight, the team table while
-- Tab is held (it stands as tall as its rows, its number columns have headings, and it stops above the weapon row),
-- the game menu, the loadout shop, the death card and every result page. Screenshots go to the folder of the first
-- argument, screenshots/ by default.
local steps = require "steps"
local modes = require "modes"
local shots = arg[1] or "screenshots"
local hud = "battle_ui/hud/"
local score = hud .. "score/"

steps.sign_in()
local pawn, battle = modes.start("teams")
local mode = modes.controller("TeamShooterController")

-- The warm-up: the team boxes read the score the battle starts from, and a death in it shows the card below the
-- warm-up's message, which stays up over the death screen.
wait(1)
assert(mode.isWarmup, "the teams battle has no warm-up")
for _, team in ipairs({"red", "blue"}) do
    local score = text(hud .. "top/teams/" .. team .. "/score")
    assert(score == "0", "in the warm-up " .. team .. "'s box reads '" .. tostring(score) .. "'")
end
pawn.health = 1
pawn.position = {pawn.position.x, pawn.position.y + 40, pawn.position.z}
wait_until(function() return pawn.dead end, 8)
wait(0.5)
assert(mode.isWarmup and find(hud .. "dead/card") and find(hud .. "messages"), "no death card in the warm-up")
screenshot(shots .. "/team_warmup_dead.png")
local card, message = rect(hud .. "dead/card"), rect(hud .. "messages")
assert(card.y >= message.y + message.height, "the death card (top " .. card.y .. ") lies over the warm-up's message")
modes.after_warmup(mode)
pawn = wait_until(function()
    local own = steps.own_pawn()
    return own and not own.dead and own
end, 30)
wait(1)

local tap = steps.tap

local function widget(class, path)
    for _, found in ipairs(all(class)) do
        if found.object.path == path then return found end
    end
end

-- Both window sizes; the interface lays itself out anew in the next frame.
local function pictures(name)
    for _, size in ipairs({{1280, 720}, {1920, 1080}}) do
        window_size(size[1], size[2])
        wait(0.1)
        screenshot(shots .. "/" .. name .. "_" .. size[1] .. ".png")
    end
    window_size(1280, 720)
    frame()
end

button(0, true)
wait(0.4)
button(0, false)
frame()
pictures("team_fight")

-- From 4:3 to 21:9 the kill feed, moved below the team bar, and the centre message stay apart, whatever each holds.
for _, size in ipairs({{1024, 768}, {1280, 720}, {2520, 1080}}) do
    window_size(size[1], size[2])
    wait(0.1)
    local feed, message = rect(hud .. "kills"), rect(hud .. "messages")
    local apart = feed.x >= message.x + message.width + 8 or feed.y >= message.y + message.height + 8
    assert(apart, "at " .. size[1] .. "x" .. size[2] .. " the kill feed meets the centre message")
    if size[1] == 1024 then screenshot(shots .. "/team_fight_1024.png") end
end
window_size(1280, 720)
frame()

key("tab", true)
wait(0.2)
assert(find(score .. "team"), "Tab does not show the team table")
for _, team in ipairs({"red", "blue"}) do
    local head = score .. "team/" .. team .. "/head/"
    for column, heading in pairs({frags = "Kills", deaths = "Deaths", assists = "Assists"}) do
        assert(text(head .. column) == heading, team .. "'s " .. column .. " column is headed " .. tostring(text(head .. column)))
    end
end
-- Four a side: the board is as tall as its heading, the team heads and four rows, and ends above the weapon row.
local board = widget("Panel", "battle_ui/hud/score")
local weapons = widget("Widget", hud .. "alive/weapons")
local rows = 0
for _, row in ipairs(all("TabRow")) do
    if row.object.path:find("^" .. score .. "team/") then rows = rows + 1 end
end
assert(rows == 8, "the team table has " .. rows .. " rows")
local bottom = board.top + board.size.y
local weapons_top = 600 + weapons.object.position.y - weapons.size.y / 2
assert(bottom < weapons_top, "the board reaches down to " .. bottom .. ", over the weapon row at " .. weapons_top)
assert(board.size.y < 300, "the board is " .. board.size.y .. " units tall for four rows a side")
pictures("team_scores")
key("tab", false)
frame()
assert(find(hud .. "score") == nil, "the score board stays after Tab")

tap("escape")
assert(find("battle_ui/battle_menus/game_menu/actions/list/leave"), "Escape opens no game menu")
pictures("team_menu")
tap("escape")
tap("b")
assert(find("battle_ui/battle_menus/battle_shop/frame/products/grid"), "B opens no shop")
pictures("team_shop")
tap("b")

-- A long fall kills: the death card shows.
pawn.health = 1
pawn.position = {pawn.position.x, pawn.position.y + 40, pawn.position.z}
wait_until(function() return pawn.dead end, 8)
wait(0.5)
assert(find(hud .. "dead/card"), "no death card")
pictures("team_dead")

-- The team table while the own pawn lies dead: the rows that are shaded are those of the dead, each crossed as its
-- face in the top bar is, and no live bot's row is.
key("tab", true)
wait(0.2)
-- The rows share their names, so the shades and the crosses are counted as the widgets that show.
local shaded, crossed, dead = 0, 0, 0
for _, shade in ipairs(all("Sprite")) do
    if shade.object.path:find("^" .. score .. "team/%a+/team_row_[^/]+/dead$") then shaded = shaded + 1 end
end
for _, cross in ipairs(all("Label")) do
    if cross.object.path:find("^" .. score .. "team/%a+/team_row_[^/]+/dead/cross$") and cross.text == "close" then
        crossed = crossed + 1
    end
end
assert(crossed == shaded, shaded .. " rows are shaded and " .. crossed .. " say why")
for _, each in ipairs(all("PlayerScript")) do
    if each.dead then dead = dead + 1 end
end
assert(shaded == dead and dead >= 1, shaded .. " rows are shaded for " .. dead .. " dead players")
pictures("team_scores_dead")
key("tab", false)
frame()

modes.end_clock(battle)
local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"
modes.result_title()
wait(1)
pictures("team_result_1")
local page = 1
while find(menu .. "next") do
    click(menu .. "next")
    wait(1.5)
    page = page + 1
    pictures("team_result_" .. page)
end
assert(page >= 5, "the result has " .. page .. " pages")
modes.finish()
