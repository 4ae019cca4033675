# The way into a battle and out of it: from the home town the level card of
# 1001 (panel 10) enters the battle by its go button; the HUD's pause button
# opens the pause menu (panel 23), which stops the battle, and its continue
# button lifts it away and lets the battle run on. Then the hero fights both
# scenes of the level on the joystick and the attack button (the demo's
# moves, with the default seed), the level ends, and the victory panel's
# next button enters level 1002.
wait scene WelcomeScene
wait 1s
tap node startArea
wait 0.5s
tap node GrpSave1
wait 2
tap node Grp2/BtnOk
wait scene MenuScene
battle 999
wait scene BattleScene
check log level 999: the battle runs
wait 1s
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
# Level 1001's opening plot: a touch past its first section, then the skip.
wait log plot 904 section 1 ended
tap 400 240
wait log plot 904 section 2 ended
tap node PlotLayer/Skip
wait log plot 904 ended
tap node BattleUILayer/GrpCenterTop/BtnStop
wait 1s
check node GamePauseLayer/GrpCenter/BtnContinue
check text GamePauseLayer/TxtEffectMic On
tap node GamePauseLayer/BtnContinue
wait 1s
check no-node GamePauseLayer
# ---- The fight through both scenes to the victory panel ----------------------
wait 0.5s
tap node InputLayer/BtnAttack
wait 0.25s
tap node InputLayer/BtnAttack
wait 1.2s
tap node InputLayer/BtnJump
wait 0.15s
tap node InputLayer/BtnJump
wait 0.1s
tap node InputLayer/BtnJump
wait 1
wait 2s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.3s
up node InputLayer/JoystickPad 100 0
wait 0.5s
wait 8s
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
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad -100 0
wait 1.5s
up node InputLayer/JoystickPad -100 0
wait 1s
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
wait 1.5s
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
wait 60s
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
wait log level 1001: the end zoom is over; the result follows
wait 4s
check log level 1001: finished
wait log level 1001 won: panel 24
wait 4s
check node WinPanel/BtnNext
tap node WinPanel/BtnNext
wait 5s
check log level 1002: the battle runs

# --- The plot of level 1002's start (chapter 900) ---
# 0.2 s into the battle the plot takes the hero; its first section talks,
# shows a smoke, a screen animation, moves the camera and zooms, then waits
# for a touch. The second brings the slime and the villager, walks the hero
# and waits for a jump; then music, a sound, the zoom back, and the plot
# ends with the hero his own again.
wait log plot 900 has the hero
wait log plot layer: section end
check log plot layer: talk dialog left "Villager": "The wolves came down from the hills."
check log plot step 90001 (chapter 900 section 1, step 30)
tap 400 240
wait log plot 900 section 2
wait log plot step 90013 (chapter 900 section 2, step 50)
wait 0.5s
joy tap jump
wait log plot 900 ended
check log plot layer: bars out
