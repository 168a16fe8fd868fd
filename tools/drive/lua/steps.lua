-- The common roads through the game, made of velk-drive's calls: `local steps = require "steps"`.
--
local steps = {}

-- A dialog that opened by itself takes no press for a moment, lest a click meant for what was there before lands on
-- it: a player's click comes once it has been seen, and so does a script's `click` that loads these steps.
local press = click
function click(path)
    if find(path) and grace(path) > 0 then wait_until(function() return not find(path) or grace(path) == 0 end, 2) end
    press(path)
end

-- The checkout: this file is tools/drive/lua/steps.lua in it, or the build's copy in BUILD/lua/steps.lua.
local function source_root()
    local here = debug.getinfo(1, "S").source:gsub("^@", "")
    local root, found = here:gsub("/tools/drive/lua/steps%.lua$", "")
    if found == 1 then return root end
    return (here:gsub("/[^/]+/lua/steps%.lua$", ""))
end

--- Whether the content has a scene of that name.
function steps.scene_exists(name)
    local file = io.open(source_root() .. "/content/scenes/" .. name .. ".yaml")
    if file then file:close() end
    return file ~= nil
end

--- From the start of the game to the main menu: accepts the first-run agreement when it asks, lets the platform
--- sign in through the publisher's SDK, and waits until the profile has loaded and the main menu shows its home tab.
--- A new player's first visit would go to the tutorial: the stored flag of a tutorial already done skips it.
--- Until the main menu's scene exists it ends where the start-up asks for it.
function steps.sign_in()
    pref("tutorial", 99)
    local has_menu = steps.scene_exists("MainMenu")
    if not has_menu then expect_error('There is no scene "MainMenu"') end
    wait_until(function() return scene() == "Start" end, 5)
    local agree = "ui/agreement/terms/frame/agree"
    wait_until(function() return find(agree) or scene() == "Entry" end, 5)
    if find(agree) then click(agree) end
    wait_until(function() return scene() == "Entry" end, 10)
    wait_until(function()
        local loaders = all("LoadParamsScript")
        return #loaders > 0 and not loaders[1].isPending
    end, 30)
    if has_menu then
        wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 70)
        -- The menu keeps its loading overlay until the item pictures are cached.
        wait_until(function() return not find("ui/Loading") end, 10)
    else
        wait(0.5)
    end
end

--- From the home tab: signs out in the options and the same player in again through the publisher's account choice;
--- ends on the home tab once its loading overlay has gone.
function steps.sign_in_again()
    local options = "ui/menu/tabs/OPTIONS_QD/"
    local choice = "ui/account_choice/panel/frame/accounts/account0"
    click("ui/menu/tabs/home/menu_buttons/options")
    wait(0.3)
    click(options .. "pages_bar/tabs/third")
    wait(0.3)
    click(options .. "sheet/game/logout")
    wait_until(function() return find(choice) end, 10)
    click(choice)
    wait_until(function() return scene() == "MainMenu" and find("ui/menu/tabs/home") end, 30)
    wait_until(function() return not find("ui/Loading") end, 10)
end

--- A key pressed for one frame and let go the next.
function steps.tap(name)
    key(name, true)
    frame()
    key(name, false)
    frame()
end

