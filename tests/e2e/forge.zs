# The forge from the home town's NPCs: the hero walks to the second NPC
# point, where the forge master opens the forge on its magic items and the
# gem engraver on its gems.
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
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 0.4s
up node InputLayer/JoystickPad 100 0
wait 2s              # the hero collects at the first point and walks on
tap node SceneCanvas/BattleLayer/Npc3017/BtnNpc
wait 1s
check node ForgePanel
check node ForgePanel/ForgeList/Recipe601
check text ForgePanel/GrpLearn/TxtReqMaterialNum1 0/1
tap node ForgePanel/BtnBack
wait 1s
check no-node ForgePanel
tap node SceneCanvas/BattleLayer/Npc3016/BtnNpc
wait 1s
check node ForgePanel/ForgeList/Recipe101
check text ForgePanel/GrpDiamondDes/TxtItemName Ruby Chip
tap node ForgePanel/BtnBack
wait 1s
check no-node ForgePanel
