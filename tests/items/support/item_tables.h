#pragma once
// The template tables the bag tests play with, put into the process-wide
// content store once (the store keeps the first table of a name), with the
// weapon-skill draws and gem curves loaded from them.
//
// Ids and what they are for:
//   200001 herb: stack 10, colour 1, 5 gold     200002 ore: stack 99, colour 3
//   200003 pearl: stack 5, colour 4             200004 carp: a fish (type 17), colour 2
//   200005 gold pouch: used on pick-up          200006 broken: "stack" 0
//   200007 keepsake: stack 10, cannot be sold   200008 scroll: type 15, colour 2
//   100001 sword: weapon, colour 3, draws 9001, 9002, 9001
//   100002 old sword: weapon, colour 2          100003 cap: helmet (type 2), colour 1, draw 9002
//   100004 odd: type 8, colour 7
//   300001 ruby: exp 10, curve 1                300002 shard: exp 0, curve 1
//   400001-400005 potions: maxTake 5, 3, 5, 5, 5; stack 10
//   700001 talisman: special type 1, "1|10,3|25"
//   600001 bagua piece
//   draws 9001: chances 0, 5, 7 (skills -, 2001, 2002); 9002: chance 4 (skill 2101)
//   curve 1: 100, 150, 200 -> thresholds 100, 250, 450
namespace bagtest {

void installItemTables();

// Language ids the tests look for.
constexpr int kSoldText = 210;

}  // namespace bagtest
