#pragma once
// CSecurity: the privileges of the user logged in to one API session, a table of 200 yes/no
// flags indexed by privilege id, filled from the server's comma list. The list is read by the
// trading library's privilege table; this class differs from it only in refusing id 0.

#include "platform/event.h"
#include "trading/model/security.h"

#include <QString>

namespace orbiton {

// The named privilege ids; the table answers every id from 1 to 200 alike.
enum PrivsEnum : qint32 {
    OpenAccountsPriv = 1,
    UpdateDeleteAccountsPriv = 2,
    DepositPriv = 3,
    StatementShowPriv = 4,
    OpenClosePositionsPriv = 5,
    UpdateDeletePositionsPriv = 6,
    OpenLimitOrdersPriv = 8,
    ChangeDatesPriv = 18,
    SMSServicesPriv = 21,
    ChattingPriv = 23,
    OptionsSymbolSettingsPriv = 25,
    UpdateDeleteDepWDAJPriv = 28,
    TransferClientsPriv = 29,
    CreateClientsPriv = 30,
    CreateOfficesPriv = 31,
    UpdateDeleteClientsOfficesPriv = 32,
    OnOffAutoLiquidationPriv = 37,
    OnOffSLTPAcceptPriv = 38,
    OnOffLimitStopOrdersAcceptPriv = 39,
    LimitStopOrdersAcceptPriv = 40,
    OnOffAutoBrokerPriv = 42,
    Chatting_ChangePricesPriv = 45,
    Chatting_RejectOrdersPriv = 46,
    Chatting_AcceptOrdersPriv = 47,
    CreateWhiteLabledOfficesPriv = 51,
    LimitStopOrdersIgnorePriv = 53,
    LimitStopOrdersChangePricePriv = 55,
    ConnectedSessionsScreenPriv = 58,
    ManagePositionsPriv = 59,
    ParametersSpreadPriv = 60,
    ChartUsingPriv = 65,
    EmailServicesPriv = 66,
    BroadcastMessagesPriv = 67,
    UpdateDeleteOrdersPriv = 68,
    Chatting_GiveBetterPricePriv = 69,
    WithdrawalPriv = 71,
    AdjustmentPriv = 72,
    CreditInPriv = 73,
    CreditOutPriv = 74,
    ManualOpenClosePositionsPriv = 75,
    FloatingStatusPriv = 80,
    SettledStatusPriv = 81,
    MailboxPriv = 82,
    TransactionLogScreenPriv = 83,
    Report_TransactionsLogPriv = 84,
    Report_NetTradingLotsPriv = 85,
    SystemDealersPriv = 86,
    SystemDealers_EditDealerPrivsPriv = 87,
    SystemDealers_EditDealerInfoPriv = 88,
    SystemDealers_AddDealerPriv = 89,
    SystemDealers_DeleteDealerPriv = 90,
    SystemDealers_ChangeDealerInfoPriv = 91,
    SystemDealers_GrantRevokePrivsPriv = 92,
    SystemDealers_EditGroupPriv = 93,
    SystemDealers_ChangeGroupPriv = 94,
    SystemDealers_AddGroupPriv = 95,
    SystemDealers_DeleteGroupPriv = 96,
    DisconnectClientsPriv = 97,
    DisconnectDealersPriv = 98,
    Report_MoneyTransactionsPriv = 99,
    Report_MOHistoryPriv = 100,
    Report_PendingOrdersPriv = 101,
    Report_NetTradingLotsSymbolsPriv = 102,
    CreateGroupsPriv = 103,
    SymbolAnalysisPriv = 104,
    GeneralSymbolAnalysisPriv = 105,
    OptionsGeneralPriv = 106,
    Report_AccountsStatusPriv = 107,
    OptionsFilteringSetBanksPriv = 108,
    OptionsFilteringAddPriv = 109,
    OptionsFilteringEditPriv = 110,
    OptionsFilteringRemovePriv = 111,
    Report_DetailOpenPosPriv = 112,
    Report_SummaryOpenPosPriv = 113,
    MarketControlPriv = 114,
    ShowOnlineDealersPriv = 115,
    FeedsControlPriv = 116,
    Report_AccountsInfoPriv = 117,
    ParametersOffsetsPriv = 118,
    ParametersMReqPriv = 119,
    ParametersVisiblePriv = 120,
    ParametersCommPriv = 121,
    ParametersMaxMinLotsPriv = 122,
    ParametersGeneralPriv = 123,
    Report_SMSPriv = 124,
    Report_MCallPriv = 125,
    AccountsSummariesPriv = 126,
    ParametersAutoPriv = 127,
    SymbolSettings_NewSymbolPriv = 128,
};

class CSecurity
{
public:
    CSecurity();
    CSecurity(const CSecurity &) = delete;
    CSecurity &operator=(const CSecurity &) = delete;

    // Clears the table, then sets the flag of each listed id in order (the leading number of
    // each element, rounded halves to even); the empty list leaves every flag off. An element
    // that gives no id from 1 to 200 (an empty one included) raises a platform::Fault: the
    // flags set before it stay and ExecuteSecurityPrivs is not raised.
    void UserHasThesePrivs(const QString &PrivsArr);
    // The flag of an id; an id outside 1 to 200 raises a platform::Fault (Subscript).
    bool UserHasPriv(PrivsEnum vPriv) const;

    // Raised at the end of every list read to its end.
    platform::Event<> ExecuteSecurityPrivs;

private:
    kestro::CSecurity m_table;
};

} // namespace orbiton
