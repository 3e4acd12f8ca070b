/*
 * Runs the terminal's accounts window, a report list with one row per session row key, showing
 * user, connection status, account, notes and summary figures. The constructor builds the list,
 * wires the mouse and inline-editor signals, then calls Form_Load. Form_Load starts a timer, loads
 * the login options, fills the login dialog's server box and empties both account list files. Rows
 * are written through addToListView or renumberListRow, which both end in writeListRow, and
 * writeSummary later fills the figures and marks a row Connected. A right-click works out popup
 * states from the rows' statuses, and a double-click opens the login dialog on the selected row's
 * session.
 */
#include "terminal/sessions/frm_main.h"

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "terminal/shell/row_keys.h"
#include "terminal/sessions/account_list_file.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/sessions/file_problems.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/login_options.h"
#include "terminal/shell/column_widths.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/window_top_most.h"
#include "trading/infrastructure/file_process.h"
#include "trading/infrastructure/string_values.h"

#include <QColor>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

namespace marvane {

namespace {

using namespace accountslist;

// Only the Connected status is drawn in this green; every other status text is red.
const QColor Green(0, 200, 0);
const QColor Red(255, 0, 0);

const QString Connected = QStringLiteral("Connected");
const QString Disconnected = QStringLiteral("Disconnected");
const QString Connecting = QStringLiteral("Connecting");

// The status bar's free-text pane of the main window.
constexpr int MessagePane = 100021;

} // namespace

const QStringList frmMain::ListCaptions = {"Index",   "Username", "Connection Status ", "Account",
                                           "Notes",   "Balance",  "Flt P/L",            "Credit",
                                           "Equity",  "Used Margin", "Margin Level",    "Free Margin"};
// A comma-separated width list; ApplyColumnWidths lays it on the view at each resize.
const QString frmMain::ListColumnWidths = QStringLiteral("4,9,9,10,10,8,8,8,8,8,8,8,8");

QColor frmMain::StatusColour(const QString &status) { return status == Connected ? Green : Red; }
// Only the note "Invalid account" is drawn green; any other note, the empty one included, is red.
QColor frmMain::NoteColour(const QString &note) { return note == QLatin1String("Invalid account") ? Green : Red; }

frmMain::frmMain(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , lvwClients(terminal.refresh())
    , m_terminal(terminal)
    , labelinfo1(QStringLiteral("Note:- No guarantee to deliver your order to the server with the requested prices "
                                "as this depends on your internet speed."),
                 this)
    , labelinfo2(QStringLiteral("         - Trade will be made at  market prices not at the displayed prices."), this)
    , lvwClientsView(this)
    , txteditLo(this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Multi Account Trading (Marvane)"));
    lvwClients.setHeaders(ListCaptions);
    lvwClients.setKeyHandles(QLatin1Char('C')); // rowkeys::session
    // An account's rows are found without a walk over every row: the start and the dialog look
    // each account up before they list it.
    lvwClients.setAccountColumn(AccountColumn);
    // The counter watches only these two columns and counts the rows with no note whose status
    // reads Connected.
    lvwClients.setRowCounter({StatusColumn, NotesColumn}, [](const ReportModel &rows, int row) {
        return rows.text(row, NotesColumn).isEmpty() && rows.text(row, StatusColumn) == Connected;
    });
    lvwClientsView.setReportModel(&lvwClients);
    txteditLo.hide();
    // The two notes stand above the list.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(&labelinfo2);
    layout->addWidget(&labelinfo1);
    layout->addWidget(&lvwClientsView, 1);

    connect(&lvwClientsView, &ReportView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) { lvwClients_MouseDown(button); });
    connect(&lvwClientsView, &ReportView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { lvwClients_MouseUp(); });
    connect(&lvwClientsView, &ReportView::mouseDoubleClicked, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint &) { lvwClients_DblClick(); });
    connect(&txteditLo, &QLineEdit::returnPressed, this, [this] { txteditLo_KeyPress(13); });
    connect(&txteditLo, &QLineEdit::editingFinished, this, [this] { txteditLo_LostFocus(); });

    Form_Load();
}

frmMain::~frmMain() = default;

// The session collection is made on the first call and kept; every later call returns the same
// one.
CClientAPIManagers &frmMain::Clients()
{
    if (!m_clients)
        m_clients = std::make_unique<CClientAPIManagers>(m_terminal);
    return *m_clients;
}

