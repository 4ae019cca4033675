# A pet expedition from start to claim, on a game-server peer whose clock
# runs with the wall clock (the run paces its frames to it): a new archive
# buys diamonds in the main shop, a hundred pet souls and the Fox Cub charm
# in the pet shop; chapter 1's expedition (panel 27 "1") takes the cub
# through the picker, starts on the peer's time, counts its five seconds
# down and, claimed on a fresh answer of the clock, shows its outcome, whose
# button closes it, the expedition idle again with the cub in its place.
wait scene WelcomeScene
wait 1s
tap node startArea
wait 0.5s
tap node GrpSave1
wait 2
tap node Grp2/BtnOk
wait scene MenuScene
wait 1s
panel 21 2
wait 1s
tap node BtnRight
wait 20
tap node GrpPosition3/BtnBuy
wait 20
check text ShopPanel/TxtDiamond 1960
tap node ShopPanel/BtnBack
wait 1s
battle 999
wait scene BattleScene
wait 1s
panel 29
wait 1s
tap node PetExChangePanel/Btn5
wait 1s
tap node PetSoulExchangePanel/BtnSell
wait 0.5s
tap node PetSoulExchangePanel/BtnQuXiao
wait 0.5s
tap node PetExChangePanel/BtnBuy
wait 0.5s
tap node PetExChangePanel/BtnBack
wait 1s
panel 27 1
wait 1s
tap node PetDiscoveryPanel/PetDiscoverSlot/Btn0
wait 0.5s
tap node PetChoosePanel/BtnChoose
wait 0.5s
tap node PetChoosePanel/BtnSell
wait 0.5s
check node PetDiscoveryPanel/PetDiscoverSlot/petFigure
tap node PetDiscoveryPanel/BtnBattle
wait 1s
check log the expedition of chapter 1 starts
wait 6s
tap node PetDiscoveryPanel/BtnDone
wait 1s
check node PetDiscoveryPanel/PetDiscoverResult
check node PetDiscoverResult/RewardList
tap node PetDiscoverResult/BtnSure
wait 0.5s
check no-node PetDiscoveryPanel/PetDiscoverResult
check node PetDiscoveryPanel/PetDiscoverSlot/petFigure
tap node PetDiscoveryPanel/BtnBack
wait 1s
check no-node PetDiscoveryPanel
