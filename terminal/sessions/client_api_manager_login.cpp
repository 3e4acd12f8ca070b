// The session's login handshake as the operator sees it (waiting mode, connection state, a
// refused login) and the login completion: the account selected, the order panes, the line in
// saveconnected.buf and the distribution decimals.

#include "terminal/sessions/client_api_manager.h"

#include "platform/credential_protector.h"
#include "platform/fault.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/account_list_file.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/order_outcomes.h"
#include "terminal/sessions/remove_account_positions.h"
#include "terminal/sessions/status_text.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/whole_numbers.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace marvane {

namespace {

enum Column { UserColumn = 1, StatusColumn = 2, AccountColumn = 3, NotesColumn = 4, FirstFigure = 5, LastFigure = 11 };

const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

const QString Connected = QStringLiteral("Connected");
const QString InvalidAccount = QStringLiteral("Invalid account");

void emptyColumns(ReportModel &rows, int row, int first, int last)
{
    for (int column = first; column <= last; ++column)
        rows.setText(row, column, QString());
}

} // namespace

QString CClientAPIManager::rowKey() const { return rowkeys::session(m_key); }

std::shared_ptr<CClientAPIManager> CClientAPIManager::self() const
{
    return m_terminal.frmMain().Clients().held(*this);
}

void CClientAPIManager::releaseKept(std::shared_ptr<CClientAPIManager> kept)
{
    if (!kept || kept.use_count() > 1 || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [kept = std::move(kept)] {}, Qt::QueuedConnection);
}

void CClientAPIManager::WaitingMode(orbiton::WaitingModeEnum Mode)
{
    switch (Mode) {
    case orbiton::ConnectingMode: {
        SetStatusText(m_terminal, shellid::WaitingStatus, QStringLiteral("Connecting"));
        ReportModel &rows = m_terminal.frmMain().lvwClients;
        if (const int row = rows.position(rowKey())) {
            rows.setText(row, StatusColumn, QStringLiteral("Connecting"));
            rows.setTextColor(row, StatusColumn, Red);
        }
        break;
    }
    case orbiton::WaitingMode:
        SetStatusText(m_terminal, shellid::WaitingStatus, QStringLiteral("Waiting"));
        SetStatusText(m_terminal, shellid::ConnectionStatus, Connected);
        break;
    case orbiton::NormalMode:
        SetStatusText(m_terminal, shellid::WaitingStatus, QString());
        for (const int item : {100020, 100018, 100019}) {
            if (QAction *action = FindMenuControl(m_terminal, shellid::AccountsPopup, item))
                action->setEnabled(true);
        }
        break;
    default:
        break;
    }
    m_terminal.news().waitingModeChanged(Mode);
}

void CClientAPIManager::ConnectionState(bool IsConnected)
{
    if (m_key > 0) {
        ReportModel &rows = m_terminal.frmMain().lvwClients;
        // A missing row ends the row step only.
        if (const int row = rows.position(rowKey())) {
            rows.setText(row, StatusColumn, IsConnected ? Connected : QStringLiteral("Disconnected"));
            rows.setTextColor(row, StatusColumn, IsConnected ? White : Red);
            if (!IsConnected)
                emptyColumns(rows, row, FirstFigure, LastFigure);
        }
    }
    if (!IsConnected) {
        m_dataLoaded = false;
        m_ordersAnswersDue = 0;
        m_terminal.frmMain().Clients().Outcomes().dropped(*this);
        answersLost();
        // The API object has dropped its data: its symbol views are dead now.
        ReleaseSymbols();
        takeShareOut();
        // A reference away would hold the market watch at its last prices for as long as it is
        // away: the first loaded session takes over, as at the reference's logout. Back again,
        // this session becomes the reference only when it is chosen by that rule.
        TerminalState &state = m_terminal.state();
        const auto reference = state.ReferenceSession.lock();
        if (reference && reference->m_lAccount == m_lAccount)
            state.ReferenceSession = GetFirstLoggedOnSession(m_terminal);
    }
}

