// Every library under src/ but the data layer finds this file in place of the engine's header
// (src/CMakeLists.txt puts its folder first on their include path): SQLite is reached only through
// src/platform/db. Use db::Query (platform/db/query.h), db::Recordset or db::Connection instead.
#error "SQLite is reached only through the data layer (src/platform/db): use db::Query, db::Recordset or db::Connection"