--- From the demo scene's link into the practice battle on the oasis; returns its only pawn.
function steps.practice_battle()
    load_scene("demo")
    frame()
    click("demo_ui/links/battle")
    wait_until(function() return scene() == "oasis" end, 2)
    wait_until(function() return #all("PlayerScript") == 1 end, 2)
    return all("PlayerScript")[1]
end

--- The battle controller of the battle scene, when one runs.
function steps.battle()
    for _, controller in ipairs(all("BattleControllerScript")) do
        if controller.object.path == "battle" then return controller end
    end
end

--- The own pawn, alive (or dead too, when asked), or nil.
function steps.own_pawn(dead_too)
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.type == 0 and not pawn.bot and (dead_too or not pawn.dead) then return pawn end
    end
end

--- The weapon in the pawn's hands, or nil.
function steps.held_weapon(pawn)
    for _, weapon in ipairs(all("WeaponScript")) do
        if weapon.weaponId == pawn.currentWeapon then return weapon end
    end
end

--- Another player's pawn in the battle, never a bot's, or nil.
function steps.other_pawn()
    for _, pawn in ipairs(all("PlayerScript")) do
        if pawn.type ~= 0 and not pawn.bot then return pawn end
    end
end

--- From the home tab into a battle of that mode's tile ("teams", "shooter"...) of the play menu: the room is joined,
--- the battle scene loads the map beside it, and the step ends once the own pawn is alive in it.
function steps.start_battle(mode)
    -- Coming back from a battle, the menu keeps its loading overlay until the item pictures are cached, and may
    -- offer a video.
    wait_until(function() return not find("ui/Loading") end, 10)
    steps.close_video_offers()
    steps.open_play_online()
    click("ui/menu/tabs/PLAY_MENU_QD/modes/" .. mode .. "/start")
    wait_until(function() return scene() == "HUDMob" end, 30)
    wait_until(function() local battle = steps.battle(); return battle and not battle.isLoadingWorldChanges end, 30)
    return wait_until(steps.own_pawn, 60)
end

--- From a running battle to the home tab: the battle's clock runs out, the result screens are walked through (a
--- reward card is chosen and opened when the battle offers cards), and leaving them comes back to the home tab.
function steps.finish_battle(keep_offers)
    steps.end_battle()
    steps.leave_end_screens(keep_offers)
end

--- The running battle's clock runs out, once its warm-up is over; the step ends when the battle has ended.
function steps.end_battle()
    local battle = steps.battle()
    wait_until(function() return battle.gameProcess == 1 end, 120)
    -- The clock runs out once a warm-up is over and the players have entered the battle proper.
    wait(0.5)
    wait_until(function()
        local mode = all("GameTypeControllerBase")[1]
        return not (mode and mode.isWarmup)
    end, 120)
    wait(1)
    wait_until(function()
        if battle.endGame then return true end
        battle.gameEndTime = 0
    end, 30)
end

--- The running battle plays its whole clock out: only a battle as long as a full one offers its cards for sure.
function steps.play_out_battle()
    local battle = steps.battle()
    wait_until(function() return battle.endGame end, 600)
end

--- Once the battle has ended: through the end screens, choosing and opening a reward card, back to the home tab,
--- where the video offers are closed unless `keep_offers` is set.
function steps.leave_end_screens(keep_offers)
    local menu = "battle_ui/end_screens/EndBattleMenu_NEW/"
    local cards = menu .. "frame/pages/cards/"
    wait_until(function()
        if scene() == "MainMenu" and find("ui/menu/tabs/home") then return true end
        if find(cards .. "choose") and find(cards .. "row/card1/click") and not find(cards .. "row/card1/front") then
            click(cards .. "row/card1/click")
        elseif find(menu .. "open") then
            click(menu .. "open")
        elseif find(menu .. "leave") then
            click(menu .. "leave")
        elseif find(menu .. "next") then
            click(menu .. "next")
        end
        -- Who keeps the offers sees them as they open.
        -- Frame by frame, on a virtual clock or a real one alike (the process tests run on real time).
        local kFrame = 1 / 60
        for _ = 1, 0.5 / kFrame do
            if keep_offers and scene() == "MainMenu" then break end
            wait(kFrame)
        end
    end, 120)
    if not keep_offers then steps.close_video_offers() end
end

--- Closes the dialogs that opened by themselves, such as the level reached, with Escape, one at a time.
function steps.close_dialogs()
    for _ = 1, 5 do
        if #all("ModalChild") == 0 then return end
        key("escape", true)
        frame()
        key("escape", false)
        wait(0.5)
    end
end

--- Back on the home tab after a battle, the game may offer a video, ask for a rating or tell of a new level, one
--- dialog after the other: closes the rewards-for-a-video dialog, ends the video between screens early, answers the
--- rating "Not now" and goes on from the new level.
function steps.close_video_offers()
    local answers = {"ui/video_clip/panel/frame/close", "ui/dialogs/dialog_video/frame/close",
        "ui/dialogs/dialog_rateapp/frame/body/no", "ui/dialogs/dialog_levelup/frame/body/continue"}
    wait(0.2)
    wait_until(function()
        for _, answer in ipairs(answers) do
            if find(answer) then
                click(answer)
                wait(0.2)
                return false
            end
        end
        return true
    end, 10)
end

