-- seeds: 1 2
-- A bot walks round a player who stands in his way instead of shoving him along. In a round of a bomb battle in which
-- a red bot carries the bomb, the player, on either side, is put on the carrier's way to the round's bomb site where
-- it runs straight to the site, a few steps short of it, and stands there facing him. The carrier comes within 1.5
-- units, walks round him and plants at the site, and the player stands where he stood. Nobody's shots wound anybody,
-- and the blue bots stand by, so that nobody brings the carrier down on his way. The carrier is shot as he passes
-- (build/screenshots/bomb_carrier_passes.png).
local steps = require "steps"
local modes = require "modes"
steps.sign_in()
local _, battle = modes.start("bomb")
local mode = modes.controller("BombController")
modes.after_warmup(mode)

local kFrom = 3     -- units before the site at which the player stands
local kStart = 14  -- units from the site within which the carrier's way there is looked at
local kLeast = 8   -- units from the site beyond which the carrier still is when the player is put there

local world = all("WorldHolderScript")[1]
local map = world and world.mapName ~= "" and world.mapName or nil

local function across(a, b) return math.sqrt((a.x - b.x) ^ 2 + (a.z - b.z) ^ 2) end

-- Once the carrier's way to the site is a straight line, and long enough, the point on it a few steps short of the
-- site; nil while it is not.
local function on_the_way(carrier, site)
    local far = across(carrier, site)
    if far > kStart or far < kLeast then return nil end
    local path = nav_path(carrier, site, map)
    if not path or #path ~= 2 then return nil end
    local part = kFrom / far
    return {x = site.x + (carrier.x - site.x) * part, y = site.y + (carrier.y - site.y) * part,
            z = site.z + (carrier.z - site.z) * part}
end

local carrier, stand
for _ = 1, 6 do
    local round = mode.round
    battle.damegeDelay = 100000
    for _, brain in ipairs(all("BombBotScript")) do
        if brain.team == 1 then brain.enabled = false end
    end
    wait_until(function()
        local bomber = mode.bomber
        if mode.round ~= round or mode.isPreparing or not bomber or not bomber.bot then return mode.round ~= round end
        carrier = bomber
        stand = on_the_way(carrier.position, mode.targetPlant)
        return stand or across(carrier.position, mode.targetPlant) < kLeast
    end, 120)
    if stand then break end
    print(string.format("round %d: the carrier's way to the site was never straight", round))
    wait_until(function() return mode.round ~= round end, 120)
    wait(1)
end
assert(stand, "no round in which a red bot carried the bomb straight to the site")

local own = steps.own_pawn()
own.position = {x = stand.x, y = stand.y + 0.3, z = stand.z}
wait(0.5)
local stood = own.position
assert(across(stood, stand) < 0.1, "the player landed off the carrier's way")
steps.look_at({x = carrier.position.x, y = carrier.position.y + 1.5, z = carrier.position.z}, 2)
stood = own.position
local round = mode.round
local drift, closest, shot = 0, math.huge, false
local bomb = mode.bomb
wait_until(function()
    drift = math.max(drift, across(own.position, stood))
    if mode.bomber == carrier then
        local near = across(carrier.position, stood)
        closest = math.min(closest, near)
        if near < 2 and not shot then
            screenshot("screenshots/bomb_carrier_passes.png")
            shot = true
        end
    end
    return bomb.planted or mode.round ~= round
end, 60)
-- The oasis has its pool; the rooftops have none.
print(string.format("%s: the carrier passed %.2f units from the player, who moved %.2f units",
                    find("pool water") and "oasis" or "bh_rooftops", closest, drift))
assert(closest < 1.5, "the carrier's way did not cross the player: he passed " .. closest .. " units off")
assert(drift < 0.1, "the passing carrier shoved the player " .. drift .. " units")
assert(bomb.planted, "the carrier did not get round the player to the site")
battle.damegeDelay = 3
modes.leave()
