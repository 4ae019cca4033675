# The way into a battle and out of it: from the home town the level card of
# 1001 (panel 10) enters the battle by its go button; the HUD's pause button
# opens the pause menu (panel 23), which stops the battle, and its continue
# button lifts it away and lets the battle run on.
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
tap node BattleUILayer/GrpCenterTop/BtnStop
wait 1s
check node GamePauseLayer/GrpCenter/BtnContinue
check text GamePauseLayer/TxtEffectMic On
tap node GamePauseLayer/BtnContinue
wait 1s
check no-node GamePauseLayer
