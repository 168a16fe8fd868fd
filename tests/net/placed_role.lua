-- One of two players on a velk-server in a deathmatch room of two. Once the warm-up is over the first ("a") takes a
-- land mine from the tactical slot of B's loadout shop and sets it down with 5; the second ("b") sees it where it
-- lies and, once it has armed, steps onto it: his own client sees him come into it and sets it off, both see it go,
-- and it kills him, a kill that both count as the first's. Each writes what he sees as marks for the test to compare.
-- Arguments: the role, a folder for the marks and one for the screenshots.
local steps = require "steps"
local modes = require "modes"
local role, folder, shots = ...
local marks = steps.marks(folder)

local function press()
    local profile = all("GameParamsScript")[1]
    profile.matchmakeConfig = {waitLobbyTime = 5, waitLobbyTimeClanwar = 5}
    profile.gameTypeConfig = {{gametype = modes.types.shooter, playersMax = 2, gameMaxTime = 300}}
    return "modes/" .. modes.tile_for("shooter") .. "/start"
end
steps.meet_online(role, marks, press, "HUDMob")

local battle = steps.loaded_battle()
local me = wait_until(steps.own_pawn, 60)
local them = wait_until(steps.other_pawn, 30)
wait_until(function() return them.position.y > -1000 end, 30)
modes.after_warmup(all("GameTypeControllerBase")[1])
wait(2)
me = wait_until(steps.own_pawn, 30)
wait_until(function() return not them.dead and them.position.y > -1000 end, 30)

local function place(at) return string.format("%.1f %.1f %.1f", at.x, at.y, at.z) end

if role == "a" then
    local shop = "battle_ui/battle_menus/battle_shop/frame/"
    steps.tap("b")
    wait_until(function() return find(shop .. "slots/tactical") end, 3)
    click(shop .. "slots/tactical")
    frame()
    click(shop .. "products/grid/i109")
    frame()
    click(shop .. "done")
    wait_until(function() return not find(shop) end, 2)
    steps.tap("5")
    local mine = wait_until(function() return all("MinaScript")[1] end, 3)
    local at = mine.position
    marks.set("a.placed", place(at))
    -- Out of its reach, for the other to come.
    me = steps.own_pawn()
    local yaw = math.rad(me.rotationYmouseX)
    me.position = {x = at.x - math.sin(yaw) * 6, y = at.y + 0.3, z = at.z - math.cos(yaw) * 6}
    wait_until(function() return #all("MinaScript") == 0 end, 60)
    -- The blast kills him, and the kill is the owner's.
    wait_until(function() return steps.own_pawn(true).frags == 1 end, 10)
    marks.set("a.gone", tostring(steps.own_pawn(true).frags))
    screenshot(shots .. "/placed_mine_gone_a.png")
else
    local mine = wait_until(function() return all("MinaScript")[1] end, 60)
    marks.set("b.sees", place(mine.position))
    -- He comes up to it, which someone else's mine shows with its blue lamp, and once it has armed, 5 s after it was
    -- set down, he steps onto it.
    me.position = {x = mine.position.x + 2, y = mine.position.y + 0.3, z = mine.position.z}
    wait(0.5)
    steps.look_at(mine.position, 2)
    screenshot(shots .. "/placed_mine_seen_b.png")
    wait(5)
    me.position = {x = mine.position.x, y = mine.position.y + 0.3, z = mine.position.z}
    wait_until(function() return #all("MinaScript") == 0 end, 5)
    me = steps.own_pawn(true)
    wait_until(function() return me.dead end, 5)
    marks.set("b.gone", tostring(me.deadTimes))
end
marks.set(role .. ".menus")