void CClientAPIManager::SessionDropped(const QString &Reason, const QString &Detail)
{
    ReportModel &rows = m_terminal.frmMain().lvwClients;
    if (const int row = rows.position(rowKey())) {
        rows.setText(row, NotesColumn, Reason);
        rows.setTextColor(row, NotesColumn, Red);
    }
    m_dropReason = Reason;
    // A session that keeps dropping for one reason would otherwise fill the journal.
    QString line = QStringLiteral("Connection dropped: ") + Reason;
    if (!Detail.isEmpty())
        line += QStringLiteral(" (") + Detail + QLatin1Char(')');
    if (line == m_dropLine)
        return;
    m_dropLine = line;
    journal(line);
}

void CClientAPIManager::clearDropReason()
{
    const QString reason = std::exchange(m_dropReason, QString());
    ReportModel &rows = m_terminal.frmMain().lvwClients;
    const int row = reason.isEmpty() ? 0 : rows.position(rowKey());
    if (row != 0 && rows.text(row, NotesColumn) == reason)
        rows.setText(row, NotesColumn, QString());
}

void CClientAPIManager::InvalidUsernamePassword()
{
    m_terminal.frmMain().Clients().Progress().ended(this);
    ReportModel &rows = m_terminal.frmMain().lvwClients;
    if (const int row = rows.position(rowKey()))
        rows.setText(row, NotesColumn, QStringLiteral("Invalid username or password"));
}

void CClientAPIManager::AllDataAreLoaded()
{
    // Held for the whole handler: the invalid path logs the account out, and what that raises
    // may remove this session.
    std::shared_ptr<CClientAPIManager> kept = self();
    // A fault goes through the seam to the API object, whose connection drops: the account is
    // then not logged on, and its next login completes it.
    try {
        completeLoad();
    } catch (...) {
        releaseKept(std::move(kept));
        throw;
    }
    releaseKept(std::move(kept));
}

void CClientAPIManager::completeLoad()
{
    PlaySound(m_terminal, QStringLiteral("\\sounds\\Connect.WAV"));
    m_terminal.frmMain().Clients().Progress().ended(this);
    clearDropReason();
    const int row = m_terminal.frmMain().lvwClients.position(rowKey());
    if (row == 0)
        return;
    m_terminal.frmaccount().setEnabled(true);
    m_terminal.news().accountDataLoaded();
    TerminalState &state = m_terminal.state();
    if (state.TerminalGMTOffset > 12) {
        state.TerminalGMTOffset = m_api->GMTOffset();
        state.TerminalServerGMTOffset = m_api->ServerGMTOffset();
    }
    const qint32 account = leadingInt32(m_terminal.frmMain().lvwClients.text(row, AccountColumn));
    if (m_api->SelectAccount(account) != orbiton::SuccessResult) {
        // Removed on the way, or no reference session to re-choose: the handler ends here.
        if (!invalidAccount(row))
            return;
    } else {
        appendConnectedLine(row);
    }
    readSettings();
}

bool CClientAPIManager::invalidAccount(int row)
{
    frmMain &accounts = m_terminal.frmMain();
    ReportModel &rows = accounts.lvwClients;
    const QString key = rowKey();
    const QString accountText = rows.text(row, AccountColumn);
    rows.setText(row, NotesColumn, InvalidAccount);
    // The account refused to this session may be another row's, logged on: its rows stay.
    const bool stillTraded = accounts.Clients().AccountLoggedOnElsewhere(m_lAccount, this);
    if (!stillTraded)
        m_terminal.news().accountOrdersDropped(m_lAccount);
    m_terminal.journalLines().Add(accountText + QStringLiteral(" is invalid account"), leadingInt32(accountText), true);
    rows.setTextColor(row, NotesColumn, Red);
    std::shared_ptr<CClientAPIManager> kept = self();
    DisInvalidAcc(QString::number(m_key));
    if (kept && !self())
        return false; // removed while logging out: its row and panes are no longer this session's
    if (!stillTraded)
        RemoveAccountPositions(m_terminal, false, m_lAccount);
    if (const int now = rows.position(key))
        emptyColumns(rows, now, FirstFigure, LastFigure);
    if (!stillTraded)
        m_terminal.news().accountTradingEnded(m_lAccount);
    TerminalState &state = m_terminal.state();
    const auto reference = state.ReferenceSession.lock();
    if (!reference)
        return false;
    const auto stored = accounts.Clients().Item(key);
    if (stored && reference->m_lAccount == stored->m_lAccount)
        state.ReferenceSession = GetFirstLoggedOnSession(m_terminal);
    return true;
}

