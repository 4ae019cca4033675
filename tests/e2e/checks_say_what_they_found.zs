# Every kind of failing check, each expected to say what it found instead.
wait scene WelcomeScene
check node GrpCenter/NoSuchButton
check scene MenuScene
check log no such text was logged
check no-log scene:
check frames < 10
wait scene MenuScene 0.5     # 30 frames of game time: the title stays
