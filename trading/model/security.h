#pragma once
// A user's privilege table: 200 flags indexed by privilege id, filled from a comma list.

#include "platform/event.h"

#include <QString>

#include <array>

namespace kestro {

enum PrivsEnum : qint32 {
    NonePriv = 0,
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
    Report_LoginHistoryPriv = 129,
    ShowClientsNames = 131,
};

class CSecurity
{
public:
    static constexpr qint32 MaxPriv = 200;

    // Clears the table, then sets the flag of each listed id in order (the leading number of
    // each element, rounded halves to even). An element that gives no id from 1 to 200 (an
    // empty one included) stops the list with a Subscript fault: the flags set before it stay
    // and no notification follows. A list read to its end raises ExecuteSecurityPrivs.
    void UserHasThesePrivs(const QString &PrivsArr);
    // NonePriv is always held; an id outside 0 to 200 raises a Subscript fault.
    bool UserHasPriv(PrivsEnum vPriv) const;

    platform::Event<> ExecuteSecurityPrivs;

private:
    std::array<bool, MaxPriv> m_privs{};
};

} // namespace kestro
