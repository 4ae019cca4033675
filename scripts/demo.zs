# The demo session: start-up (splash, notice, logo) to the title, a tap on
# the start area, the archive screen; a tap on the highlighted archive 1
# (empty) makes it, the opening story is taken (the demo content has no
# tutorial fight, so the menu follows), the loading panel shows
# its tip, the menu scene follows; the chapter rewards show chapter 1's
# steps, none due yet, and close; then the menu's back key
# asks before quitting, and the question is cancelled; the main shop sells
# diamonds through the simulated Java side, after which the first top-up
# reward gives its gift; the daily gift shows its sign-in days (day 1
# taken when the server clock answers) and the month card its price; the
# leaderboard takes a typed name; the fishing
# menu opens fish selling, which sells all; the settings' first
# opening plays a guide whose hole lets a tap reach their close button, then
# a dialog-only step; the settings again, whose switch turns the screen
# effects on; the world map, whose chapter 1 entrance leads to
# the chapter's camp, where the chapter screen's first level opens its
# level card, whose go button leads to
# the battle of level 1001 with its layer tree, its
# tile-map stage, the hero attacking, jumping and walking by touches on the
# controls, its two waves of mobs, which the hero fells by holding attack
# (the fourth slash drawing an after-image and hitting with a shock wave),
# and its door to the level's second scene, whose first wave comes in;
# the control layout saved with the floating pad; the second scene's two
# waves felled, the level graded, paid and ended on its success overlay and
# the victory panel,
# then back at the camp, whose road leads to the world map; then the home
# town, whose
# magic-weapon button says the weapons are still closed, whose hero button
# opens the hero screen and whose skill button opens the skill screen, where
# a skill rises a level and goes into a skill slot; over the town a treasure
# box is opened for diamonds and shows what it held, and the mystery shop
# its offers; the town's NPCs give bagua pieces, open the bagua board (a
# piece worn, one re-roll) and the bag (a piece sold); then the pet screens,
# chapter 1's pet expedition and the six-paths tower its first floor; the
# chivalry quests; the level card from the town and
# the pause menu; the trial hub's door, which enters the first trial; the
# town again, whose magic-weapon screen buys points and a weapon and levels
# it; last, the settings, whose music switch goes off and whose exit leads to the
# title.
wait scene WelcomeScene
check log scene: LoadingLayer -> WelcomeScene
check node gameLogin
check node TxtVersion
wait 1s              # the title flies in
tap node startArea
wait 0.5s            # the archive screen fades in
check node GrpSave1/BtnCreate
check text GrpSave1/TxtName New archive
tap node GrpSave1    # the highlighted archive: made at once
wait 2
check log creating archive 1
check node Grp2/BtnOk
tap node Grp2/BtnOk       # the story and its guides (no tutorial fight here: the menu)
wait 2               # the loading view: its panel with a random tip
check node LoadingPanel/TxtTip
check log the tip shows "Tip:
wait scene MenuScene
check node WorldMapPanel
check log scene: LoadingLayer -> MenuScene
# ---- The chapter rewards (chapter screens) -----------------------------------
# Opened on chapter 1: its tab titled, its three steps with their needs, no
# best grade yet, so none is due and no tab has a red dot.
panel 14 1
wait 2
check text ChapterRewardPanel/GrpChapterReward/Btn1 Forest Road
check text ChapterRewardPanel/Txt1_1 Best grades needed: 3
check text ChapterRewardPanel/Txt1 0/3
check text ChapterRewardPanel/Txt1_0 Not taken
check no-node ChapterRewardPanel/Btn1/spPoint
tap node ChapterRewardPanel/GrpChapterReward/BtnClose
wait 1s              # the black fade the panel leaves behind
check no-node ChapterRewardPanel
# ---- end of the chapter rewards
key back             # this edition's menu answers the back key
wait 2
check node AlertPanel/BtnCancel
tap node AlertPanel/BtnCancel
wait 2
check no-node AlertPanel
check scene MenuScene
wait 1s
# The main shop on its diamond tab: one step right, the centre card bought
# (the simulated Java side pays), its first-purchase note gone; the shop
# closes by its back button. The first top-up reward then has a purchase to
# follow: its button gives the gift and the panel goes.
panel 21 2
wait 1s
check text ShopPanel/TxtDiamond 0
check text GrpPosition3/TxtItem Box of diamonds
tap node BtnRight
wait 20
check text GrpPosition3/TxtItem Chest of diamonds
check text GrpPosition3/TxtFirstBuy First purchase: 980 more
tap node GrpPosition3/BtnBuy
wait 20
check log prompt tip: Diamondsx1960
check text GrpPosition3/TxtFirstBuy ""
check text ShopPanel/TxtDiamond 1960
tap node ShopPanel/BtnBack
wait 1s
check no-node ShopPanel
panel 39
wait 10
check node FirstRewardPanel/Btn1
tap node FirstRewardPanel/Btn1
wait 10
check log prompt tip: Received: Merchant's Seal*1,Jade Token*1,Lucky Charm*1,Dragon Pearl*12888
check no-node FirstRewardPanel
# The daily gift opens on its sign-in days and asks the server clock for the
# day; day 1 is taken with scripts/demo.sh's peer (the test command's run has
# no server: the day's button stays grey and the tap does nothing). The month
# card shows its price until it is bought.
panel 28
wait 10
check node DailyPanel/Grpqiandao/RewardList
check text DailyPanel/Grpqiandao/RewardList/Grp1/TxtName Day 1
tap node DailyPanel/Grpqiandao/RewardList/Grp1/Btn1
wait 10
tap node DailyPanel/GrpGift/BtnClose
wait 2
check no-node DailyPanel
panel 32
wait 10
check node CardGiftPanel/GrpCenter/BtnBuy
check text CardGiftPanel/GrpCenter/TxtDetail ¥30
tap node CardGiftPanel/GrpCenter/BtnClose
wait 2
check no-node CardGiftPanel
# The leaderboard asks a new hero for a name first; the typed one goes to
# the server with the hero's values (scripts/demo.sh's peer answers with its
# ranks; the test command's run has no server, and the board says so).
panel 20
wait 2
check node RankPanel/Grp1/BtnOk
type RankPanel/Grp1/TxtName Wanderer
tap node RankPanel/Grp1/BtnOk
wait 30
check log board 1: asking the server
tap node RankPanel/BtnBack
wait 1s
check no-node RankPanel
# The fishing menu leads to fish selling, which sells every fish at once
# after a question (none yet: 0 gold).
panel 31
wait 1
tap node FishPanel/Btn_2
wait 1
check no-node FishPanel
check node SellFishPanel/RGrpEquip
tap node SellFishPanel/BtnDecompose
wait 1
tap node AlertPanel/BtnOk
wait 1
check log tips 210: Sell for 0 gold?
tap node SellFishPanel/BtnClose
wait 1
check no-node SellFishPanel
# The demo content has no tutorial fight, so it starts with guides off (a
# first start would head for that fight); they are turned on from here.
option hasGuide 1
# The settings' first opening starts a guide: a dark screen with a hole over
# their close button and a speaker's dialog; a tap in the hole reaches the
# button, whose touch lifts the settings away, and ends the step; a
# dialog-only step follows.
panel 22
wait 1s
check node ShadowLayer/Content/GuideHole
check text ShadowLayer/Content/TalkDialog/Name Guide
tap node SetPanel/BtnClose
wait 1.5s            # lifted away, then the black fade
check no-node SetPanel
check log shadow layer of type 4 done: flow 9
check node ShadowLayer/Content/TalkDialog2
wait 2s              # its text runs out, then a tap anywhere ends it
tap 400 240
wait 10
check no-node ShadowLayer
# ---- The screen effects on (post-effect nodes) -------------------------------
# A new archive has the screen effects off: the settings' switch turns them
# on (a note says so; its OK closes it), for the fights to come.
panel 22
wait 1s
tap node SetPanel/GrpEff/BtnOn
wait 0.5s
check log alert: Screen effects are on
tap node SimpleAlertPanel/BtnOk
wait 0.5s
tap node SetPanel/BtnClose
wait 1.5s
check no-node SetPanel
# ---- end of the screen effects on
# The world map: the hero marker stands on chapter 1's tower, the only
# chapter open; a tap on the tower shows the chapter's entrance, and its
# enter button takes the chapter's map level, the camp (level 1000).
check node WorldMapPanel/GrpMap/Grp1
check node WorldMapPanel/BtnTown
tap node WorldMapPanel/Grp1/Btn1
wait 0.5s
check node Grp1/WorldMapEntrance/BtnEnter
tap node Grp1/BtnEnter
# ---- The chapter screen (chapter screens) ------------------------------------
# The camp: a safe level with the road warden, who shows the chapter's
# levels. The chapter screen (panel 12 with chapter 1): three level buttons,
# all open, no grade yet; the first one opens the level card of 1001, whose
# go button starts the fight (the camp is kept to come back to).
wait scene BattleScene
check log chapter 1 enters its map level 1000
wait log level 1000: the battle runs
wait 0.5s
check log NPC 3008 (1) enters at (300, 64)
panel 12 1
wait 1
check node ChooseChapterPanel/Grp3/BtnLevel
check no-node ChooseChapterPanel/Grp4
check text ChooseChapterPanel/Grp1/BtnLevel 1-1 Forest
tap node ChooseChapterPanel/Grp1/BtnLevel
wait 1
check node BattlePrePanel
check text BattlePrePanel/TxtTitle Edge of the Forest
tap node BattlePrePanel/GrpRight/BtnGo
wait log level 1001: the battle runs
wait 0.2s            # the scene's fade-in
# ---- end of the chapter screen
# The first level of chapter 1: the battle scene's layers are in place (the
# world canvas with its planes, the HUD, the controls, the touch layer), the
# scene's tile map is on them (its tile layers, ground, platforms, portal and
# decorations) with its crates, its battle world runs and the hero lands at its spawn point.
check log level 1001: map "forest_a" on stage (4 platforms, 1 portals)
# The scene's two crates stand at the map's item points.
check log scene 10011: reactor 4001 "crate_a" stands at (700, 64)
check log scene 10011: reactor 4001 "crate_b" stands at (1000, 64)
check node SceneCanvas/FarLayer/layer1
check node SceneCanvas/MidLayer1/layer2
check node SceneCanvas/MidLayer2/layer3
check node SceneCanvas/BattleLayer/layer5
check node SceneCanvas/BattleLayer/ground
check node SceneCanvas/BattleLayer/box
check node SceneCanvas/BattleLayer/slope
check node SceneCanvas/BattleLayer/mover
check node SceneCanvas/BattleLayer/crusher
check node SceneCanvas/BattleLayer/door_right
check node SceneCanvas/BattleLayer/deco_torch
check node SceneCanvas/FrontLayer/deco_grass
check node SceneCanvas/WeatherLayer/WeatherHolder
check node SceneCanvas/LightLayer
check node BattleUILayer
check node InputLayer
check node TouchLayer
check no-node ShadowLayer
wait 0.5s
check log the hero landed at (160, 59)
# --- The battle HUD: the hero's level over his hit-point bar and SP pips,
# the pause button, the mini map over its frame (no boss here, so the boss
# block stays hidden and shows no bar count), and no gift buttons outside
# the home town.
check text BattleUILayer/GrpHero/TxtLevel 1
check node BattleUILayer/GrpHero/BarHeroHp
check node BattleUILayer/GrpHero/ImgSp1
check node BattleUILayer/GrpCenterTop/BtnStop
check node BattleUILayer/GrpMiniMap/MiniMap/HeroMarker
check text BattleUILayer/GrpBoss/TxtBarNum ""
# --- end of the battle HUD block
# The scene's villager came in at its NPC point.
check log NPC 3001 (2) enters at (360, 64)
# ---- The opening plot of level 1001 (plot layer, talk dialog) ---------------
# 0.2 s into the battle the plot takes the hero: the cinema bars slide in and
# the hero speaks in the talk dialog (his portrait slides in from the left,
# his gold name, two lines revealed one after the other); the section's end
# shows the touch hint and the skip button. A touch goes on to the girl's
# answer from the right; the skip ends the plot: the dialog and the bars go
# and the hero is the player's again.
wait log plot 904 has the hero
check log plot layer: bars in
wait log plot 904 section 1 ended
check log plot layer: talk dialog left "Hero": "The camp is behind us.\nThe forest road starts here."
check text PlotLayer/TalkDialog/Name Hero
check node PlotLayer/TalkDialog/Portrait
check node PlotLayer/TopBar
check text PlotLayer/TouchHint/HintText Touch the screen to go on
check node PlotLayer/Skip
tap 400 240
wait log plot 904 section 2
wait log plot 904 section 2 ended
check log plot layer: talk dialog right "Girl"
check text PlotLayer/TalkDialog/Name Girl
tap node PlotLayer/Skip
wait log plot 904 ended
check log plot 904 skipped
check log plot layer: bars out
check log plot layer: destroy
wait 0.5s
# ---- end of the opening plot
# The controls: the fixed joystick, attack, jump and dash. The hero runs the
# light chain (taps on attack: the second, pressed in the first one's input
# window, starts as the first lets go; then it stands again), jumps twice (a
# third tap finds no jump left), and walks right on the pad and stops.
check node InputLayer/JoystickPad/sneakyJoystick
check no-node InputLayer/JoystickPad/padStick
check node InputLayer/BtnAttack
check node InputLayer/BtnDash
tap node InputLayer/BtnAttack
wait 0.25s
tap node InputLayer/BtnAttack
wait 1.2s
check log hero action attack_light_1 after stand_1
check log hero buffers attack_light_2 after attack_light_1
check log hero: buffered attack_light_2 starts
check log hero: state 2 -> 1
tap node InputLayer/BtnJump
wait 0.15s
tap node InputLayer/BtnJump
wait 0.1s
tap node InputLayer/BtnJump
wait 1
check log hero jumps at vy 1361 (1 jumps left)
check log hero jumps at vy 1166 (0 jumps left)
check no-log hero jumps at vy 1166 (-1 jumps left)
wait 2s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
wait 0.5s
check log hero: state 1 -> 9
check scene BattleScene
# NPCs: the villager's talk button shows while the hero stands by him.
check log NPC 3001 (2) shows its button
check node SceneCanvas/BattleLayer/Npc3001/BtnNpc
# The first wave (two bandits) comes in at the map's first two spawn
# points; a bandit wanders, notices the hero, chases it, closes in warily
# and swings at it.
wait 8s
# The camera followed the walk: the view scrolled right and came to rest.
check log the view scrolled right from x 0 to x
check log scene 10011: wave 1 of 2 spawns 2 mobs
check log mob 1101 (1) enters at (600, 64)
check log mob 1101 (2) enters at (950, 64)
check log mob 1101 (1): state 1 -> 16
check log mob 1101 (1): state 16 -> 17
check log mob 1101 (1): state 17 -> 23
check log mob 1101 (1) casts skill 50101
# The hero walks to them on the pad and holds attack (a press at once and
# every 0.2 s) until both fall.
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 1s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 3s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 1s
# Until both have fallen, whichever way the fight went.
down node InputLayer/BtnAttack
wait log level 1001: a mob is killed (2 kills)
up node InputLayer/BtnAttack
wait 1s
check log mob 1101 (1): state 3 -> 4
check log level 1001: a mob is killed (2 kills)
# ---- The post effects (post-effect nodes) ------------------------------------
# The fourth light slash of the held attack drew its distortion behind its
# arc, and its hit asked the scene for the screen's shock wave.
check log after-image of "shock"
check log screen effect waveShader for 0.9s
# ---- end of the post effects
# A fallen bandit's loot (a herb or a gold pouch) was given to the hero as
# the bandit fell, and flew into him.
check log pickup 1000: item
check log x 1 credited to the hero
check log pickup 1000: item 2000
check log reaches the hero
# The hero walks back left into the thorns by the forest's edge, which hit
# him a tenth of a second after he steps in.
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 1.5s
up node InputLayer/JoystickPad -100 0
wait 1s
check log area at (0, 64) hits the hero with skill 50402
# Their two kills bring the second wave; the hero holds attack on the near
# bandit, then walks on to the spear-thrower and holds attack again, until
# the wave falls too and the scene opens.
check log scene 10011: wave 2 of 2 spawns 2 mobs
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 0.1s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
wait 0.1s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 0.1s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
wait 0.1s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 0.1s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
wait 0.1s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 0.1s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
wait 0.1s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 0.1s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
wait 0.1s
wait 1s
# Until the wave has fallen, whichever way the fight went.
down node InputLayer/BtnAttack
wait log level 1001: a mob is killed (4 kills)
up node InputLayer/BtnAttack
wait 1s
check log level 1001: a mob is killed (4 kills)
# NPCs: a herb bush came in by the villager 10 s into the scene; with the
# hero beside it, a tap on its button has him collect, and the bush pays
# its two lottos with a prompt and goes.
check log NPC 3003 (3) enters at (360, 64)
check log NPC 3003 (3) shows its button
tap node SceneCanvas/BattleLayer/Npc3003/BtnNpc
wait 1.5s
check log the hero collects at NPC 3003
check log NPC 3003 gives item
check log prompt tip: Received
check no-node SceneCanvas/BattleLayer/Npc3003
# The hero walks right, jumps onto the box and on, to the door, and takes
# it with Up: the level's second scene, on forest_b, at its door_left.
wait 0.5s
joy press right
wait 0.2s
joy tap jump
wait 6s
joy release right
wait 0.5s
joy press up
wait 0.3s
joy release up
wait 0.5s
check log portal taken at
check log scene 10011: change to scene 10012 at portal door_left
check log level 1001: map "forest_b" on stage
check log scene 10012 entered at portal door_left
check log scene 10012: wave 1 of 2 spawns 3 mobs
# The control layout panel: attack, jump and dash dragged by name onto the
# three places, the floating pad onto the joystick's; saved as "1235".
panel 33
wait 2
check node KeySetPanel/GrpOption/Slot4
down node KeySetPanel/GrpOption/Img1
move node KeySetPanel/GrpOption/Slot1
up node KeySetPanel/GrpOption/Slot1
down node KeySetPanel/GrpOption/Img2
move node KeySetPanel/GrpOption/Slot2
up node KeySetPanel/GrpOption/Slot2
down node KeySetPanel/GrpOption/Img3
move node KeySetPanel/GrpOption/Slot3
up node KeySetPanel/GrpOption/Slot3
tap node KeySetPanel/GrpOption/Btn1
wait 2
check log Fill every place before saving the layout.
down node KeySetPanel/GrpOption/Img5
move node KeySetPanel/GrpOption/Slot4
up node KeySetPanel/GrpOption/Slot4
tap node KeySetPanel/GrpOption/Btn1
wait 2
check log control layout "1235" stored
check no-node KeySetPanel
check node InputLayer/JoystickPad/padStick
# The end of level 1001: on the joystick and the attack button the hero
# fights the second scene's two waves (three bandits, then a bandit and
# their chief) until the last falls; the end zooms back from 1.3 and holds,
# the level is graded and paid (its gold and experience by grade, the first
# clear's and the grade's draws into the bag), and the success overlay
# (type 3) shows, and leads to the victory panel.
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait log level 1001: a mob is killed (6 kills)
joy press right
wait 0.2s
joy tap jump
wait 1.5s
joy release right
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.5s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait log level 1001: a mob is killed (7 kills)
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 0.3s
up node InputLayer/JoystickPad -100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 0.3s
up node InputLayer/JoystickPad -100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 0.3s
up node InputLayer/JoystickPad -100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 0.3s
up node InputLayer/JoystickPad -100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 0.3s
up node InputLayer/JoystickPad -100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 0.3s
up node InputLayer/JoystickPad -100 0
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait log level 1001: finished
check log level 1001: a mob is killed (9 kills)
check log enter start slow Motion 0.900000
check log level 1001: first clear, lottery 131 draws 1 rewards
check log level 1001: reward 200008 x 1 into slot
wait log level 1001: the end zoom is over; the result follows
check node ShadowLayer
# ---- The victory panel (battle end) ------------------------------------------
# The success overlay's result opens the victory panel (panel 24) over the
# held battle: the level's figures, the score counting up and the grade,
# then the buttons; its back button goes back to the camp the fight was
# entered from, where the hero stands at the road to the world map, and Up
# takes it: the menu.
check log level 1001 won: panel 24
wait 4s
check text WinPanel/GrpRight/Txt2 Bandits have been seen on the forest road.
check node WinPanel/BtnNext
check node WinPanel/BtnAgain
check log guide trigger 3 "1001"
tap node WinPanel/BtnBack
wait log level 1000: the battle runs
wait 1s
joy press up
wait 0.3s
joy release up
wait scene MenuScene
check log portal exit leads to the world map
check node WorldMapPanel
# The home town: its button bar; the magic weapons are still closed. A safe
# level, its only control is the pad, floating as the layout says.
battle 999
wait scene BattleScene
check log level 999: the battle runs
check no-node InputLayer/BtnJump
check no-node InputLayer/BtnAttack
check node InputLayer/JoystickPad/padStick
check node MainLayer/HomeButton/Btn6
tap node MainLayer/HomeButton/Btn6
wait 5
check log prompt: The magic weapons open once level 1060 is cleared.
check no-node MagicWeaponPanel
check scene BattleScene
# The hero screen from the home bar: its attributes tab, one point onto
# strength, then its back button.
tap node MainLayer/HomeButton/Btn1
wait 1.2s            # taps wait for the screen's first second
check node HeroPropPanel
tap node HeroPropPanel/BtnProp
wait 2
tap node HeroPropPanel/BtnAddProp0
wait 2
check text HeroPropPanel/TxtPropAdd0 +1
tap node HeroPropPanel/BtnBack
wait 1.5s            # it slides out, then the black fade
check no-node HeroPropPanel
check scene BattleScene
# The skill screen from the home bar: Whirlwind's book, one level for its
# gold, then into the third skill slot through the chooser; back to the
# list, then closed.
tap node MainLayer/HomeButton/Btn3
wait 1.2s            # taps wait for the screen's first second
check node HeroSkillPanel
tap node HeroSkillPanel/Book600015
wait 2
check text HeroSkillPanel/GrpCenter/Txt5 Whirlwind
check text HeroSkillPanel/GrpCenter/Txt7 1
tap node HeroSkillPanel/BtnShengJi
wait 2
check log skill 10015 rises to level 2
check text HeroSkillPanel/GrpCenter/Txt7 2
tap node HeroSkillPanel/BtnWeiXue
wait 2
check node HeroSkillPanel/SkillChooser
tap node HeroSkillPanel/Slot2
wait 2
check log skill 10015 into slot 2
tap node HeroSkillPanel/BtnBack
wait 2
tap node HeroSkillPanel/BtnBack
wait 1.5s            # the black fade
check no-node HeroSkillPanel
# The equipment workshop from the home bar: the strengthen tab with nothing
# worn yet, the mount tab's list sliding in, the swallow tab, whose swallow
# button does nothing without a gem, then its back button.
tap node MainLayer/HomeButton/Btn2
wait 2
check node EquipStrengthenPanel/GrpCenter/GrpStrengthen/BtnStrengthen
check text EquipStrengthenPanel/GrpStrengthen/Txt5_0 Cost (gold):
check text EquipStrengthenPanel/GrpStrengthen/TxtTitle1 ""
tap node EquipStrengthenPanel/GrpProp/BtnMount
wait 0.5s
check node EquipStrengthenPanel/GrpMount/RGrpEquip
check text EquipStrengthenPanel/GrpMount/TxtPropNum ""
tap node EquipStrengthenPanel/GrpProp/BtnDevour
wait 2
check node EquipStrengthenPanel/GrpCenter/Gem/GrpLeftGem/BtnTunShi
tap node EquipStrengthenPanel/Gem/BtnTunShi
wait 2
check text EquipStrengthenPanel/Gem/TxtMoney ""
tap node EquipStrengthenPanel/BtnBack
wait 1s              # the black fade
check no-node EquipStrengthenPanel
check scene BattleScene
# Last, over the home town: the treasure lottery, whose box 2 opens for its
# first single draw (5 diamonds), and the obtained-items pop-up shows what
# came out until it is confirmed; then the mystery shop and its offers.
panel 18
wait 1s
check text GrpTreasure2/TxtName Gem Chest
tap node GrpTreasure2/BtnBuy1
wait 1s              # the box opens (0.6 s)
check node ItemResultPanel/BtnSure
tap node ItemResultPanel/BtnSure
wait 1s
check no-node ItemResultPanel
tap node TreasurePanel/BtnBack
wait 1s
check no-node TreasurePanel
panel 16
wait 1s
check node MysteryShop/GrpItem9/BtnBuy
check node MysteryShop/Btn1
tap node MysteryShop/BtnBack
wait 1s
check no-node MysteryShop
# ---- The bagua board, its re-roll and the bag (bag, bagua screens) -----------
# The hero walks into the bagua peddler at the town's first NPC point, who
# gives eight pieces of the first board (a gold and a violet one for the
# first place, lesser ones for the first two places) and goes; the collect
# carries the hero on to the second NPC point. The bagua master there opens
# the board (panel 4), where the gold piece, first in the list, is worn; the
# violet one of the same place then opens beside it, and the worn half's
# re-roll button opens the re-roll screen (panel 5): one roll, its highlight,
# and the draw kept. The storekeeper beside him opens the bag on its bagua
# tab ("15|2"), whose first piece is sold from its tips.
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.4s
up node InputLayer/JoystickPad 100 0
wait 2s              # the hero collects
check log NPC 3011 gives item 600115 x 1
check no-node SceneCanvas/BattleLayer/Npc3011
tap node SceneCanvas/BattleLayer/Npc3012/BtnNpc
wait 1.5s            # taps wait for the board's first second
check node BaguaPanel
check text BaguaPanel/TxtBaGuaName Azure Dragon
tap node BaguaPanel/RGrpBaGua/SlotUI
wait 0.5s
tap node GrpBaGuaTipsRight/BtnEquip
wait 0.5s
check node BaguaPanel/GrpSlotBaGua0/SlotUI
tap node BaguaPanel/RGrpBaGua/SlotUI
wait 0.5s
check node GrpBaGuaTipsLeft/BtnXiLian
tap node GrpBaGuaTipsLeft/BtnXiLian
wait 0.5s
check node BaguaFreshPanel/GrpXiLian
tap node BaguaFreshPanel/GrpXiLian/BtnXiLian
wait 10s             # the highlight runs, slows and blinks on the draw
check node BaguaFreshPanel/GrpXiLianOK
tap node BaguaFreshPanel/BtnOk
wait 0.5s
check no-node BaguaFreshPanel
tap node BaguaPanel/BtnBack
wait 1.5s            # the list slides out, then the black fade
check no-node BaguaPanel
tap node SceneCanvas/BattleLayer/Npc3013/BtnNpc
wait 1s
check node BagPanel/BaguaTipsUI
tap node BagPanel/BaguaTipsUI/BtnSell
wait 0.5s
check log prompt: Sell for
tap node BagPanel/BtnBack
wait 1s
check no-node BagPanel
# ---- The pet screens (pet shop, pet list, formation) --------------------------
# The demo's archive owns no pet yet, so the pet list (panel 3) would not
# open. The pet shop (panel 29) needs none: a hundred pet souls from its
# soul pop-up for 10 diamonds, then the first goods of its first tab, the
# Fox Cub charm for 50 souls, which brings the cub at once. Now the pet list
# shows it and the formation (panel 26) opens with its four places.
panel 29
wait 1s
check text PetExChangePanel/TxtNum 0
tap node PetExChangePanel/Btn5
wait 1s
check text PetSoulExchangePanel/txNum 100
tap node PetSoulExchangePanel/BtnSell
wait 0.5s
check text PetExChangePanel/TxtNum 100
tap node PetSoulExchangePanel/BtnQuXiao
wait 0.5s
check no-node PetSoulExchangePanel
tap node PetExChangePanel/BtnBuy
wait 0.5s
check text PetExChangePanel/TxtNum 50
tap node PetExChangePanel/BtnBack
wait 1s
check no-node PetExChangePanel
panel 3
wait 1s
check text PetPropPanel/TxtPetName Fox Cub
check text PetPropPanel/TxtPetNum 1/50
check text PetPropPanel/TxtPetLV LV1
tap node PetPropPanel/BtnBack
wait 1s
check no-node PetPropPanel
panel 26
wait 1s
check node PetRelationPanel/SlotGem3
check text PetRelationPanel/TxtPropNum4 +0
tap node PetRelationPanel/BtnBack
wait 1s
check no-node PetRelationPanel
# ---- The pet expedition (pet expeditions, picker) --------------------------------
# Chapter 1's expedition (panel 27 "1", what the world map's entrance opens;
# the demo owns its first pet only here in the town): the empty first place
# opens the picker, whose only row is the Fox Cub with its expedition
# talent; chosen and closed, the cub stands in the first place and the
# chance shows. The start needs the server clock: with the demo's peer the
# five seconds count down and the claim asks the clock again (the peer's
# clock stands still, so nothing is due yet); without a server the start
# waits for the clock's answer. The frame's back button closes the screen.
panel 27 1
wait 1s
check text PetDiscoveryPanel/Txt3 0%
tap node PetDiscoveryPanel/PetDiscoverSlot/Btn0
wait 0.5s
check node PetChoosePanel/BtnChoose
tap node PetChoosePanel/BtnChoose
wait 0.5s
tap node PetChoosePanel/BtnSell
wait 0.5s
check no-node PetChoosePanel
check node PetDiscoveryPanel/PetDiscoverSlot/petFigure
tap node PetDiscoveryPanel/BtnBattle
wait 6s
tap node PetDiscoveryPanel/BtnDone
wait 1s
tap node PetDiscoveryPanel/BtnBack
wait 1s
check no-node PetDiscoveryPanel
# ---- end of the pet expedition
# ---- The six-paths tower (tower) -----------------------------------------------
# Over the home town the tower (panel 8): floor 1 with the hero on the first
# of its ten platforms, the best floor's level, one reset and the ticket
# count (none yet). Its reset does nothing at best floor 1; its sweep waits
# for the server day (this run has no server: the tap only asks again).
# The frame's back button closes it.
panel 8
wait 1s              # taps wait for the tower's first half second
check text LunHuiPanel/Text6 Path 1
check text LunHuiPanel/TxtMaxLevel Tower floor 1: Gate of Dust
check text LunHuiPanel/TextNum 1/1
check node LunHuiPanel/Tower/Hero
check text LunHuiPanel/GrpFuMoLing/Txt5 0
tap node LunHuiPanel/BtnChongZhi
wait 0.5s
check no-node AlertPanel
tap node LunHuiPanel/BtnBack
wait 1s              # the black fade
check no-node LunHuiPanel
# ---- end of the six-paths tower
# ---- The chivalry quests (chivalry quest panel) -------------------------------
# The town's quest list: the first quest selected with its description, a
# quest of a higher hero level names it; a tap shows another quest; closed.
panel 9
wait 2
check text JusticePanel/Quest1001/TxtXiaYi Swift blade
check text JusticePanel/Txt0Num Bandits block the forest road: clear it fast.
check text JusticePanel/Quest1004/TxtTitle0 Needs hero level 30
tap node JusticePanel/Quest1002
wait 1
check text JusticePanel/Txt0Num The ford is watched: cross it without a scratch.
tap node JusticePanel/BtnClose
wait 1
check no-node JusticePanel
# ---- end of the chivalry quests
# ---- The forge and its assisting pets (forge) ----------------------------------
# Beside the bagua master the forge porter hands over a recipe book, forge
# coal, spirit ink and the charms of two forge pets, who come at once. The
# forge master opens the forge on its magic items ("7|2"): its first recipe,
# the Red Potion, is learned with the book; two pets of the chooser stand
# in the first two pet slots and their forging reaches what the potion asks,
# so it is forged from the coal, the ink and its gold. The gem engraver
# beside him opens the gem engraving ("7|1") on the Ruby Chip.
tap node SceneCanvas/BattleLayer/Npc3018/BtnNpc
wait 1.5s
check log NPC 3018 gives item 200411 x 1
check no-node SceneCanvas/BattleLayer/Npc3018
tap node SceneCanvas/BattleLayer/Npc3017/BtnNpc
wait 1s
check node ForgePanel
check text ForgePanel/GrpLearn/TxtReqMaterialNum1 1/1
tap node ForgePanel/BtnMingKe
wait 0.5s
check log recipe 601 learned with book 200411
check text ForgePanel/GrpItemDes/TxtReqAblityNum 0/2
tap node ForgePanel/BtnPet1
wait 0.5s            # the chooser slides down
check node ForgePanel/GrpPetChoose/PetRow0/BtnChoose
tap node ForgePanel/PetRow0/BtnChoose
wait 0.2s
tap node ForgePanel/PetRow1/BtnChoose
wait 0.2s
tap node ForgePanel/GrpPetChoose/BtnOk
wait 0.5s
check node ForgePanel/PetFigure
tap node ForgePanel/BtnMingKe
wait 0.5s
check log recipe 601 forged: item 401001
tap node ForgePanel/BtnBack
wait 1s              # the black fade
check no-node ForgePanel
tap node SceneCanvas/BattleLayer/Npc3016/BtnNpc
wait 1s
check text ForgePanel/GrpDiamondDes/TxtItemName Ruby Chip
tap node ForgePanel/BtnBack
wait 1s
check no-node ForgePanel
# ---- end of the forge
# ---- The level card and the pause menu (battle entry, pause) -----------------
# From the home town the level card of 1001 (panel 10): its title and
# enemies, then its go button into the battle; there the pause menu (panel
# 23, until the HUD's pause button opens it) stops the battle, and its
# continue button lifts it away and lets the battle run on.
panel 10 1001
wait 1
check text BattlePrePanel/TxtTitle Edge of the Forest
check text BattlePrePanel/GrpRight/TxtEnemy1 Mountain Bandit
tap node BattlePrePanel/GrpRight/BtnGo
wait 5s              # through the loading view into the new battle
check scene BattleScene
check log level 1001: the battle runs
check no-node MainLayer/HomeButton
check node InputLayer/BtnAttack
panel 23
wait 1s
check node GamePauseLayer/GrpCenter/BtnContinue
check text GamePauseLayer/TxtEffectMic On
tap node GamePauseLayer/BtnContinue
wait 1s
check no-node GamePauseLayer
# ---- The trial hub and its door (trial times, hub and door) -----------------
# Into the trial hub (level 9003), where the door (panel 37) lists the ten
# trials, only the first open on a new archive, with the archive's fifteen
# trial times; the first row's enter button spends one and goes into trial
# 1 (level 91), leaving a return point to the hub.
battle 9003
wait 1s
wait scene BattleScene
check log level 9003: the battle runs
panel 37
wait 1
check text TrialDoorPanel/TxtNum 15
check node TrialDoorPanel/GrpLevel2/ImgLock
tap node TrialDoorPanel/GrpLevel1/BtnEnter
wait 1
check log trial level 91 entered with weapon 1001; 14 trial times left
wait 5s              # through the loading view into the trial
check log level 91: the battle runs
# ---- The magic-weapon screen (magic-weapon screen and entries) ----------------
# Back in the home town (after the trial, as a bought weapon counts its
# trial as cleared). The home bar's weapon button keeps the weapons closed
# until level 1060: with the option that counts every level as cleared it
# opens the screen (panel 38), and the option goes off again. The screen
# pauses the town while it is open. The Wealth Charm is in the middle, not
# owned yet:
# 1000 magic-weapon points are bought for 10 diamonds (the archive had 300);
# a tap on the left entry brings the last weapon, the Star Lantern, to the
# middle, which is bought for its two missing pieces (its lock breaks once
# they have flown to it; a bought weapon counts its trial, 99, as cleared),
# and one level up spends 100 points; then it is placed in the formation.
battle 999
wait scene BattleScene
check log level 999: the battle runs
option dgnFree 1
tap node MainLayer/HomeButton/Btn6
wait 1.2s
option dgnFree 0
check node MagicWeaponPanel
check log panel 38 pauses the home town
check text MagicWeaponPanel/GrpItemNum/TxtNum 300
tap node MagicWeaponPanel/GrpItemNum/BtnAddItem
wait 0.5s
tap node MagicWeaponPanel/ExchangePop/BtnSell
wait 1s              # the pop-up closes
check log prompt: Code redeemed
check text MagicWeaponPanel/GrpItemNum/TxtNum 1300
tap node MagicWeaponPanel/Spine1/entry0
wait 0.5s            # the slide
check text MagicWeaponPanel/GrpElvesIntroduction/TxtIntroduction0 A lantern of stars.
tap node MagicWeaponPanel/GrpUnlock/BtnUnlock
wait 0.5s
check log alert: Buy this magic weapon for 80 diamonds?
tap node AlertPanel/BtnOk
wait 4s              # the pieces fly, the lock breaks
check log magic weapon 1009 unlocked
check text MagicWeaponPanel/GrpProp/TxtLevel LV1/10
tap node MagicWeaponPanel/GrpLevelUp/BtnLevelUp0
wait 1.5s
check text MagicWeaponPanel/GrpItemNum/TxtNum 1200
# The formation tab: the lantern walks from its list cell to position 0
# (saved at once). The back button returns to the detail tab; the second
# closes the screen, whose change brings the lantern's companion into the
# town.
tap node MagicWeaponPanel/BtnSanCaiZhen
wait 0.5s
tap node MagicWeaponPanel/GrpElvesList/GrpElves
wait 1.2s            # the walk
check text MagicWeaponPanel/GrpSpin0/TxtName Star Lantern
tap node MagicWeaponPanel/BtnBack
wait 0.5s
check node MagicWeaponPanel
tap node MagicWeaponPanel/BtnBack
wait 1s              # the black fade
check log the companion of magic weapon 1009 joins
check no-node MagicWeaponPanel
# ---- end of the magic-weapon screen
# ---- The settings, last (settings screen) ---------------------------------------
# Sound and music on, screen effects and power saving off; the music switch
# goes off (its knob slides, its label turns red "Off"); the exit button
# leads to the title.
panel 22
wait 1s
check text SetPanel/TxtAudio On
check text SetPanel/TxtMusic On
check text SetPanel/TxtElec Off
tap node SetPanel/GrpMusic/BtnOn
wait 0.5s
check text SetPanel/TxtMusic Off
tap node SetPanel/BtnExit
wait scene WelcomeScene
check no-node SetPanel
