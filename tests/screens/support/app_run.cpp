// The game run of the shell's tests (tests/app/app_fixture.h), compiled into
// this folder's program too: the screens are tested inside the game.
#include "app/support/app_fixture.cpp"
