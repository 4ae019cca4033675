# The battle controls by touch on a 4:3 screen: level 1001 fought on the
# fixed joystick and the attack button (a hold repeats the attack until the
# first wave falls), then the control layout panel saves "1235" by widget
# name, and the next battle stands on the floating pad, which jumps to a
# thumb that lands near it.
wait scene WelcomeScene
wait 1s
tap node startArea
wait 0.5s
tap node GrpSave1
wait 2
tap node Grp2/BtnOk
wait scene MenuScene
battle 1001
wait scene BattleScene
check log layout "1234": the fixed joystick at (155, 105)
wait 0.5s
check log the hero landed at (160, 59)
# Level 1001's opening plot: a touch past its first section, then the skip.
wait log plot 904 section 1 ended
tap 400 240
wait log plot 904 section 2 ended
tap node PlotLayer/Skip
wait log plot 904 ended
tap node InputLayer/BtnJump
wait 1
check log hero jumps at vy 1361 (1 jumps left)
wait 1s
down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
wait 1s
up node InputLayer/JoystickPad 100 0
wait 0.5s
check log hero: state 9 ->
wait 6s              # the first wave comes in and closes on the hero
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 2s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 2s
down node InputLayer/BtnAttack
wait 3s
up node InputLayer/BtnAttack
wait 1s
check log hero: state 1 -> 2
check log level 1001: a mob is killed (2 kills)
# An incomplete layout is refused; a full one is stored and laid out at once.
panel 33
wait 2
down node KeySetPanel/GrpOption/Img2
move node KeySetPanel/GrpOption/Slot1
up node KeySetPanel/GrpOption/Slot1
down node KeySetPanel/GrpOption/Img1
move node KeySetPanel/GrpOption/Slot2
up node KeySetPanel/GrpOption/Slot2
down node KeySetPanel/GrpOption/Img3
move node KeySetPanel/GrpOption/Slot3
up node KeySetPanel/GrpOption/Slot3
tap node KeySetPanel/GrpOption/Btn1
wait 2
check log Fill every place before saving the layout.
check node KeySetPanel
# Jump and attack swap by a drag between their places.
down node KeySetPanel/GrpOption/Slot1
move node KeySetPanel/GrpOption/Slot2
up node KeySetPanel/GrpOption/Slot2
down node KeySetPanel/GrpOption/Img5
move node KeySetPanel/GrpOption/Slot4
up node KeySetPanel/GrpOption/Slot4
tap node KeySetPanel/GrpOption/Btn1
wait 2
check log control layout "1235" stored
check log layout "1235": the floating pad at (125, 105)
check no-node KeySetPanel
# The next battle keeps the layout: the floating pad jumps to a thumb 150 to
# its right and walks the hero.
battle 1001
wait scene BattleScene
wait 0.5s
check log plot 904 played already
check node InputLayer/JoystickPad/padStick
down node InputLayer/JoystickPad 150 0
wait 1s
up node InputLayer/JoystickPad 150 0
wait 0.5s
check log hero: state 9 -> 1
tap node InputLayer/BtnAttack
wait 1s
check scene BattleScene