void frmMain::Form_Load()
{
    m_oresizeBoolean = false;
    // Each tick, every 10000 ms, sets SoundTime to true; Form_Load starts it false.
    m_oTimer = m_terminal.runtime().createTimer();
    m_oTimer->setInterval(10000);
    m_tickConnection = m_oTimer->tick.connect([this] { SoundTime = true; });
    m_oTimer->setEnabled(true);
    SoundTime = false;

    // FillServers reads m_loginOptions, so these must be made before it runs.
    m_loginOptions = std::make_unique<CLoginOptions>(m_terminal, m_terminal.FileProcess(), m_terminal.StringValues(),
                                                     m_terminal.state().SavedAccountsPath);
    FillServers();
    m_terminal.news().accountsWindowLoaded();
    // The second call applies ListColumnWidths once m_columnWidths holds them.
    Form_Resize();
    m_columnWidths = ListColumnWidths;
    Form_Resize();

    // Both account lists start empty at every start. They will hold protected passwords, so
    // they are owner-only from creation. A list that cannot be written (a read-only data
    // folder) is said and the terminal goes on without it.
    m_listFile = accountListPath();
    m_connectedFile = connectedListPath();
    // Each file is rewritten empty. A Fault on one is reported and the loop still goes on to the
    // other.
    for (const QString &path : {m_listFile, m_connectedFile}) {
        try {
            platform::writeTextLines(path, {}, platform::FileAccess::OwnerOnly);
        } catch (const platform::Fault &fault) {
            SayFileProblem(m_terminal, path, fault);
        }
    }

    Save = false;
    ValidateData();
}

void frmMain::Form_Resize()
{
    ApplyColumnWidths(lvwClientsView, m_columnWidths);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Unload()
{
    // The login options are released before the terminator is asked to end the program.
    m_loginOptions.reset();
    m_terminal.services().terminator->terminate();
}

void frmMain::setDisplayed(bool value)
{
    m_displayed = value;
    // The shell's accounts pane follows the flag, so the field and the window's state stay
    // together.
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::AccountsPane, value);
}

void frmMain::setMessage(const QString &text)
{
    // The pane is looked up by object name, for example "StatusPane100021"; when no such label
    // exists the text is dropped.
    if (auto *pane = m_terminal.mainWindow().findChild<QLabel *>(QStringLiteral("StatusPane%1").arg(MessagePane)))
        pane->setText(text);
}

namespace {

// Key -1 gives an empty text; other keys are padded to two digits, so 7 gives "07" and 123 stays
// "123".
QString listRowText(qint16 key) { return key == -1 ? QString() : QStringLiteral("%1").arg(key, 2, 10, QLatin1Char('0')); }

} // namespace

void frmMain::addToListView(const QString &userName, qint32 account, bool connected, const QString &summary,
                            const QString &note, qint16 key)
{
    // A key of -1 adds the row with no row key, and so without a session handle.
    const QString rowKey = key == -1 ? QString() : rowkeys::session(key);
    const int row = lvwClients.add(rowKey, listRowText(key), 1);
    // add returns 0 when no row was made; the columns are then left unwritten.
    if (row != 0)
        writeListRow(row, userName, account, connected, summary, note);
}

bool frmMain::renumberListRow(int row, qint16 key, const QString &userName, qint32 account, bool connected,
                              const QString &summary, const QString &note)
{
    // When renew refuses the new key, the row is left as it was and false is returned.
    if (!lvwClients.renew(row, rowkeys::session(key), listRowText(key)))
        return false;
    writeListRow(row, userName, account, connected, summary, note);
    return true;
}

void frmMain::writeListRow(int row, const QString &userName, qint32 account, bool connected, const QString &summary,
                           const QString &note)
{
    lvwClients.setText(row, UserColumn, userName.toUpper());
    // Only Connected or Disconnected is written here; Connecting comes from elsewhere.
    const QString &status = connected ? Connected : Disconnected;
    lvwClients.setText(row, StatusColumn, status);
    lvwClients.setTextColor(row, StatusColumn, StatusColour(status));
    // The account is kept as a number, and rowAccount reads it back.
    lvwClients.setNumber(row, AccountColumn, account, NumberShape::plain());
    lvwClients.setText(row, NotesColumn, note);
    lvwClients.setTextColor(row, NotesColumn, NoteColour(note));
    lvwClients.setText(row, BalanceColumn, summary);
}

