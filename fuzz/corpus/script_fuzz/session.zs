# A short session: every kind of step, each check expected to pass.
check frames == 0
wait 2
check frames == 2
tap 400 240
down 100 100 1
wait 1
move 120 110 1
wait 0.5s            # 30 frames at 1/60 s
up 120 110 1
cancel 10 10 2       # a touch never begun is ignored
key back
press menu
release menu
wait 1
check frames == 34
check no-node Missing/Node
check no-log no such line was ever logged
