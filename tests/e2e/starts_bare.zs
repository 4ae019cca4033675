# No content but the template and layout packages: no splash, notice, logo
# or "gameConfig.xml". Start-up goes on past each missing piece and reaches
# the title and, from there, an archive and the menu.
wait scene WelcomeScene 20
check log "notice.png" is missing
check log "gameConfig.xml" is missing
tap 400 240
wait 2
tap 400 240          # archive 2, the middle slot
wait scene MenuScene 20
check node WorldMapPanel
