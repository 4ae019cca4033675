# The demo session: start-up (splash, notice, logo) to the title, a tap on
# the start area, archive 1, the menu scene; then the menu's back key asks
# before quitting, and the question is cancelled.
wait scene WelcomeScene
check log scene: LoadingLayer -> WelcomeScene
tap 400 240          # the start area
wait 2
check node BtnSave1
tap 200 240          # archive 1
wait scene MenuScene
check node WorldMapPanel
check log scene: LoadingLayer -> MenuScene
key back             # this edition's menu answers the back key
wait 2
check node AlertPanel
tap 520 160          # cancel
wait 2
check no-node AlertPanel
check scene MenuScene
wait 1s
