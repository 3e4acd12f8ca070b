#pragma once
// The start-up module's shared procedures (MGeneral), for the windows and sessions that use
// several of them. Column widths live with the report lists (terminal/shell/column_widths.h).

#include "terminal/app/pane_edits.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/screen_helpers.h"
#include "terminal/sessions/server_file_edits.h"
#include "terminal/sessions/server_times.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/box_helpers.h"
