#pragma once
// The public value objects the client API hands to its user: read-only views of the model's
// symbols, positions, orders, accounts and clients, and the account-history record.

#include "client_api/facade/account_history.h"
#include "client_api/facade/o_account.h"
#include "client_api/facade/o_client.h"
#include "client_api/facade/o_open_position.h"
#include "client_api/facade/o_order.h"
#include "client_api/facade/o_symbol.h"