--- The marks through which the processes of one test tell one another how far they are: a file each in `folder`,
--- holding a text when it reports something.
function steps.marks(folder)
    local marks = {}
    function marks.set(name, text)
        local file = assert(io.open(folder .. "/" .. name, "w"))
        file:write(text or "1")
        file:close()
    end
    function marks.read(name)
        local file = io.open(folder .. "/" .. name)
        if not file then return nil end
        local text = file:read("a")
        file:close()
        return text
    end
    function marks.has(name) return marks.read(name) ~= nil end
    return marks
end

--- A picture taker for a scenario: each call NAME leaves PREFIX..NAME.png at 1280x720 and PREFIX..NAME_1080.png at
--- 1920x1080, and the window at 1280x720 again. `sizes` lists the other sizes instead ({width, height} each, named
--- after the height); with `settle` the interface is given that many seconds before each picture, else one frame
--- after each resize.
function steps.pictures(prefix, settle, sizes)
    sizes = sizes or {{1920, 1080}}
    return function(name)
        if settle then wait(settle) end
        screenshot(prefix .. name .. ".png")
        for _, size in ipairs(sizes) do
            window_size(size[1], size[2])
            if settle then wait(settle) else frame() end
            screenshot(prefix .. name .. "_" .. size[2] .. ".png")
        end
        window_size(1280, 720)
        frame()
    end
end

--- From the home tab to the play menu, once it is connected to the game server and its wait popup has gone.
function steps.open_play_online()
    local menu = "ui/menu/tabs/PLAY_MENU_QD"
    click("ui/menu/tabs/home/play")
    wait_until(function() return find(menu) end, 10)
    wait_until(function() return text(menu .. "/status") == "Connected to the game server" end, 30)
    wait_until(function() return not find("ui/dialogs/popup_online") end, 10)
end

--- From the menu to a page of the store ("cases", "stocks", "gold"...): back to the home tab when another tab shows,
--- its store button, then the page's tab.
function steps.open_store(page)
    local shop = "ui/menu/tabs/Shop_menu_QD2/"
    if find("ui/menu/topbar/home_button") then
        click("ui/menu/topbar/home_button")
        frame()
    end
    wait_until(function() return find("ui/menu/tabs/home/menu_buttons/shop") end, 5)
    click("ui/menu/tabs/home/menu_buttons/shop")
    frame()
    wait_until(function() return find(shop .. "pages/" .. page) end, 2)
    click(shop .. "pages/" .. page)
    frame()
end

--- Waits for the battle scene and the loading of its world; returns the battle.
function steps.loaded_battle()
    wait_until(function() return scene() == "HUDMob" and steps.battle() end, 120)
    local battle = steps.battle()
    wait_until(function() return not battle.isLoadingWorldChanges end, 60)
    return battle
end