void frmMain::refreshsummery_Click(const QString &ClientKey)
{
    RefreshPrice = true;
    // Position 0 means the key names no row, so nothing is written.
    const int row = lvwClients.position(ClientKey);
    if (row != 0)
        writeSummary(row, Clients().Item(ClientKey).get());
}

void frmMain::refreshSummary(CClientAPIManager &session)
{
    RefreshPrice = true;
    // The row is found by the session's own key handle, not by a key text.
    if (const int row = lvwClients.handlePosition(session.key()))
        writeSummary(row, &session);
}

qint32 frmMain::rowAccount(int row) const
{
    // A missing number reads as 0. Otherwise it is rounded to 32 bits, so 1234.6 gives 1235.
    return platform::roundToInt32(lvwClients.number(row, AccountColumn).value_or(0));
}

void frmMain::writeSummary(int row, CClientAPIManager *session)
{
    // Zeroed first, so a null session leaves every figure at 0. The binding names the seven slots
    // of the array.
    double figures[7] = {};
    auto &[balance, fltPL, credit, equity, marginReq, marginLevel, effMargin] = figures;
    if (session)
        session->Summary(rowAccount(row), balance, fltPL, credit, equity, marginReq, marginLevel, effMargin);
    // Figures: their texts are made when a view or a reader asks.
    const double shown[] = {balance, fltPL, credit, equity, -marginReq};
    for (int i = 0; i < 5; ++i)
        lvwClients.setNumber(row, BalanceColumn + i, shown[i], NumberShape::money());
    // The level is scaled to a percentage: 1.5 is stored as 150.
    lvwClients.setNumber(row, MarginLevelColumn, marginLevel * 100, NumberShape::moneyPercent());
    lvwClients.setNumber(row, FreeMarginColumn, effMargin, NumberShape::money());
    // A written summary marks the row Connected whatever status it had before.
    lvwClients.setText(row, StatusColumn, Connected);
    lvwClients.setTextColor(row, StatusColumn, StatusColour(Connected));
}

void frmMain::lvwClients_MouseDown(Qt::MouseButton button)
{
    // Kept for the following mouse-up, which builds the popup only after a right press.
    m_rightClick = button == Qt::RightButton;
    m_terminal.news().marketOrderAmountCleared();
}

// nullopt means no menu. An empty list gives a popup with every item off, and a selected row with
// empty text or an unknown status gives no menu.
std::optional<AccountsPopup> frmMain::popupItems() const
{
    if (!m_rightClick)
        return std::nullopt;
    if (lvwClients.count() == 0)
        return AccountsPopup{};
    const int selected = lvwClientsView.selectedPosition();
    if (selected == 0 || lvwClients.text(selected).isEmpty())
        return std::nullopt;
    const auto anyRow = [this](const QString &status) {
        for (int row = 1; row <= lvwClients.count(); ++row)
            if (lvwClients.text(row, StatusColumn) == status)
                return true;
        return false;
    };
    const QString status = lvwClients.text(selected, StatusColumn);
    AccountsPopup items;
    items.remove = items.removeAll = true;
    // A disconnected row can log in. Logout All is offered only when some row reads Connected.
    if (status == Disconnected) {
        items.login = items.loginAll = true;
        items.logoutAll = anyRow(Connected);
    } else if (status == Connecting) {
        // A row still connecting offers both login and logout items.
        items.login = items.loginAll = items.logout = items.logoutAll = true;
    } else if (status == Connected) {
        // Login All is offered only while some row reads Disconnected.
        items.loginAll = anyRow(Disconnected);
        items.logout = items.logoutAll = true;
    } else {
        return std::nullopt;
    }
    return items;
}

void frmMain::lvwClients_MouseUp()
{
    // The main window applies the states to its context menu 100017 (MGeneral's
    // FindMenuControl) and shows it.
    if (const auto items = popupItems())
        emit accountsPopup(*items);
}

