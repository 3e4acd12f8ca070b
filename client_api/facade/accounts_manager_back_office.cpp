// The back-office operations of the manager on the client tree, positions, parameters and
// messages, with the handlers of their answers. Each checks in its order and answers with a
// code; nothing is sent after a refusal.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/view_access.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/manager_reports.h"
#include "platform/numbers.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/clients.h"
#include "trading/model/summaries.h"

#include <QSet>
#include <QStringList>

namespace orbiton {

namespace {

// A comma list of the position operation: no blanks removed, and an empty text has no elements.
QStringList elementsOf(const QString &list)
{
    // Splitting an empty string would give one empty element, so the empty case is handled first;
    // "1,2" gives two elements and "1,,2" gives three.
    return list.isEmpty() ? QStringList() : list.split(u',');
}

// The test relies on enum order: EnableNewsType plus every value from EnableInterestType through
// PrivateNewsType counts as general. These types have no per-symbol value.
bool isGeneralParam(kestro::ParamTypeEnum type)
{
    return type == kestro::EnableNewsType || (type >= kestro::EnableInterestType && type <= kestro::PrivateNewsType);
}

// The privilege that changing a parameter type needs; none for the types not listed.
std::optional<PrivsEnum> privilegeOfParam(kestro::ParamTypeEnum type)
{
    // Types that share a privilege fall through to the same return; the default covers the general
    // types, and every remaining type needs no privilege.
    switch (type) {
    case kestro::SpreadType:
        return ParametersSpreadPriv;
    case kestro::LimitOffsetType:
    case kestro::StopOffsetType:
        return ParametersOffsetsPriv;
    case kestro::InitialMarginReqType:
    case kestro::MaintenanceMarginReqType:
        return ParametersMReqPriv;
    case kestro::VisibleType:
        return ParametersVisiblePriv;
    case kestro::CommissionType:
        return ParametersCommPriv;
    case kestro::MaxLotsType:
    case kestro::MinLotsType:
        return ParametersMaxMinLotsPriv;
    case kestro::AutoBrokerIfLessType:
        return ParametersAutoPriv;
    default:
        return isGeneralParam(type) ? std::optional<PrivsEnum>(ParametersGeneralPriv) : std::nullopt;
    }
}

} // namespace

CallingResultsEnum CAccountsManager::BroadcastMessage(qint32 ClientID, const QString &Message)
{
    // The session check comes first, so a logged-off user gets NoPrivilegeResult even if the
    // client ID is unknown.
    if (!m_dataClient->LogedOn() || !UserHasPriv(BroadcastMessagesPriv))
        return NoPrivilegeResult;
    // The client is looked up by its ID as text, because the clients collection is keyed by
    // strings.
    if (!m_oAccountsTransactions->Clients()->Item(QString::number(ClientID)))
        return InvalidIDResult;
    m_dataClient->ClientServer->BroadcastMessage(ClientID, Message);
    return SuccessResult;
}

// Both IDs must name existing nodes, and the parent must not be a plain client. Only then is the
// transfer sent to the server.
CallingResultsEnum CAccountsManager::TransferClient(qint32 ClientID, qint32 ParentID)
{
    if (!m_dataClient->LogedOn() || !UserHasPriv(TransferClientsPriv))
        return NoPrivilegeResult;
    const auto &clients = *m_oAccountsTransactions->Clients();
    const auto client = clients.Item(QString::number(ClientID));
    if (!client)
        return InvalidIDResult;
    const auto parent = clients.Item(QString::number(ParentID));
    if (!parent)
        return InvalidIDResult;
    // A plain client cannot take children, so this gives InvalidAccountResult before the combined
    // check below.
    if (parent->ClientType() == kestro::CLIENT_TYPE)
        return InvalidAccountResult;
    // The new parent must be neither the client nor any node below it; every term is evaluated.
    const bool validParent = (client->ClientID() != parent->ClientID())
                             & (parent->ClientType() != kestro::CLIENT_TYPE)
                             & !ParentisChild(parent->ClientID(), client->ClientID(), true);
    if (!validParent)
        return NoPrivilegeResult;
    // The local tree is not changed here; only the request goes to the server.
    m_dataClient->ClientServer->ExecuteTransfer(ClientID, ParentID);
    return SuccessResult;
}

// Walks upward from ChildID and returns true once a node's parent ID equals ParentID. For example,
// with client 7 under office 3 under group 1, ParentisChild(7, 1, false) visits 7 (parent 3) and
// then 3 (parent 1), and returns true.
bool CAccountsManager::ParentisChild(qint32 ChildID, qint32 ParentID, bool IncludeME) const
{
    // With IncludeME, a node counts as its own descendant, so a transfer onto itself is also
    // caught here.
    if (IncludeME && ChildID == ParentID)
        return true;
    const auto &clients = *m_oAccountsTransactions->Clients();
    auto node = clients.Item(QString::number(ChildID));
    // A cycle in the parent links would walk forever: a node met twice ends the walk.
    QSet<const kestro::CClient *> visited;
    while (node) {
        if (visited.contains(node.get()))
            return false;
        visited.insert(node.get());
        // The parent ID is read from its text form, keeping only its leading number and rounding
        // it to a 32-bit integer.
        const qint32 nodeParent = platform::roundToInt32(platform::leadingNumber(node->ParentID().toString()));
        if (nodeParent == ParentID)
            return true;
        // A parent ID that names no client ends the loop, and the result is false.
        node = clients.Item(QString::number(nodeParent));
    }
    return false;
}

// Each comma list must hold one element per account, position by position. The whole batch is
// refused if any account ID is unknown.
CallingResultsEnum CAccountsManager::NewPosition(const QString &AccountIDs, const QString &BuySells,
                                                 const QString &Amounts, const QString &SymbolIDs,
                                                 const QString &PriceS, const QString &Notes)
{
    // This method checks only the privilege; it does not check whether the user is logged on.
    if (!UserHasPriv(ManualOpenClosePositionsPriv))
        return NoPrivilegeResult;
    const QStringList accounts = elementsOf(AccountIDs);
    // An empty Notes stands for one empty note, so it fits exactly one account. With two accounts,
    // an empty Notes gives a size of 1 against 2, and the batch is refused.
    const QStringList notes = Notes.isEmpty() ? QStringList{QString()} : Notes.split(u',');
    for (const QString &list : {BuySells, Amounts, SymbolIDs, PriceS}) {
        // An empty AccountIDs is always refused: the accounts list is empty, while notes holds one
        // element.
        if (elementsOf(list).size() != accounts.size())
            return InvalidAccountResult;
    }
    if (notes.size() != accounts.size())
        return InvalidAccountResult;
    QStringList clientIds;
    // Each account ID is mapped to its owning client, so that the client list sent to the server
    // lines up with AccountIDs.
    for (const QString &id : accounts) {
        const auto account =
            m_oAccountsTransactions->AccountByAccountID(platform::roundToInt32(platform::leadingNumber(id)));
        if (!account)
            return InvalidAccountResult;
        clientIds.append(QString::number(account->ClientID()));
    }
    // The original comma texts are sent unchanged, and only the client list is built here.
    m_dataClient->ClientServer->NewPosition(clientIds.join(u','), AccountIDs, SymbolIDs, BuySells, Amounts, PriceS,
                                            1, 0, 0, m_dataClient->LoginUser(), Notes, QString());
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::ClosePosition(qint32 AccountID, qint32 Ticket, double Amount, double Price,
                                                   double RefPrice, double Comm)
{
    // The account is looked up before the privilege check, so an unknown account gives
    // InvalidAccountResult even without the privilege.
    const auto account = m_oAccountsTransactions->AccountByAccountID(AccountID);
    if (!account)
        return InvalidAccountResult;
    if (!UserHasPriv(ManualOpenClosePositionsPriv))
        return NoPrivilegeResult;
    // The client ID comes from the model's account rather than from the caller.
    m_dataClient->ClientServer->ClosePosition(account->ClientID(), AccountID, Ticket, Amount, Price, RefPrice, 1, Comm,
                                              1, 0, m_dataClient->LoginUser());
    return SuccessResult;
}

// Returns false on the first failed check, and nothing is sent in that case. SymbolIDs is an
// in-out argument that general types overwrite.
bool CAccountsManager::ChangeParam(const QString &NodeUsername, kestro::ParamTypeEnum ParamType, bool InheritValue,
                                   const QString &newValue, QString &SymbolIDs)
{
    // m_nodeSlot is shared with the creation calls. The node found here replaces whatever parent
    // an earlier create call recorded there.
    m_nodeSlot = m_oAccountsTransactions->Clients()->ClientByUserName(NodeUsername);
    if (!m_nodeSlot)
        return false;
    // The account ID prefix and postfix are free text. Every other type needs a numeric, non-blank
    // value unless it is inherited.
    const bool freeText = ParamType == kestro::AccountIDPrefixType || ParamType == kestro::AccountIDPostfixType;
    if (!InheritValue && !freeText && (newValue.trimmed().isEmpty() || !platform::isNumeric(newValue)))
        return false;
    // General types apply to all symbols, so the caller's SymbolIDs is replaced by "-1". Other
    // types need a non-negative numeric symbol ID.
    if (isGeneralParam(ParamType))
        SymbolIDs = QStringLiteral("-1");
    else if (!platform::isNumeric(SymbolIDs) || platform::leadingNumber(SymbolIDs) < 0)
        return false;
    // The privilege is checked last, so a bad value or symbol is reported as false in the same way
    // as a missing privilege.
    if (const auto priv = privilegeOfParam(ParamType); priv && !UserHasPriv(*priv))
        return false;
    m_dataClient->ClientServer->ChangeParam(m_nodeSlot->ClientID(), ParamType, InheritValue, newValue, SymbolIDs);
    return true;
}

// Records the parent in m_nodeSlot, which AddCreatedNode later reads when the server's answer
// arrives. Between the call and the answer, another create or ChangeParam call changes that
// parent.
CreateClientResultEnum CAccountsManager::FindNewNodeParent(const QString &ParentUsername, PrivsEnum priv)
{
    // An unknown username is reported before the privilege check, so it gives
    // NotValidParentClientResult even for a user without the privilege.
    m_nodeSlot = m_oAccountsTransactions->Clients()->ClientByUserName(ParentUsername);
    if (!m_nodeSlot)
        return NotValidParentClientResult;
    if (!UserHasPriv(priv))
        return NoPrivilegeClientResult;
    // A plain client has no children.
    if (m_nodeSlot->ClientType() == kestro::CLIENT_TYPE)
        return NotValidParentClientResult;
    return SuccessfulClientResult;
}

CreateClientResultEnum CAccountsManager::CreateClient(const QString &ParentUsername, const QString &FirstName,
                                                      const QString &SecondName, const QString &ThirdName,
                                                      const QString &LastName, const QString &Username,
                                                      const QString &Password, double Phone, const QString &Fax,
                                                      double Mobile, const QString &TelPW, const QString &POB,
                                                      const QString &Country, const QString &Email,
                                                      const QString &Address, bool ShowAsDemo, bool ReadOnlyLogin,
                                                      const QString &TransTag)
{
    // A failed parent or privilege check is passed on unchanged.
    if (const auto found = FindNewNodeParent(ParentUsername, CreateClientsPriv); found != SuccessfulClientResult)
        return found;
    // The names are kept in the scratch client because the server's answer carries only the new
    // ID, and AddCreatedNode builds the node from these fields.
    m_scratchClient->setFirstName(FirstName);
    m_scratchClient->setSecondName(SecondName);
    m_scratchClient->setThirdName(ThirdName);
    m_scratchClient->setLastName(LastName);
    m_scratchClient->setUsername(Username);
    // Phone and Mobile arrive as numbers and are sent as text.
    m_dataClient->ClientServer->CreateClient(m_nodeSlot->ClientID(), FirstName, SecondName, ThirdName, LastName,
                                             Username, Password, platform::numberText(Phone),
                                             platform::numberText(Mobile), TelPW, POB, Fax, Email, Address,
                                             ShowAsDemo, ReadOnlyLogin, Country, TransTag);
    return SuccessfulClientResult;
}

CreateClientResultEnum CAccountsManager::CreateOffice(const QString &ParentUsername, const QString &Name,
                                                      const QString &Username, const QString &Password,
                                                      bool ShowAsDemo, bool ReadOnlyLogin, const QString &Phone,
                                                      const QString &Fax, const QString &Mobile,
                                                      const QString &TelFax, const QString &POB,
                                                      const QString &Email, const QString &Address,
                                                      const QString &TransTag)
{
    if (const auto found = FindNewNodeParent(ParentUsername, CreateOfficesPriv); found != SuccessfulClientResult)
        return found;
    // An office keeps its name in the first-name field, which is the field AddCreatedNode reads
    // for every node type.
    m_scratchClient->setFirstName(Name);
    m_scratchClient->setUsername(Username);
    m_dataClient->ClientServer->CreateOffice(m_nodeSlot->ClientID(), Name, 0, 0, 0, Username, Password, false,
                                             ShowAsDemo, ReadOnlyLogin, Phone, Fax, Mobile, TelFax, POB, Email,
                                             Address, TransTag);
    return SuccessfulClientResult;
}

CreateClientResultEnum CAccountsManager::CreateGroup(const QString &ParentUsername, const QString &Name,
                                                     const QString &Username, const QString &Password,
                                                     bool ReadOnlyLogin, const QString &Phone, const QString &Fax,
                                                     const QString &Mobile, const QString &TelFax, const QString &POB,
                                                     const QString &Email, const QString &Address,
                                                     const QString &TransTag)
{
    if (const auto found = FindNewNodeParent(ParentUsername, CreateGroupsPriv); found != SuccessfulClientResult)
        return found;
    // A group's name is stored in the first-name field, as for an office.
    m_scratchClient->setFirstName(Name);
    m_scratchClient->setUsername(Username);
    m_dataClient->ClientServer->CreateGroup(m_nodeSlot->ClientID(), Name, Username, Password, ReadOnlyLogin, Phone,
                                            Fax, Mobile, TelFax, POB, Email, Address, TransTag);
    return SuccessfulClientResult;
}

CreateAccountResultEnum CAccountsManager::CreateAccount(const QString &Username, qint32 AccountID,
                                                        kestro::AccountTypeEnum AccountType, double InitMargin,
                                                        bool DemoAccount, bool LockedAccount, bool DontLiquidate,
                                                        bool MarginAccount, const QString &TransTag)
{
    // The owning client is looked up before the privilege check, so an unknown username gives
    // ClientNotExistAccountResult first.
    const auto client = m_oAccountsTransactions->Clients()->ClientByUserName(Username);
    if (!client)
        return ClientNotExistAccountResult;
    if (!UserHasPriv(OpenAccountsPriv))
        return NoPrivilegeAccountResult;
    // The answer files the new account under this client.
    m_scratchClient->setClientID(client->ClientID());
    // The flags are recorded on the scratch account so that CreateAccountResultRecieved can add
    // the account with the same values that were sent.
    m_scratchAccount->setAccountType(AccountType);
    m_scratchAccount->setDemoAccount(DemoAccount);
    m_scratchAccount->setDontLiquidate(DontLiquidate);
    m_scratchAccount->setLocked(LockedAccount);
    m_scratchAccount->SummeryInfo()->setMarginAccount(MarginAccount);
    m_dataClient->ClientServer->CreateAccount(client->ClientID(), AccountID, AccountType, InitMargin, DemoAccount,
                                              LockedAccount, m_dataClient->LoginUser(), DontLiquidate, MarginAccount,
                                              TransTag);
    return SuccessfulAccountResult;
}

CallingResultsEnum CAccountsManager::SendSMS(qint32 AccountID, const QString &SMSText)
{
    // The account serves only to find its client; the message is addressed to the client.
    const auto account = m_oAccountsTransactions->AccountByAccountID(AccountID);
    if (!account)
        return InvalidAccountResult;
    m_dataClient->ClientServer->SendSMS(account->ClientID(), SMSText);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::SendSMSToSelectedAccount(const QString &SMSText)
{
    // Uses the account last stored in m_selectedAccount and refuses when there is none.
    if (!m_selectedAccount)
        return InvalidAccountResult;
    m_dataClient->ClientServer->SendSMS(m_selectedAccount->ClientID(), SMSText);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::RequestReport(ManagerReportsTypeEnum ReportType, const QString &Params)
{
    // The request is passed on as is, and the result is always SuccessResult; the report itself
    // arrives by its own path.
    m_dataClient->Reports->RequestReportFromServer(ReportType, Params);
    return SuccessResult;
}

void CAccountsManager::NewPosResultRecieved(const QString &Ret, const QString &)
{
    NewOrderResultEnum result = DoneResult;
    // A comma means the server answered for several positions, and that counts as done. A single
    // "-2" or "-5" maps to its error, and any other single value counts as done. For example, "-2"
    // gives NotEnoughMoney, while "-2,-5" gives DoneResult.
    if (!Ret.contains(u',')) {
        if (Ret == QLatin1String("-2"))
            result = NotEnoughMoney;
        else if (Ret == QLatin1String("-5"))
            result = TradingIsClosed;
    }
    NewPosResult.raise(result);
}

void CAccountsManager::ClosePosResultRecieved(qint32 Ret, const QString &, qint32 OpenTicket)
{
    NewOrderResultEnum result = DoneResult;
    // Listed negative codes and zero map to errors. Every other value, including positive ones,
    // counts as done, and the open ticket goes with the result.
    switch (Ret) {
    case -12:
        result = PositionIsPending;
        break;
    case -10:
        result = PositionIsClosed;
        break;
    case -5:
        result = TradingIsClosed;
        break;
    case -2:
        result = NotEnoughMoney;
        break;
    case 0:
        result = InvalidAmount;
        break;
    default:
        break;
    }
    ClosePosResult.raise(result, OpenTicket);
}

void CAccountsManager::ChangeParamResultRecieved(const QString &NewVal)
{
    // The event is raised with a local copy of the new value, not with NewVal itself.
    QString value = NewVal;
    ChangeParamResult.raise(value);
}

void CAccountsManager::AddCreatedNode(qint32 Ret, kestro::ClientTypeEnum type)
{
    // The parent is the node that FindNewNodeParent last stored in m_nodeSlot, so the answer must
    // follow its own create call.
    const kestro::CClient &parent = pointed(m_nodeSlot);
    const bool client = type == kestro::CLIENT_TYPE;
    // Ret is the new node's ID. Only plain clients carry a second, third and last name, while
    // offices and groups get empty ones. The node takes the parent's commission calculation type.
    m_oAccountsTransactions->AddNewClient(
        Ret, QString(), parent.ClientID(), type, false, kestro::EQUITY_LIQUIDATION, 0, m_scratchClient->FirstName(),
        client ? m_scratchClient->SecondName() : QString(), client ? m_scratchClient->ThirdName() : QString(),
        client ? m_scratchClient->LastName() : QString(), m_scratchClient->Username(), 1, parent.CommCalcType());
}

namespace {

template <typename Handler>
void raiseCreation(CAccountsManager::CreateResultEvent &event, qint32 Ret, const QString &tag, Handler addNode)
{
    // A Ret of -1 means the username was taken. Any other value is the new ID, and the node is
    // added to the model before the event is raised, so listeners already find it.
    CreateClientResultEnum result = UsernameAlreadyExistClientResult;
    if (Ret != -1) {
        addNode();
        result = SuccessfulClientResult;
    }
    // The tag is passed back as a local copy so that the caller can match the answer to its
    // request.
    QString passed = tag;
    event.raise(result, passed);
}

} // namespace

void CAccountsManager::CreateClientResultRecieved(qint32 Ret, const QString &tag)
{
    // The lambda captures by reference and runs only inside raiseCreation, so Ret is still alive
    // when it is used.
    raiseCreation(CreateClientResult, Ret, tag, [&] { AddCreatedNode(Ret, kestro::CLIENT_TYPE); });
}

void CAccountsManager::CreateOfficeResultRecieved(qint32 Ret, const QString &tag)
{
    raiseCreation(CreateOfficeResult, Ret, tag, [&] { AddCreatedNode(Ret, kestro::OFFICE_TYPE); });
}

void CAccountsManager::CreateGroupResultRecieved(qint32 Ret, const QString &tag)
{
    raiseCreation(CreateGroupResult, Ret, tag, [&] { AddCreatedNode(Ret, kestro::OTHER_GROUPS_TYPE); });
}

void CAccountsManager::CreateAccountResultRecieved(qint32 Ret, const QString &tag)
{
    // A Ret of -1 means the account ID was taken, and nothing is added in that case.
    CreateAccountResultEnum result = AccountIDAlreadyExistAccountResult;
    if (Ret != -1) {
        // The flag the creating call recorded and sent, so the model agrees with the server.
        const kestro::CAccount &recorded = *m_scratchAccount;
        // The account is filed under the client ID that CreateAccount recorded, with Ret as its
        // account ID. DontLiquidate is stored as 1 or 0.
        m_oAccountsTransactions->AddNewAccount(m_scratchClient->ClientID(), Ret, recorded.AccountType(),
                                               recorded.DemoAccount(), 0, 0, 0, 0, 0, 0,
                                               recorded.DontLiquidate() ? 1 : 0, 0, recorded.Locked(),
                                               recorded.SummeryInfo()->MarginAccount(), false);
        result = SuccessfulAccountResult;
    }
    QString passed = tag;
    // The tag goes back with the result, as in the node creation answers.
    CreateAccountResult.raise(result, passed);
}

} // namespace orbiton
