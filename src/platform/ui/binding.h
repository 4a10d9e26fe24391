#pragma once
// Data binding in one include: the grid and combo models over recordsets, the data-bound controls and
// the binder that ties controls to a recordset's columns.
#include "platform/ui/binder.h"
#include "platform/ui/datacombo.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/maskededit.h"
#include "platform/ui/nullable_date_edit.h"
#include "platform/ui/recordset_model.h"
