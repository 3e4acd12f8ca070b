/*
 * Builds and owns the terminal's shared objects, creates its single-instance windows on first use,
 * and routes faults to the fault journal or, once the terminal is ending, to standard error. The
 * constructor builds members in declaration order, handing most of them the terminal itself so
 * they reach each other through it. The destructor drops the fault journal and then frmMain before
 * the members go in reverse order. Faults take one of two paths: reportFault for callers inside
 * the terminal, and faultReport's callable, which holds only a weak reference so it may outlive
 * the terminal.
 */
#include "terminal/app/terminal.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/frm_sure.h"
#include "terminal/app/pane_news.h"
#include "terminal/app/question_box.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/sessions_desk.h"
#include "terminal/shell/fault_journal.h"
#include "terminal/shell/shell_ids.h"
#include "trading/infrastructure/file_process.h"
#include "trading/infrastructure/generals.h"
#include "trading/infrastructure/string_values.h"

#include <QtGlobal>

namespace marvane {

// m_runtime is declared before m_refresh and m_generals, so it is already built when they take it.
// The journal lambda goes through journalLines, which creates the journal window when it is first
// called.
Terminal::Terminal(platform::Runtime runtime, std::shared_ptr<const platform::CredentialProtector> protector,
                   Services services, ClientApiFactory apiFactory)
    : m_runtime(std::move(runtime))
    , m_protector(std::move(protector))
    , m_services(std::move(services))
    , m_apiFactory(std::move(apiFactory))
    , m_refresh(std::make_unique<RefreshScheduler>(m_runtime))
    , m_faults(std::make_shared<FaultJournal>([this]() -> JournalLines & { return journalLines(); }))
    , m_news(std::make_unique<PaneNews>(*this))
    , m_desk(std::make_unique<SessionsDesk>(*this))
    , m_journal(std::make_unique<CJournal>(*this))
    , m_openPos(std::make_unique<COpenPos>(*this, shellid::TradePane))
    , m_netPos(std::make_unique<CNetPos>(*this))
    , m_fileProcess(std::make_unique<kestro::CFileProcess>())
    , m_stringValues(std::make_unique<kestro::CStringValues>())
    , m_generals(std::make_unique<kestro::CGenerals>(m_runtime.clock))
    , m_pendingOrds(std::make_unique<CPendingOrds>(*this, shellid::PendingPane))
{
    // A pane that faults while it announces is journalled; the program goes on.
    m_refresh->setFaultReport([this](const QString &text) { reportFault(text); });
}

Terminal::~Terminal()
{
    // From here on a fault is not journalled: the windows go one by one.
    m_faults.reset();
    // The sessions first: their ends disconnect their API objects while every window and
    // shared object still stands.
    m_frmMain.reset();
}

namespace {

// The fallback of both fault paths once no journal is left: a warning through Qt's message
// handler.
void reportWhileEnding(const QString &fault)
{
    qWarning("A fault while the terminal ends: %s", qUtf8Printable(fault));
}

} // namespace

void Terminal::reportFault(const QString &fault, qint32 account, const QString &kind)
{
    // m_faults is null only after the destructor has begun.
    if (m_faults)
        m_faults->report(fault, account, kind);
    else
        reportWhileEnding(fault);
}

std::function<void(const QString &)> Terminal::faultReport() const
{
    // The weak reference does not keep the journal alive: after m_faults is reset, lock fails and
    // the fault goes to standard error. Faults from this path are filed under account 0.
    return [faults = std::weak_ptr<FaultJournal>(m_faults)](const QString &fault) {
        if (const auto journal = faults.lock())
            journal->report(fault, 0);
        else
            reportWhileEnding(fault);
    };
}

TradingNews &Terminal::news() { return *m_news; }

AccountsDesk &Terminal::desk() { return *m_desk; }

std::unique_ptr<ClientApi> Terminal::makeClientApi() const
{
    // An empty factory yields no API object.
    return m_apiFactory ? m_apiFactory(m_runtime) : nullptr;
}

CQuestionBox &Terminal::QuestionBox()
{
    if (!m_questionBox)
        m_questionBox = std::make_unique<CQuestionBox>(*this);
    return *m_questionBox;
}

// Builds the window on the first call with the given arguments; later calls ignore the arguments
// and return the same window.
template <typename Window, typename... Args>
static Window &onFirstUse(std::unique_ptr<Window> &window, Args &&...args)
{
    if (!window)
        window = std::make_unique<Window>(std::forward<Args>(args)...);
    return *window;
}

marvane::frmMain &Terminal::frmMain() { return onFirstUse(m_frmMain, *this); }
marvane::frmaccount &Terminal::frmaccount() { return onFirstUse(m_frmaccount, *this); }
marvane::frmAboutKestro &Terminal::frmAboutKestro()
{
    // Unlike the other windows, this one is built from the service URLs and the file process, not
    // from the terminal.
    return onFirstUse(m_frmAboutKestro, *m_services.urls, *m_fileProcess);
}
marvane::frmJournal &Terminal::frmJournal() { return onFirstUse(m_frmJournal, *this); }
// Creates the journal window if it does not exist yet.
JournalLines &Terminal::journalLines() { return frmJournal(); }
marvane::frmSure &Terminal::frmSure() { return onFirstUse(m_frmSure, *this); }
marvane::frmorder &Terminal::frmorder() { return onFirstUse(m_frmorder, *this); }
marvane::frmlimitorder &Terminal::frmlimitorder() { return onFirstUse(m_frmlimitorder, *this); }
marvane::frmMW &Terminal::frmMW() { return onFirstUse(m_frmMW, *this); }
marvane::frmTrade &Terminal::frmTrade() { return onFirstUse(m_frmTrade, *this); }
marvane::frmNetTrade &Terminal::frmNetTrade() { return onFirstUse(m_frmNetTrade, *this); }
marvane::frmPending &Terminal::frmPending() { return onFirstUse(m_frmPending, *this); }
marvane::frmClosePos &Terminal::frmClosePos() { return onFirstUse(m_frmClosePos, *this); }

frmMdiNew &Terminal::mainWindow() { return onFirstUse(m_mainWindow, *this); }

// Unlike mainWindow, this never creates the main window; it reads false before the first call of
// mainWindow.
bool Terminal::ribbonBuilt() const { return m_mainWindow && m_mainWindow->shell().dockable(); }

} // namespace marvane
