wait 1
jump 3 4
