# cmake -DZIBFIGHT=... -DZIBSAVE=... -DDATA=... -DCONTENT=... -DSCRIPT=... -P demo_award.cmake
#
# Replays the demo session with a fixed seed over a fresh data folder, then
# reads what its fight of level 1001 left in the archive with zibsave: the
# level's record with the grade the battle logged, the wallet grown by the
# gold that grade pays (what else came in or went out counted by the
# archive's own money totals), both scenes entered, and the draws the battle
# logged into the bag.
file(REMOVE_RECURSE ${DATA})
execute_process(
  COMMAND ${ZIBFIGHT} --data ${DATA} --content ${CONTENT} --script ${SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  string(LENGTH "${out}" len)
  math(EXPR from "${len} - 3000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${out}" ${from} -1 tail)
  message(FATAL_ERROR "${tail}\nthe demo session failed (${rc})")
endif()

function(doc key var)
  execute_process(COMMAND ${ZIBSAVE} get ${DATA}/databases/ZibFight1.db ${key}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zibsave get ${key} failed (${rc})")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# What the battle logged: the grade, the gold it paid, the rewards it put
# into the bag.
if(NOT out MATCHES "level 1001: grade ([0-9]) pays ([0-9]+) gold")
  message(FATAL_ERROR "the battle logged no award")
endif()
set(grade ${CMAKE_MATCH_1})
set(paid ${CMAKE_MATCH_2})
math(EXPR expected "200 * (4 - ${grade}) / 4")
if(grade EQUAL 4)
  set(expected 50)
endif()
if(NOT paid EQUAL expected)
  message(FATAL_ERROR "grade ${grade} paid ${paid} gold, not ${expected}")
endif()
string(REGEX MATCHALL "level 1001: reward [0-9]+ x [0-9]+ into slot" rewards "${out}")
list(LENGTH rewards nrewards)
if(nrewards LESS 2)
  message(FATAL_ERROR "a first clear draws twice; the battle put ${nrewards} rewards into the bag")
endif()

# The level's record.
doc(G_LevelRecord records)
string(JSON n LENGTH "${records}" records)
set(found FALSE)
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  string(JSON id GET "${records}" records ${i} id)
  if(id EQUAL 1001)
    string(JSON g GET "${records}" records ${i} grade)
    if(NOT g EQUAL grade)
      message(FATAL_ERROR "the record of level 1001 holds grade ${g}, the battle ${grade}")
    endif()
    set(found TRUE)
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "no record of level 1001: ${records}")
endif()

# The wallet: 5000 at the start, every gain and spending since in the
# archive's totals; the gains hold the award.
doc(G_Base base)
doc(G_ConsumeRec consume)
string(JSON money GET "${base}" money)
string(JSON added GET "${consume}" moneyaddrec)
string(JSON spent GET "${consume}" moneyminusrec)
math(EXPR wallet "5000 + ${added} - ${spent}")
if(NOT money EQUAL wallet OR added LESS paid)
  message(FATAL_ERROR "money ${money}: 5000 + ${added} - ${spent}, the award ${paid}")
endif()

# Both scenes of the level were entered.
doc(G_SceneFirstEnter scenes)
foreach(scene 10011 10012)
  if(NOT scenes MATCHES "\"sceneId\":${scene}[,}]")
    message(FATAL_ERROR "scene ${scene} is not recorded as entered: ${scenes}")
  endif()
endforeach()

# Every reward is in the bag.
doc(G_Bag bag)
foreach(line ${rewards})
  string(REGEX MATCH "reward ([0-9]+) x" m "${line}")
  set(item ${CMAKE_MATCH_1})
  if(NOT bag MATCHES "\"id\":${item},\"num\":[1-9]")
    message(FATAL_ERROR "reward ${item} is not in the bag: ${bag}")
  endif()
endforeach()
message(STATUS "level 1001: grade ${grade}, ${paid} gold, ${nrewards} rewards in the bag")
