# The magic-weapon screen in the home town: it opens through the registry
# and pauses the town, shows the first weapon in the middle, slides to the
# next one, shows the formation tab and goes back to the detail (on the
# first weapon again), then
# closes by its back button and lets the town run again.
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
panel 38
wait 1.2s
check node MagicWeaponPanel
check log panel 38 pauses the home town
check text MagicWeaponPanel/GrpElvesIntroduction/TxtIntroduction0 A charm that draws coin.
check node MagicWeaponPanel/GrpUnlock/BtnUnlock
tap node MagicWeaponPanel/Spine2/entry2
wait 0.5s
check text MagicWeaponPanel/GrpElvesIntroduction/TxtIntroduction0 A bell the pets answer.
tap node MagicWeaponPanel/BtnSanCaiZhen
wait 0.3s
tap node MagicWeaponPanel/BtnBack
wait 0.3s
check text MagicWeaponPanel/GrpElvesIntroduction/TxtIntroduction0 A charm that draws coin.
tap node MagicWeaponPanel/BtnBack
wait 1s              # the black fade
check no-node MagicWeaponPanel
check scene BattleScene
