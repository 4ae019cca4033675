# No content but the template and layout packages: no splash, notice, logo,
# "gameConfig.xml", "option.json", title pictures or archive screen. Start-up
# goes on past each missing piece and reaches the title; a tap there takes a
# first player (the built-in options hold the tutorial) into a new archive 1
# and, its tutorial fight missing, into its menu.
wait scene WelcomeScene 20
check log "notice.png" is missing
check log "gameConfig.xml" is missing
check log the title animation "gameLogin" is missing
tap 400 240          # the start area
wait scene MenuScene 20
check log creating archive 1
check node WorldMapPanel
