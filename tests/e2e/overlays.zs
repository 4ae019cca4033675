# The loading view, the menu guide's overlay and the home town's bar, through
# the host as a player meets them: a tip while the menu loads; a guide step
# that lets through only a tap in its hole; a dialog-only step that a tap
# ends only once its text is done; the town's magic-weapon button while the
# weapons are closed.
wait scene WelcomeScene
wait 1s              # the title flies in
tap node startArea
wait 0.5s            # the archive screen fades in
tap node GrpSave1    # the highlighted archive: made at once
wait 2
tap node Grp2/BtnOk       # the story and its guides (no tutorial fight here: the menu)
wait 2
check scene LoadingLayer
check node LoadingPanel/TxtTip
check node LoadingPanel/LoadingSpine
wait scene MenuScene
check log the tip shows "Tip:
wait 1s
option hasGuide 1    # the demo content leaves guides off (no tutorial fight)
panel 22
wait 1s
check node ShadowLayer/Content/GuideHole
tap 400 240          # outside the hole: swallowed, the step stays
wait 10
check node SetPanel
check no-log shadow layer of type 4 done
tap node SetPanel/BtnClose
wait 10
check log shadow layer of type 4 done: flow 9
check node ShadowLayer/Content/TalkDialog2
tap 400 240          # the text still runs: nothing ends
wait 10
check node ShadowLayer/Content/TalkDialog2
wait 2s
check no-node SetPanel  # lifted away and faded out
tap 400 240
wait 10
check no-node ShadowLayer
battle 999
wait scene BattleScene
check node MainLayer/HomeButton/Btn6
tap node MainLayer/HomeButton/Btn6
wait 5
check log prompt: The magic weapons open once level 1060 is cleared.
check no-node MagicWeaponPanel
tap node MainLayer/HomeButton/Btn3
wait 1.2s            # taps wait for the skill screen's first second
check node HeroSkillPanel
check node HeroSkillPanel/Book600015
