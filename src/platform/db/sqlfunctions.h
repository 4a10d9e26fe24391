#pragma once
struct sqlite3;

namespace db {
// Registers on a connection what the program's SQL texts expect of the engine: the Jet functions
// (Format, Year, Month, Day, IIf, Val, Nz, Int, Left, Right, Mid, Len, Trim, UCase, LCase) and Spanish
// text comparison (the NOCASE collation and LIKE: case-insensitive, accents folded, Ñ after N).
void RegisterSqlFunctions(sqlite3* db);
}  // namespace db
