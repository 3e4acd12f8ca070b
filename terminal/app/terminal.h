#pragma once
// The terminal's context: one per run (and one per test), owning every single-instance window
// and shared object of the terminal. Nothing of the terminal lives in static singletons.

#include "platform/credential_protector.h"
#include "platform/runtime.h"
#include "terminal/shell/accounts_desk.h"
#include "terminal/shell/culf.h"
#include "terminal/shell/html_help.h"
#include "terminal/shell/local_settings.h"
#include "terminal/shell/refresh_scheduler.h"
#include "terminal/shell/services.h"
#include "terminal/shell/trading_news.h"
#include "terminal/sessions/client_api.h"
#include "terminal/sessions/terminal_state.h"

#include <functional>
#include <memory>

class QWidget;

namespace kestro {
class CFileProcess;
class CGenerals;
class CStringValues;
}

namespace marvane {

class CJournal;
class CNetPos;
class COpenPos;
class CPendingOrds;
class CQuestionBox;
class FaultJournal;
class frmAboutKestro;
class frmaccount;
class frmClosePos;
class frmJournal;
class JournalLines;
class PaneNews;
class SessionsDesk;
class frmMdiNew;
class frmlimitorder;
class frmMain;
class frmMW;
class frmNetTrade;
class frmorder;
class frmPending;
class frmSure;
class frmTrade;

class Terminal
{
public:
    // Every timer of the terminal comes from `runtime`, which is also handed to every API
    // object the terminal creates.
    // `apiFactory` makes the API object of every new account session; without one, no
    // session can be made.
    Terminal(platform::Runtime runtime, std::shared_ptr<const platform::CredentialProtector> protector,
             Services services, ClientApiFactory apiFactory = {});
    ~Terminal();
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    const platform::Runtime &runtime() const { return m_runtime; }
    const platform::CredentialProtector &protector() const { return *m_protector; }
    const Services &services() const { return m_services; }
    RefreshScheduler &refresh() { return *m_refresh; }

    // A new API object for a session; none when the factory cannot make one.
    std::unique_ptr<ClientApi> makeClientApi() const;

    // A fault caught at one of the terminal's traps (the refresh batch, a session's handlers),
    // journalled once per fault and account (FaultJournal). Once the terminal is being destroyed
    // it goes to the standard error instead: the journal may be gone.
    // `kind`: what makes repeats one fault when their texts differ (FaultJournal::report).
    void reportFault(const QString &fault, qint32 account = 0, const QString &kind = {});
    // reportFault for faults of no account, for a trap that outlives the terminal (the
    // application's): the same journal while the terminal stands, the standard error from the
    // start of its end on.
    std::function<void(const QString &)> faultReport() const;

    // Where the sessions tell the panes what happened.
    TradingNews &news();
    // What the panes ask of the account sessions.
    AccountsDesk &desk();

    // The start-up module's shared fields.
    TerminalState &state() { return m_state; }

    // Shared service objects of the start-up procedure.
    Culf &LabelButtons() { return m_labelButtons; }
    CQuestionBox &QuestionBox(); // holds a window: created on first use
    CJournal &Journal() { return *m_journal; }
    COpenPos &OpenPos() { return *m_openPos; }
    CNetPos &NetPos() { return *m_netPos; }
    kestro::CFileProcess &FileProcess() { return *m_fileProcess; }
    kestro::CStringValues &StringValues() { return *m_stringValues; }
    CLocalSettings &LocalSettings() { return m_localSettings; }
    kestro::CGenerals &Generals() { return *m_generals; }
    CPendingOrds &PendingOrds() { return *m_pendingOrds; }
    CHTMLHELP &HtmlHelp() { return m_htmlHelp; }

    // The terminal's single-instance windows, each created on first use.
    class frmMain &frmMain();
    class frmaccount &frmaccount();
    class frmAboutKestro &frmAboutKestro();
    class frmJournal &frmJournal();
    // The journal pane as its writers see it.
    JournalLines &journalLines();
    class frmSure &frmSure();
    class frmorder &frmorder();
    class frmlimitorder &frmlimitorder();
    class frmMW &frmMW();
    class frmTrade &frmTrade();
    class frmNetTrade &frmNetTrade();
    class frmPending &frmPending();
    class frmClosePos &frmClosePos();

    // The main window, created (not loaded) on first use.
    frmMdiNew &mainWindow();
    // Whether the main window exists and its shell (with the ribbon interface) is built.
    bool ribbonBuilt() const;

private:
    platform::Runtime m_runtime;
    std::shared_ptr<const platform::CredentialProtector> m_protector;
    Services m_services;
    ClientApiFactory m_apiFactory;
    std::unique_ptr<RefreshScheduler> m_refresh;
    // Shared with the reports handed out; let go first thing when the terminal ends.
    std::shared_ptr<FaultJournal> m_faults;
    std::unique_ptr<PaneNews> m_news;
    std::unique_ptr<SessionsDesk> m_desk;
    TerminalState m_state;
    Culf m_labelButtons;
    std::unique_ptr<CQuestionBox> m_questionBox;
    std::unique_ptr<CJournal> m_journal;
    std::unique_ptr<COpenPos> m_openPos;
    std::unique_ptr<CNetPos> m_netPos;
    std::unique_ptr<kestro::CFileProcess> m_fileProcess;
    std::unique_ptr<kestro::CStringValues> m_stringValues;
    CLocalSettings m_localSettings;
    std::unique_ptr<kestro::CGenerals> m_generals;
    std::unique_ptr<CPendingOrds> m_pendingOrds;
    CHTMLHELP m_htmlHelp;
    // The docked windows become children of the main window's panes, so it goes after them.
    std::unique_ptr<frmMdiNew> m_mainWindow;
    // The windows, last: they go before the shared objects they use. The accounts window
    // (with the sessions) goes first of all.
    std::unique_ptr<marvane::frmaccount> m_frmaccount;
    std::unique_ptr<marvane::frmAboutKestro> m_frmAboutKestro;
    std::unique_ptr<marvane::frmJournal> m_frmJournal;
    std::unique_ptr<marvane::frmSure> m_frmSure;
    std::unique_ptr<marvane::frmorder> m_frmorder;
    std::unique_ptr<marvane::frmlimitorder> m_frmlimitorder;
    std::unique_ptr<marvane::frmMW> m_frmMW;
    std::unique_ptr<marvane::frmTrade> m_frmTrade;
    std::unique_ptr<marvane::frmNetTrade> m_frmNetTrade;
    std::unique_ptr<marvane::frmPending> m_frmPending;
    std::unique_ptr<marvane::frmClosePos> m_frmClosePos;
    std::unique_ptr<marvane::frmMain> m_frmMain;
};

} // namespace marvane
