// The game-server peer of the platform's tests
// (tests/platform/support/dev_server.h), for the screens that ask the server.
#include "platform/support/dev_server.cpp"
