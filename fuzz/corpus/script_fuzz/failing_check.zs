wait 2
check frames == 2
check frames == 3
