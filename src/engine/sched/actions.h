#pragma once
// Every stock action (include this, or the family header you need).
#include "engine/sched/action.h"
#include "engine/sched/basic_actions.h"
#include "engine/sched/composite_actions.h"
#include "engine/sched/ease_actions.h"
#include "engine/sched/node_actions.h"
