-- The gun game's panel at the top of the HUD: the level of the ladder, the weapon in hand, the next one, and a cell
-- with the frags of every player, the own marked; it stays clear of the message line.
local steps = require "steps"
local modes = require "modes"
local hud = "battle_ui/hud/"
local ladder = hud .. "top/gungame/"
steps.sign_in()

local pawn, battle = modes.start("gungame")
local mode = modes.controller("GunGameController")
modes.after_warmup(mode)
wait(1)
assert(find(ladder), "the gun game shows no ladder")
assert(find(hud .. "top/range") == nil, "the gun game shows the shooting range's points")
assert(text(ladder .. "level") == string.format("Level 1/%d", mode.finalLevel), "the ladder reads " .. tostring(text(ladder .. "level")))
assert(text(ladder .. "now") ~= "" and text(ladder .. "next") ~= "" and text(ladder .. "now") ~= text(ladder .. "next"),
    "the ladder shows " .. tostring(text(ladder .. "now")) .. " then " .. tostring(text(ladder .. "next")))
-- The cells share one name, so they are counted by their parts that show.
local function shown(class, part)
    local count = 0
    for _, found in ipairs(all(class)) do
        if found.object.path == ladder .. "players/gungame_cell/" .. part then count = count + 1 end
    end
    return count
end
local players = #all("PlayerScript")
assert(#all("HudGGAvatarItem") == players, #all("HudGGAvatarItem") .. " cells for " .. players .. " players")
assert(shown("Label", "frags") == players, shown("Label", "frags") .. " cells show frags")
assert(shown("Sprite", "own") == 1, shown("Sprite", "own") .. " cells are marked as the own")
local panel, message = rect(ladder), rect(hud .. "messages")
assert(panel.y + panel.height <= message.y, "the ladder runs into the message line")
screenshot("shots/battle_hud_gungame.png")
modes.leave()