--- On a velk-server, from the start of the game into the lobby of a room shared with another player: signs in,
--- waits in the play menu until it is connected and presses `press` (a path below the play menu, or a function that
--- answers one once the menu shows; the quick match by default). The second player ("b") presses once the first ("a") has marked that he waits in his room, so that
--- matchmaking brings him there; each marks ROLE.lobby on arrival and waits until both rows show. A mode with a
--- warm-up skips the lobby: with `arrival` "HUDMob" each waits in the battle until the other's pawn is there.
--- `before`, when given, runs on the home tab right after signing in.
function steps.meet_online(role, marks, press, arrival, before)
    local menu = "ui/menu/tabs/PLAY_MENU_QD"
    steps.sign_in()
    if before then before() end
    steps.open_play_online()
    if role == "b" then wait_until(function() return marks.has("a.lobby") end, 90) end
    if type(press) == "function" then press = press() end
    click(menu .. "/" .. (press or "quick"))
    arrival = arrival or "Lobby"
    wait_until(function() return scene() == arrival end, 60)
    marks.set(role .. ".lobby")
    if arrival == "Lobby" then
        wait_until(function() return #all("LobbyPlayerRow") == 2 end, 60)
    else
        wait_until(function() return steps.own_pawn() and steps.other_pawn() end, 60)
    end
end

--- From the home tab to a character's skin screen (numbers as the lists name them: 3 for C003), with the skin chosen.
function steps.open_character_skin(character, skin)
    local list = "ui/menu/tabs/char_menu/list/" .. string.format("C%03d", character)
    local entry = "ui/menu/tabs/customizechar_menu/list/" .. string.format("S%03d", skin)
    wait_until(function() return find("ui/menu/tabs/home/menu_buttons/character") end, 5)
    click("ui/menu/tabs/home/menu_buttons/character")
    wait_until(function() return find(list) end, 5)
    click(list)
    wait_until(function() return find(entry) end, 5)
    click(entry)
    frame()
end

--- From the home tab: opens the character's skins, buys the skin when it is not owned yet and wears it, then the same
--- with the garment `clothes` when given, and returns home.
function steps.wear_skin(character, skin, clothes)
    local skins = "ui/menu/tabs/customizechar_menu/"
    -- The chosen entry, bought when it shows a price, and worn.
    local function wear()
        if find(skins .. "info/price") then click(skins .. "info/price") end
        wait_until(function() return find(skins .. "info/apply") or find(skins .. "info/in_use") end, 10)
        if find(skins .. "info/apply") then click(skins .. "info/apply") end
        wait_until(function() return find(skins .. "info/in_use") end, 10)
    end
    steps.open_character_skin(character, skin)
    wear()
    if clothes then
        click(skins .. "kinds/tabs/second")
        local entry = skins .. string.format("list/D%03d", clothes)
        wait_until(function() return find(entry) end, 5)
        click(entry)
        frame()
        wear()
        click(skins .. "kinds/tabs/first")
    end
    click("ui/menu/topbar/home_button")
    wait_until(function() return find("ui/menu/tabs/home/play") end, 5)
end

--- From the home tab to the skin screen of the arsenal's weapon, with the skin chosen.
function steps.open_weapon_skin(weapon, skin)
    local arsenal = "ui/menu/tabs/ARSENAL_QD/"
    local entry = "ui/menu/tabs/WSKINS_QD/products/list/grid/s" .. skin
    wait_until(function() return find("ui/menu/tabs/home/menu_buttons/arsenal") end, 5)
    click("ui/menu/tabs/home/menu_buttons/arsenal")
    frame()
    wait_until(function() return find(arsenal .. "products/list/grid/w" .. weapon) end, 5)
    click(arsenal .. "products/list/grid/w" .. weapon)
    frame()
    click(arsenal .. "skins")
    frame()
    wait_until(function() return find(entry) end, 5)
    click(entry)
    frame()
end

--- From the home tab: the arsenal's weapon, its skin screen, the skin bought when it is not owned and used, back to
--- the home tab.
function steps.use_weapon_skin(weapon, skin)
    local screen = "ui/menu/tabs/WSKINS_QD/"
    steps.open_weapon_skin(weapon, skin)
    if find(screen .. "buy") then click(screen .. "buy") end
    wait_until(function() return find(screen .. "use") or find(screen .. "applied") end, 10)
    if find(screen .. "use") then click(screen .. "use") end
    wait_until(function() return find(screen .. "applied") end, 10)
    click("ui/menu/topbar/home_button")
    wait_until(function() return find("ui/menu/tabs/home/play") end, 5)
end

--- Says a line in the lobby's chat and waits until the other's line shows.
function steps.lobby_chat(line, heard)
    local chat = "ui/lobby/right/chat/"
    click(chat .. "input")
    type_text(line)
    key("return", true)
    frame()
    key("return", false)
    wait_until(function() return (text(chat .. "view") or ""):find(heard, 1, true) ~= nil end, 30)
end

-- Yaw and pitch in degrees, as the pawn's look has them, of the line from one point to another.
local function angles_to(from, to)
    local dx, dy, dz = to.x - from.x, to.y - from.y, to.z - from.z
    return math.deg(math.atan(dx, dz)), math.deg(math.atan(dy, math.sqrt(dx * dx + dz * dz)))
end
local function shortest(angle) return (angle + 180) % 360 - 180 end

-- Turns the own pawn's look by one move of the mouse towards the yaw and pitch; true when it is within `tolerance`
-- degrees of both. `gain` (degrees per pixel, per axis) is learnt from the moves, so no sensitivity is assumed.
local function turn_once(pawn, yaw, pitch, tolerance, gain)
    local dyaw = shortest(yaw - pawn.rotationYmouseX)
    local dpitch = pitch and pitch - pawn.rotationXmouseY or 0
    if math.abs(dyaw) <= tolerance and math.abs(dpitch) <= tolerance then return true end
    local before_yaw, before_pitch = pawn.rotationYmouseX, pawn.rotationXmouseY
    local dx = math.max(-400, math.min(400, dyaw / gain.x))
    local dy = math.max(-400, math.min(400, -dpitch / gain.y))
    mouse(dx, dy)
    frame()
    local turned_x, turned_y = shortest(pawn.rotationYmouseX - before_yaw), pawn.rotationXmouseY - before_pitch
    if math.abs(dx) >= 2 and math.abs(turned_x) > 0.01 then gain.x = math.abs(turned_x / dx) end
    if math.abs(dy) >= 2 and math.abs(turned_y) > 0.01 then gain.y = math.abs(turned_y / dy) end
    return false
end

--- Turns the own pawn, with the mouse as a player turns it, until its eye looks at the point (within `tolerance`
--- degrees, half a degree by default). A pawn that dies and goes on the way ends the turn; it returns false then.
function steps.look_at(point, tolerance)
    local pawn = assert(steps.own_pawn(), "no own pawn to turn")
    local gain = {x = 0.1, y = 0.1}
    local gone = false
    wait_until(function()
        local ok, done = pcall(function()
            local yaw, pitch = angles_to(pawn.cameraComp.position, point)
            return turn_once(pawn, yaw, pitch, tolerance or 0.5, gain)
        end)
        if ok then return done end
        if not tostring(done):find("is gone") then error(done, 0) end
        gone = true
        return true
    end, 10)
    return not gone
end

--- Walks the own pawn with W and the mouse over the map's navigation mesh until it stands within `near` units
--- (across the ground) of the point; straight at it where no mesh knows a way.
function steps.walk_to(point, near)
    local pawn = assert(steps.own_pawn(), "no own pawn to walk")
    local world = all("WorldHolderScript")[1]
    local path = nav_path(pawn.position, point, world and world.mapName ~= "" and world.mapName or nil) or {point}
    table.insert(path, point)
    local gain = {x = 0.1, y = 0.1}
    local function across(to)
        local at = pawn.position
        return math.sqrt((to.x - at.x) ^ 2 + (to.z - at.z) ^ 2)
    end
    -- A walk that fails lets go of W all the same, or the pawn would walk on into whatever comes next.
    local ok, why = pcall(function()
        for i = 2, #path do
            key("w", true)
            local reached = wait_until(function()
                if across(point) <= near then return "there" end
                if i < #path and across(path[i]) <= 0.4 then return "corner" end
                local yaw = angles_to(pawn.position, path[i])
                turn_once(pawn, yaw, 0, 3, gain)
            end, 30)
            if reached == "there" then break end
        end
    end)
    key("w", false)
    if not ok then error(why, 0) end
    frame()
end

--- Every bot stands still far off, in the air out of the map's way, for a road that is the player's alone.
function steps.park_bots()
    for _, other in ipairs(all("PlayerScript")) do
        if other.bot then
            other.nextMovement = 1e9
            other.position = {x = 4, y = 30, z = 4}
        end
    end
end

--- Walks like `walk_to`, round something that the navigation mesh does not know, as the survival car: by a point 4
--- units to its side, on the pawn's side of the line to the point, so that a straight way through it is not taken.
function steps.walk_round(obstacle, point, near)
    local from = assert(steps.own_pawn(), "no own pawn to walk").position
    local lx, lz = point.x - from.x, point.z - from.z
    local length = math.max(math.sqrt(lx * lx + lz * lz), 0.001)
    local nx, nz = -lz / length, lx / length
    if (from.x - obstacle.x) * nx + (from.z - obstacle.z) * nz < 0 then nx, nz = -nx, -nz end
    steps.walk_to({x = obstacle.x + nx * 4, y = from.y, z = obstacle.z + nz * 4}, 0.5)
    steps.walk_to(point, near)
end

--- Puts the own pawn a few steps short of the point, on the navigation mesh's way to it, and walks the rest with W and
--- the mouse, to within `near` units: for a scenario whose subject is what happens there, not the way across the map.
function steps.walk_last_steps(point, near)
    local own = steps.own_pawn()
    local world = all("WorldHolderScript")[1]
    local path = nav_path(own.position, point, world and world.mapName ~= "" and world.mapName or nil)
    local from = path and #path >= 2 and path[#path - 1] or own.position
    local span = math.sqrt((point.x - from.x) ^ 2 + (point.z - from.z) ^ 2)
    local part = math.max(0, 1 - 4 / math.max(span, 0.001))
    own.position = {x = from.x + (point.x - from.x) * part, y = math.max(from.y, point.y) + 0.3,
                    z = from.z + (point.z - from.z) * part}
    wait(0.5)
    steps.walk_to(point, near)
end

--- Fires one shot of the weapon in hand at the point: turns to it (within `tolerance` degrees, 0.3 by default) and
--- clicks the left button.
function steps.fire_at(point, tolerance)
    steps.look_at(point, tolerance or 0.3)
    button(0, true)
    frame()
    button(0, false)
    frame()
end

--- Drags the scroll view that fills `area` until the widget at `path` lies wholly inside the area. The area is the
--- scroll view's parent, which stays where it is while the view's own object moves with its content.
function steps.reveal(area, path)
    -- A little past the edge, as a short drag may not move the list at all.
    local margin = 32
    local function offset(low, size, view_low, view_size)
        if low < view_low then return math.min(view_low - low + margin, view_size / 2) end
        if low + size > view_low + view_size then
            return -math.min(low + size - view_low - view_size + margin, view_size / 2)
        end
        return 0
    end
    for _ = 1, 20 do
        local view, target = rect(area), rect(path)
        local dx = offset(target.x, target.width, view.x, view.width)
        local dy = offset(target.y, target.height, view.y, view.height)
        if dx == 0 and dy == 0 then return end
        drag(area, dx, dy)
        wait(0.5)
    end
    error(path .. " does not come into view in " .. area)
end

-- Waits for the message box, presses its button and gives back what it said.
function steps.answer_message()
    local message = "ui/dialogs/dialog_message/frame/body/"
    wait_until(function() return find(message .. "yes") end, 5)
    local said = text(message .. "text")
    click(message .. "yes")
    frame()
    return said
end

-- The friends menu from the home tab's burger.
local friends_menu = "ui/menu/tabs/Friends_menuQD"
function steps.to_home()
    if find("ui/menu/topbar/home_button") then click("ui/menu/topbar/home_button") end
    wait_until(function() return find("ui/menu/tabs/home/play") end, 10)
    frame()
end
function steps.open_friends()
    steps.to_home()
    click("ui/menu/topbar/burger_button")
    frame()
    click("ui/burger_popup/list/entries/friends")
    wait_until(function() return find(friends_menu .. "/own/id") end, 10)
end

-- The row of that name on the friends menu's tab ("first" the friends, "second" the requests), shown again until the
-- backend's list holds it (asked at most every 15 s).
function steps.friend_row(tab, name)
    local switched = wall()
    return wait_until(function()
        for _, item in ipairs(all("UIFriendsItem")) do
            local at = item.object.path
            if at:find(friends_menu, 1, true) == 1 and text(at .. "/name") == name then return at end
        end
        if wall() - switched > 3 then
            click(friends_menu .. "/tabs/tabs/" .. (tab == "first" and "second" or "first"))
            frame()
            click(friends_menu .. "/tabs/tabs/" .. tab)
            switched = wall()
        end
    end, 90)
end

-- Asks the player of that id to be friends from his profile, opened by the id typed into the friends menu; the
-- picture, when named, shows the profile with its button.
function steps.ask_friend(id, name, picture)
    local profile = "ui/menu/tabs/other_profileQD"
    steps.open_friends()
    click(friends_menu .. "/own/find/input")
    type_text(id)
    frame()
    click(friends_menu .. "/own/find/send")
    wait_until(function() return find(profile) and not find(profile .. "/loading") end, 10)
    wait_until(function() return find(profile .. "/card/add_friend") end, 10)
    assert(text(profile .. "/card/name") == name, "the profile names " .. tostring(text(profile .. "/card/name")))
    if picture then screenshot(picture) end
    click(profile .. "/card/add_friend")
    wait_until(function() return find(profile .. "/card/sent") and not find(profile .. "/card/add_friend") end, 10)
    wait(1)  -- the request on its way to the backend
end

-- Accepts the request of the player of that name in the box that asks as soon as it comes: the chat, which carries
-- the request's message, is signed in from the home tab on.
function steps.accept_friend(name)
    local box = "ui/dialogs/push_invite/frame/body/"
    wait_until(function() return text(box .. "text") == name .. " wants to be your friend." end, 120)
    click(box .. "yes")
    wait_until(function() return not find(box .. "yes") end, 10)
    wait(1)
end

return steps
