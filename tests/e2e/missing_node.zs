# A tap on a node that is not there and a panel the registry cannot open
# fail the run; the text check of a node that is there passes.
wait 2
tap node No/Such/Node
panel 11
check frames == 2
