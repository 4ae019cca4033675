# The Java side's callbacks sent from a script into the running game, with the
# side's settings from --java; each step is run at the next frame.
wait scene WelcomeScene
java SimsInfo 2
java SendVerifiedInfo i:15
java LoginInfo ../escape
java LoginInfo e2e_player
java SendAdsPlayEnd not-a-code
wait 1
check log operator kind 2000
check log age class 2
check log login refused
check log platform login with an accepted account id
# The Java side quits: the game saves and ends; the steps below never run.
java QuitInfo 1
wait 1
check frames == 0