void CClientAPIManager::DisInvalidAcc(const QString &key)
{
    frmMain &accounts = m_terminal.frmMain();
    const QString rowKey = QLatin1Char('C') + key;
    const auto session = accounts.Clients().Item(rowKey);
    accounts.SelectRow(rowKey);
    accounts.MnuDisconnecte_Click();
    // A session removed on the way gave its key to the next one: that row is not its own.
    if (accounts.Clients().Item(rowKey) != session)
        return;
    if (const int row = accounts.lvwClients.position(rowKey))
        accounts.lvwClients.setText(row, NotesColumn, QStringLiteral("Invalid account ID"));
}

void CClientAPIManager::addToOrderPanes()
{
    m_terminal.news().accountTradingStarted(m_lAccount);
    m_dataLoaded = true;
    // The load ends with the pending orders of the first account, asked with the load, and then
    // with this account's, asked by its selection.
    m_ordersAnswersDue = 2;
    // A session that has not completed a load never holds the market watch: with no loaded
    // reference (none at all, or the first session created, still logged out or loading), the
    // first session to complete its load shows the prices.
    TerminalState &state = m_terminal.state();
    const auto reference = state.ReferenceSession.lock();
    if (!reference || !reference->dataLoaded())
        state.ReferenceSession = self();
}

void CClientAPIManager::appendConnectedLine(int row)
{
    frmMain &accounts = m_terminal.frmMain();
    const ReportModel &rows = accounts.lvwClients;
    if (rows.text(row, NotesColumn) == InvalidAccount || rows.text(row, StatusColumn) != Connected)
        return;
    const QString user = rows.text(row, UserColumn);
    const QString account = rows.text(row, AccountColumn);
    QString entry = user + QLatin1Char(',') + account;
    const QString listFile = accounts.Save ? accounts.loadedFile : accountListPath();
    // Every account that completes its login can trade: a list without its line, a short line
    // or a missing list changes only what is written below.
    addToOrderPanes();
    // The list holds the user name as typed; the row shows it upper-cased.
    const auto same = [](const QString &a, const QString &b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    // A list that cannot be written, or a key that cannot protect, is said; the login stands.
    try {
        for (const QString &line : readAccountList(listFile).value_or(QStringList())) {
            const auto fields = parseAccountListLine(line);
            if (!fields || !same(fields->userName, user) || !same(fields->account, account))
                continue;
            QStringList copied = line.split(QLatin1Char(','));
            copied[1] = protectedField(m_terminal.protector(), copied[1]);
            entry = copied.join(QLatin1Char(','));
            break;
        }
        appendAccountListLine(connectedListPath(), entry);
    } catch (const platform::Fault &fault) {
        SayFileProblem(m_terminal, connectedListPath(), fault);
    }
}

void CClientAPIManager::readSettings()
{
    m_sSettingsFile = platform::localFilePath(QStringLiteral("\\manage\\settings.buf"));
    QString &decimals = m_terminal.state().LotDecimals;
    try {
        if (QFileInfo(m_sSettingsFile).isFile()) {
            const QStringList lines = platform::readTextLines(m_sSettingsFile);
            // An empty file keeps the previous value; an empty first line is read as it is.
            if (!lines.isEmpty())
                decimals = lines.first();
        }
    } catch (const platform::Fault &) {
        // An unreadable file leaves the previous value.
    }
    decimals = decimals.trimmed();
    if (decimals.isEmpty() || !platform::isNumeric(decimals))
        decimals = QStringLiteral("1");
}

} // namespace marvane