void frmMain::lvwClients_DblClick()
{
    const int selected = lvwClientsView.selectedPosition();
    // Nothing opens without rows or without a selected row.
    if (lvwClients.count() == 0 || selected == 0)
        return;
    class frmaccount &dialog = m_terminal.frmaccount();
    // The dialog is bound to the session's row here, so a later change of selection does not move
    // its target.
    dialog.editRowOf(Clients().Item(lvwClients.key(selected)));
    SetWindowTopMost(dialog, true);
    // The password never shows in clear.
    dialog.txtpassword.setEchoMode(QLineEdit::Password);
    // The password comes from the first session listed for the row's account; with none, the field
    // keeps its text.
    const qint32 account = rowAccount(selected);
    const auto &sessions = Clients().SessionsOf(account);
    if (!sessions.empty())
        dialog.txtpassword.setText(sessions.front()->pass);
    dialog.txtusername.setText(lvwClients.text(selected, UserColumn));
    dialog.txtaccount.setText(lvwClients.text(selected, AccountColumn));
    // show, not a modal run: the main window stays usable while the dialog is open.
    dialog.show();
}

void frmMain::FillServers()
{
    QComboBox &box = m_terminal.frmaccount().CBServer;
    box.clear();
    const QString company = m_terminal.frmAboutKestro().CompanyName();
    // Login option servers are numbered from 1 while the box counts from 0, so server 3 becomes
    // item 2.
    for (qint16 i = 1; i <= m_loginOptions->Servers(); ++i)
        box.addItem(company + QLatin1Char(' ') + m_loginOptions->ServerDesc(i));
    const qint16 current = m_loginOptions->CurrentServerIndex();
    // -1 means the current server is not among the listed ones. The box turns editable and shows
    // its description as free text.
    if (current == -1) {
        box.setEditable(true);
        box.setCurrentIndex(-1);
        box.setEditText(m_loginOptions->CurrentServerDesc());
    } else {
        box.setCurrentIndex(current - 1);
    }
}

void frmMain::loadmainsymbols()
{
    // mainClientListItem names no session, so nothing is added.
    QStringList names;
    // With no such session the names stay empty, but they are still announced.
    if (const auto session = Clients().Item(mainClientListItem())) {
        ClientApi &api = session->ClientAPIF();
        // Symbols are numbered from 1 up to SymbolsCount.
        for (qint32 i = 1; i <= api.SymbolsCount(); ++i) {
            if (const auto symbol = api.SymbolByIndex(i))
                names << symbol->Name();
        }
    }
    m_terminal.news().mainSymbolsListed(names);
}

void frmMain::txteditLoCommit()
{
    // The commit targets the row saved in m_editedRowKey. If that row has gone, the text is
    // dropped and the editor still hides.
    const int row = lvwClients.position(m_editedRowKey);
    if (row != 0)
        lvwClients.setNumber(row, AccountColumn, platform::leadingNumber(txteditLo.text()), NumberShape::plain());
    txteditLo.hide();
}

void frmMain::txteditLo_KeyPress(int keyAscii)
{
    // 13 is the Enter code that returnPressed passes. Enter and focus loss both commit, so one
    // edit can commit twice.
    if (keyAscii == 13)
        txteditLoCommit();
}

void frmMain::txteditLo_LostFocus() { txteditLoCommit(); }

void frmMain::MnuAbout_Click() { m_terminal.frmAboutKestro().ShowForm(); }

void frmMain::MnuConnecte_Click()
{
    // Without a selected row there is nothing to log in.
    const int selected = lvwClientsView.selectedPosition();
    if (selected == 0)
        return;
    // Any failure of LoginClient is swallowed and the window goes on.
    try {
        LoginClient(lvwClients.key(selected));
    } catch (...) {
    }
}

void frmMain::showClosePositions() { m_terminal.news().closePositionsAsked(); }

void frmMain::endProgram() { m_terminal.services().terminator->terminate(); }

void frmMain::enableAccountDialogWhenEmpty()
{
    // The dialog is re-enabled and the message pane cleared only once the list holds no rows.
    if (lvwClients.count() != 0)
        return;
    m_terminal.frmaccount().setEnabled(true);
    setMessage(QString());
}

void frmMain::checkViewItem()
{
    // The shell's view command is ticked to match the displayed flag.
    m_terminal.mainWindow().shell().setViewCommandChecked(shellid::ShowAccounts, m_displayed);
}

} // namespace marvane
