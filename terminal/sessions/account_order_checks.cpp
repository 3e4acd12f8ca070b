// The accounts window's order routines, which the order panes share.

#include "terminal/sessions/account_order_checks.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/shell/journal_lines.h"
#include "terminal/shell/key_filter.h"
#include "terminal/shell/whole_numbers.h"

#include <QColor>

namespace marvane {

namespace {

using namespace accountslist;

double number(const QString &text) { return platform::leadingNumber(text); }

// A limit that an empty box does not set: the value must lie above (or below) the hint.
bool above(const QString &box, const QString &hint) { return box.isEmpty() || number(box) > number(hint); }
bool below(const QString &box, const QString &hint) { return box.isEmpty() || number(box) < number(hint); }

bool buyLimits(const EntryOrderFields &f) { return above(f.tp, f.tpHint) && below(f.sl, f.slHint); }
bool sellLimits(const EntryOrderFields &f) { return below(f.tp, f.tpHint) && above(f.sl, f.slHint); }

} // namespace

std::optional<EntryOrderResultText> entryOrderResultText(qint32 code)
{
    auto same = [](const char *text) {
        return EntryOrderResultText{QString::fromLatin1(text), QString::fromLatin1(text)};
    };
    switch (code) {
    case orbiton::SuccessResult: return EntryOrderResultText{QStringLiteral("Success Result"), QString()};
    case orbiton::NoPrivilegeResult: return same("No Privilege Result");
    case orbiton::InvalidAccountResult: return same("Invalid Account Result");
    case orbiton::CannotChangePriceResult:
        return EntryOrderResultText{QStringLiteral("Cannot Change Price "), QStringLiteral("Cannot Change Price Result")};
    case orbiton::InvalidSymbolIDResult: return same("Invalid SymbolID");
    case orbiton::TimerExpiredResult: return same("Timer Expired");
    case orbiton::InvalidTicketResult: return same("Invalid Ticket");
    case orbiton::InvalidAmountResult: return same("Invalid Lots");
    case orbiton::InvalidPriceResult:
    case 21: // a code of the server's that the enumeration does not name
        return same("Invalid Price");
    case orbiton::InvalidIDResult: return same("Invalid Order ID");
    default: return std::nullopt;
    }
}

bool entryOrderConsistent(const EntryOrderFields &f)
{
    if (f.mode == frmlimitorder::SltpMode) {
        const bool amountFits = number(f.amount) <= number(f.editedAmount);
        if (f.positionSide == QLatin1String("Buy"))
            return buyLimits(f) && amountFits;
        if (f.positionSide == QLatin1String("Sell"))
            return sellLimits(f) && amountFits;
        return false;
    }
    const double price = number(f.price);
    const double threshold = number(f.priceCondition);
    bool beyond = false;
    switch (f.orderType) {
    case 0: beyond = price < threshold; break; // Buy Limit
    case 1: beyond = price > threshold; break; // Sell Limit
    case 2: beyond = price > threshold; break; // Buy Stop
    case 3: beyond = price < threshold; break; // Sell Stop
    default: return false;
    }
    if (!beyond || price <= 0)
        return false;
    const bool buy = f.orderType == 0 || f.orderType == 2;
    return buy ? buyLimits(f) : sellLimits(f);
}

void frmMain::Result(orbiton::CallingResultsEnum result, const QString &rowKey, qint32 account)
{
    frmlimitorder &pane = m_terminal.frmlimitorder();
    ReportModel &rows = pane.lvwConClients;
    const int row = rows.position(rowKey);
    if (row == 0)
        return;
    const qint32 rowAccount = leadingInt32(rows.text(row));
    const int main = ReturnList(platform::numberText(rowAccount));
    if (main == 0)
        return;
    if (lvwClients.text(main, NotesColumn) == QLatin1String("Invalid account") ||
        lvwClients.text(main, StatusColumn) != QLatin1String("Connected"))
        return;
    // Red reads on the list's dark ground; a placed order's report is green.
    rows.setTextColor(row, OrderResultColumn, result == orbiton::SuccessResult ? QColor(0, 200, 0) : QColor(255, 0, 0));
    if (!rows.checked(row) || rowAccount != account)
        return;
    const auto texts = entryOrderResultText(result);
    if (!texts)
        return;
    rows.setText(row, OrderResultColumn, texts->cell);
    if (result != orbiton::SuccessResult) {
        m_terminal.journalLines().Add(texts->journal, rowAccount, true);
        return;
    }
    if (pane.EntryMode == frmlimitorder::SltpMode) {
        pane.ManageSuccSLTPResult();
    } else {
        const QString request = QStringLiteral("Request ") + pane.SubmittedType + u' ' + pane.SubmittedSymbol +
                                QStringLiteral(" at ") + pane.SubmittedPrice + QStringLiteral(" ( SL= ") +
                                pane.SubmittedSL + QStringLiteral(" TP= ") + pane.SubmittedTP + QStringLiteral(" )");
        m_terminal.journalLines().Add(request, rowAccount, true);
    }
    PlaySound(m_terminal, QStringLiteral("\\sounds\\OrderOk.wav"));
}

int frmMain::ReturnList(const QString &account) const
{
    const double wanted = platform::leadingNumber(account);
    for (int row = 1; row <= lvwClients.count(); ++row) {
        if (double(leadingInt32(lvwClients.text(row, AccountColumn))) == wanted)
            return row;
    }
    return 0;
}

void frmMain::textchanged()
{
    frmlimitorder &pane = m_terminal.frmlimitorder();
    pane.cmdsubmitlimiorder.setEnabled(false);
    const EntryOrderFields fields{pane.EntryMode,
                                  pane.cblimiordertype.currentIndex(),
                                  pane.txtatprice.text(),
                                  pane.lblpricecondition.text(),
                                  pane.txtsl.text(),
                                  pane.lblslchanged.text(),
                                  pane.txttp.text(),
                                  pane.lbltpchanged.text(),
                                  pane.PositionSide,
                                  pane.txtlimitorderammount.text(),
                                  pane.EditedAmount};
    if (entryOrderConsistent(fields))
        pane.cmdsubmitlimiorder.setEnabled(true);
}

void frmMain::ValidateData()
{
    frmorder &pane = m_terminal.frmorder();
    if (platform::leadingNumber(pane.txtammount.text()) > 0 && pane.cbsymbols.currentIndex() >= 0) {
        pane.cmddis.setEnabled(true);
        return;
    }
    pane.cmdsell.setEnabled(false);
    pane.cmdbuy.setEnabled(false);
    pane.cmddis.setEnabled(false);
}

bool frmMain::VisibilityFlag(qint16 paneCode, const QString &symbolName) const
{
    const ReportModel *rows = paneCode == 1   ? &m_terminal.frmorder().lvwConClients
                              : paneCode == 2 ? &m_terminal.frmlimitorder().lvwConClients
                                              : nullptr;
    if (!rows || !m_clients)
        return false;
    for (int row = 1; row <= rows->count(); ++row) {
        if (m_clients->Check_Visibility(symbolName, rows->text(row)))
            return true;
    }
    return false;
}

qint16 frmMain::askycodekeypress(qint16 &keyAscii, const QString &text) const
{
    return filterNumberKey(keyAscii, text);
}

} // namespace marvane
