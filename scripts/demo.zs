# The demo session: start-up (splash, notice, logo) to the title, a tap on
# the start area, archive 1, the menu scene; a framed panel opened over the
# menu shows the archive's gold and closes by its back button; then the
# menu's back key asks before quitting, and the question is cancelled.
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
