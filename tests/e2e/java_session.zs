# The Java side's callbacks sent from a script, with the side's settings from
# --java: each step is run at the next frame.
java SimsInfo 2
java SendVerifiedInfo i:15
java ReloadInfo ""
java SendAdsPlayStart
wait 1
check frames == 1
