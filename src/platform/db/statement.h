#pragma once
// The name the writing loops know the layer's statement by: a Query prepared once and run many times with
// new values (a Recordset per row, or a statement parsed per row, would be slow). See query.h.
#include "platform/db/query.h"

namespace db {

using PreparedStatement = Query;

}  // namespace db
