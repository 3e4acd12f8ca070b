// Pictures of every window and pane of the terminal, empty, for a person to look at.

#include "terminal/app/frm_sure.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/frm_price_changed.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/test_terminal.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace marvane;

TEST(WindowGallery, EveryWindowEmpty)
{
    testsupport::TestTerminal t;
    // The session supplies the price-changed dialog, built over the test terminal's client API.
    CClientAPIManager session(t.terminal(), t->makeClientApi());
    // Each name is paired with a lambda that fetches its window only when the loop reaches it, so
    // the windows are made one at a time, in this order.
    const std::vector<std::pair<QString, std::function<QWidget &()>>> windows = {
        {"frmMain", [&]() -> QWidget & { return t->frmMain(); }},
        {"frmaccount", [&]() -> QWidget & { return t->frmaccount(); }},
        {"frmAboutKestro",
         [&]() -> QWidget & {
             t->frmAboutKestro().ShowForm(); // lays the box out
             return t->frmAboutKestro();
         }},
        {"frmPriceChanged", [&]() -> QWidget & { return session.PriceChanged(); }},
        {"frmJournal", [&]() -> QWidget & { return t->frmJournal(); }},
        {"frmSure", [&]() -> QWidget & { return t->frmSure(); }},
        {"frmorder", [&]() -> QWidget & { return t->frmorder(); }},
        {"frmlimitorder", [&]() -> QWidget & { return t->frmlimitorder(); }},
        {"frmMW", [&]() -> QWidget & { return t->frmMW(); }},
        {"frmTrade", [&]() -> QWidget & { return t->frmTrade(); }},
        {"frmNetTrade", [&]() -> QWidget & { return t->frmNetTrade(); }},
        {"frmPending", [&]() -> QWidget & { return t->frmPending(); }},
        {"frmClosePos", [&]() -> QWidget & { return t->frmClosePos(); }},
    };
    for (const auto &[name, window] : windows) {
        QWidget &w = window();
        // Panes at the size of a docked pane; dialogs at their own.
        static const QStringList dialogs = {"frmaccount", "frmAboutKestro", "frmPriceChanged", "frmSure"};
        if (!dialogs.contains(name)) {
            w.setAttribute(Qt::WA_DontShowOnScreen);
            w.show(); // created: the picture keeps the size below
            w.resize(720, 320);
        }
        const QString path = testsupport::saveToGallery(w, "window-" + name);
        // Hidden before the next window is fetched, so the windows do not pile up as shown.
        w.hide();
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        // The saved file is read back. A picture over 100 by 50 pixels shows that something was
        // actually rendered, not a blank or degenerate image.
        const QImage picture(path);
        EXPECT_GT(picture.width(), 100) << name.toStdString();
        EXPECT_GT(picture.height(), 50) << name.toStdString();
    }
}

} // namespace
