-- Every weapon in the pawn's hands on the oasis: the pawn walks into each stand of the armory and holds its weapon;
-- a weapon that another one replaced is dropped and picked up again; the rifle fires (rounds leave the magazine,
-- bullets and tracers appear), aims and reloads, the shotgun reloads shell by shell, an armour plate is taken on
-- touch, and the gallery shows every weapon's model.
local steps = require "steps"
local pawn = steps.practice_battle()
wait(0.5)

-- The armory's stands stand in two rows before the red fort: weapons 0 to 10 at z 23, 11 to 20 at z 26.
local function take(id)
    local x, z = 10 + (id % 11) * 2.2, id < 11 and 23 or 26
    pawn.position = {x, 3, z}
    wait_until(function() return pawn.currentWeapon == id end, 2)
    -- Back off, away from the other row, so that no other stand is touched.
    pawn.position = {x, 3, id < 11 and z - 2.5 or z + 2.5}
    wait(0.6)
end

for id = 0, 20 do
    take(id)
    local weapon = steps.held_weapon(pawn)
    assert(pawn.currentWeapon == id and weapon and weapon.clips >= 1, "weapon " .. id .. " is not in hand")
    screenshot(string.format("screenshots/weapon_in_hand_%02d.png", id))
end

-- Taking the submachine gun drops the rifle in hand; the rifle is picked up again from where it lies.
take(5)
take(1)
local drop
for _, lying in ipairs(all("WeaponWorld")) do
    if lying.weaponId == 5 then drop = lying end
end
assert(drop, "the rifle was not dropped")
drop.position = {20, 3, 19}  -- away from the stands
wait(1)
pawn.position = {20, 3, 19.3}
wait(0.5)
screenshot("screenshots/weapon_rifle_dropped.png")
key("e", true)
frame()
key("e", false)
wait(0.5)
assert(pawn.currentWeapon == 5, "the dropped rifle was not picked up")

-- The rifle: four shots from the hip, then an aimed look, then a reload.
local rifle = steps.held_weapon(pawn)
local full = rifle.clips
button(0, true)
frame()
screenshot("screenshots/weapon_rifle_fires.png")
wait(0.3)
button(0, false)
frame()
assert(rifle.clips < full, "the rifle fired nothing")
assert(#all("BulletScript") > 0 and #all("BulletTraceScript") > 0, "a shot left no bullet or tracer")
button(1, true)
wait(0.5)
screenshot("screenshots/weapon_rifle_aims.png")
button(1, false)
wait(0.4)
local reserve = rifle.bullets
key("r", true)
frame()
key("r", false)
wait(3)
assert(rifle.clips == full and rifle.bullets < reserve, "the reload did not refill the magazine from the reserve")

-- The shotgun loads shell by shell.
take(4)
local shotgun = steps.held_weapon(pawn)
button(0, true)
frame()
button(0, false)
wait(1)
local before = shotgun.clips
key("r", true)
frame()
key("r", false)
wait(0.8)
screenshot("screenshots/weapon_shotgun_reloads.png")
wait(3)
assert(shotgun.clips > before, "the shotgun loaded no shell")

-- The sniper rifle aims through its scope.
take(13)
button(1, true)
wait(0.8)
local scoped = false
for _, weapon in ipairs(all("WeaponScript")) do
    if weapon.weaponId == 13 then scoped = weapon.aimed end
end
screenshot("screenshots/weapon_sniper_scope.png")
button(1, false)
wait(0.4)
assert(scoped, "the sniper rifle did not go into its scope")

-- The armour plate beside the armory works on the first touch, and goes.
local items = #all("KelvorItem")
assert(pawn.armor == 0, "the pawn starts with armour")
pawn.position = {36, 3, 23}
wait(1)
assert(pawn.armor == 50 and #all("KelvorItem") == items - 1, "the armour plate gave nothing")

-- Every weapon's model, as another player sees it.
load_scene("weapons_gallery")
wait(0.5)
for _, name in ipairs({"pistol", "rifle", "shotgun", "sniper_rifle", "light_sword", "rocket_launcher", "frag"}) do
    assert(find("weapons_gallery/racks/" .. name .. "/model"), "the gallery lacks " .. name)
end
screenshot("screenshots/weapons_gallery.png")
