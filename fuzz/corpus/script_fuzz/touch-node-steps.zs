down node InputLayer/JoystickPad
move node InputLayer/JoystickPad 100 0
move node InputLayer/JoystickPad 1e40 0
up node InputLayer/JoystickPad nan 0
cancel node
down node A/B 1
up node KeySetPanel/GrpOption/Slot4
