-- Two weapons lie in one pile, as where several players fell: standing on it with a third in hand, the player taps
-- E and takes one; the prompt stays for the other, which lies under him still, and the next tap takes it too.
local steps = require "steps"
local pawn = steps.practice_battle()
local hud = "battle_ui/hud/alive/"
wait(0.5)

-- The stands of the rifle, the submachine gun and the burst rifle: each hands its weapon over for the one in hand,
-- which falls where the player stands.
for _, id in ipairs({5, 1, 2}) do
    pawn.position = {10 + id * 2.2, 3, 23}
    wait_until(function() return pawn.currentWeapon == id end, 2)
    wait(0.3)
end
wait(1)
local drops = all("WeaponWorld")
assert(#drops == 2, #drops .. " weapons lie by the stands")
local lying = {}
for _, drop in ipairs(drops) do
    lying[drop.weaponId] = true
    drop.position = {20, 3, 19}  -- away from the stands, one on the other
end
wait(1)
pawn.position = {20, 3, 19.3}
wait(0.5)
assert(find(hud .. "pickup"), "no prompt on the pile")

steps.tap("e")
local first = wait_until(function() return lying[pawn.currentWeapon] and pawn.currentWeapon end, 2)
wait(0.5)
assert(find(hud .. "pickup"), "the prompt went with the first weapon while the second lies under the player")
screenshot("screenshots/weapon_pile.png")
steps.tap("e")
wait_until(function() return lying[pawn.currentWeapon] and pawn.currentWeapon ~= first end, 2)
