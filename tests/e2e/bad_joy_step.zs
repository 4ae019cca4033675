# A joystick step with an operation the script does not know.
wait 1
joy hold attack
