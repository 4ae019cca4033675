# The demo session: start-up (splash, notice, logo) to the title, a tap on
# the start area, archive 1, the menu scene; a framed panel opened over the
# menu shows the archive's gold and closes by its back button; then the
# menu's back key asks before quitting, and the question is cancelled; last,
# the battle of level 1001 with its layer tree, the hero walking, jumping
# and attacking, and its first wave of mobs.
wait scene WelcomeScene
check log scene: LoadingLayer -> WelcomeScene
tap 400 240          # the start area
wait 2
check node BtnSave1
tap 200 240          # archive 1
wait scene MenuScene
check node WorldMapPanel
check log scene: LoadingLayer -> MenuScene
panel 19             # the achievement panel, in the common frame
wait 2
check node AchievementPanel/BtnBack
check text AchievementPanel/TxtGold 5000
check text AchievementPanel/TxtDiamond 0
tap node AchievementPanel/BtnBack
wait 1s              # the black fade the panel leaves behind
check no-node AchievementPanel
key back             # this edition's menu answers the back key
wait 2
check node AlertPanel/BtnCancel
tap node AlertPanel/BtnCancel
wait 2
check no-node AlertPanel
check scene MenuScene
wait 1s
# The first level of chapter 1: the battle scene's layers are in place (the
# world canvas with its planes, the HUD, the controls, the touch layer), its
# battle world runs and the hero stands at its spawn point.
battle 1001
wait scene BattleScene
check log level 1001: the battle runs
check node SceneCanvas/FarLayer
check node SceneCanvas/BattleLayer
check node SceneCanvas/WeatherLayer/WeatherHolder
check node SceneCanvas/LightLayer
check node BattleUILayer
check node InputLayer
check node TouchLayer
check no-node ShadowLayer
wait 0.5s
check log the hero landed at (200, 95)
# The hero runs the light chain (the second attack, pressed in the first
# one's input window, starts as the first lets go; then it stands again),
# jumps twice (a third press finds no jump left), and walks right and stops.
joy tap attack
wait 0.25s
joy tap attack
wait 1.2s
check log hero action attack_light_1 after stand_1
check log hero buffers attack_light_2 after attack_light_1
check log hero: buffered attack_light_2 starts
check log hero: state 2 -> 1
joy tap jump
wait 0.15s
joy tap jump
wait 0.1s
joy tap jump
wait 1
check log hero jumps at vy 1361 (1 jumps left)
check log hero jumps at vy 1166 (0 jumps left)
check no-log hero jumps at vy 1166 (-1 jumps left)
wait 2s
joy press right
wait 0.3s
joy release right
wait 0.5s
check log hero: state 1 -> 9
check scene BattleScene
# The first wave (two bandits) comes in to the hero's right; a bandit
# wanders, notices the hero, chases it, closes in warily and swings at it.
wait 8s
check log mob 1101 (1) enters at (550, 95)
check log mob 1101 (2) enters at (700, 95)
check log mob 1101 (1): state 1 -> 16
check log mob 1101 (1): state 16 -> 17
check log mob 1101 (1): state 17 -> 23
check log mob 1101 (1) casts skill 50101
