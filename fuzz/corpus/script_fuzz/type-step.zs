panel 20
wait 2
type RankPanel/Grp1/TxtName Wanderer
type RankPanel/Grp1/TxtName
type
tap node RankPanel/Grp1/BtnOk
