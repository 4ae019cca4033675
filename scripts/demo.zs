# The demo session: start-up (splash, notice, logo) to the title, a tap on
# the start area, the archive screen; a tap on the highlighted archive 1
# (empty) makes it, the opening story is declined, the menu scene follows; a
# framed panel opened over the menu shows the archive's gold and closes by its
# back button; then the menu's back key asks before quitting, and the
# question is cancelled; last, the battle of level 1001 with its layer tree.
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
tap node Grp2/BtnCancel   # no opening story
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
# battle world runs, the hero falls to the ground and stands; the joystick
# takes a tap of the attack button.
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
wait 2s
check log the hero landed at (200, 95)
joy tap attack
wait 1
check scene BattleScene
