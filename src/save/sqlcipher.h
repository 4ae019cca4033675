#pragma once
// SQLite with the SQLCipher page codec. The codec's key functions are
// declared only when SQLITE_HAS_CODEC is set.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>
