#pragma once
// The market-order pane ("New Position"): a symbol, a total amount and a distribution type;
// Distribute writes each checked account's share into the account list, then Buy or Sell
// sends one market order per checked, logged-on account. Rows are keyed "C" & account.

#include "client_api/facade/o_symbol.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <optional>

namespace marvane {

// The pane's resize rule, in twips: the list's new width and height, each none when it keeps
// its size. Nothing changes while 15 % of the main window's width is at least the pane's width.
struct OrderListSize
{
    std::optional<double> width;
    std::optional<double> height;
};
OrderListSize orderListSize(double mainWindowWidth, double paneWidth, double innerWidth, double innerHeight,
                            double listTop);

class LabelButton;
class Terminal;

class frmorder : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;
    // Columns of the account list.
    enum Column { AccountColumn = 0, AmountColumn = 1, ResultColumn = 2 };

    explicit frmorder(Terminal &terminal, QWidget *parent = nullptr);
    ~frmorder() override;

    QLabel Label15;
    QComboBox cbsymbols;
    QLabel Label14;
    QLineEdit txtammount;
    QLabel Label16;
    QComboBox CBdis;
    QPushButton cmddis;
    QPushButton cmdsell;
    QPushButton cmdbuy;
    QCheckBox chkAllClients;
    ReportModel lvwConClients;
    QLineEdit txtLvw;

    // result 0 shows an empty Result cell.
    void Add(qint32 account, const QString &amount, double result);
    void Remove(qint32 account);
    // A result's tone picks its colour on the lists' dark ground: a failure red, a success green,
    // a plain report the list's own text colour.
    enum class NoteTone { Failure, Success, Plain };
    void addNote(const QString &note, qint32 account, NoteTone tone = NoteTone::Failure);
    void UpdateResult(const QString &result, qint32 account);
    void updateAmount(qint32 account, double amount, const QString &key);
    // Leaves the account list and the window enabled whatever the flag.
    void Enableds(bool flag);
    bool Displayed() const { return m_displayed; }
    void setDisplayed(bool value);
    float GetLvwDeltaX() const;
    void MoveTxtLvw(float deltaX);

    void cmdbuy_Click();
    void cmdsell_Click();
    void cmddis_Click();
    void cbsymbols_Click();
    // The chosen symbol left the symbol box: the pane has no symbol until one is chosen.
    void SymbolWithdrawn();
    void CBdis_Click();
    void txtammount_Change();
    // keyAscii is the key's character code; returns it, or 0 when the key is dropped.
    qint16 txtammount_KeyPress(qint16 keyAscii);
    void chkAllClients_Click();
    void LblCheck_Click();
    void lvwConClients_ItemCheck();
    // x in the list's viewport, in pixels.
    void lvwConClients_MouseUp(Qt::MouseButton button, int x);
    // Enter and Esc; other keys pass (0 swallows the key).
    qint16 txtLvw_KeyPress(qint16 keyAscii);
    void txtLvw_LostFocus();

    // Distribute is enabled while an amount above 0 and a symbol are chosen; otherwise Buy,
    // Sell and Distribute are disabled.
    void ValidateData();
    // Spreads the amount over the checked accounts that see the symbol and have the figures the
    // distribution type needs (the others are unchecked with the reason); order mode after.
    void Distribute(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol);
    // Whether a logged-on session of any account listed here sees the symbol.
    bool symbolSeen(const QString &symbolName) const;

    // Distribute mode shows Distribute over the places of Sell and Buy; order mode the reverse.
    void setDistributeMode();
    void setOrderMode();
    bool inOrderMode() const { return !cmddis.isVisibleTo(this) && cmdbuy.isVisibleTo(this); }

    LabelButton &LblCheck() { return *m_lblCheck; }
    ReportView &listView() { return lvwConClientsView; }
    const std::optional<orbiton::COSymbol> &paneSymbol() const { return m_paneSymbol; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Resize();
    void closeEditor(bool write);
    void sendOrders(bool buy);

    Terminal &m_terminal;
    bool m_displayed = true;
    std::optional<orbiton::COSymbol> m_paneSymbol;
    int m_editRow = 0;
    int m_editColumn = 0;
    LabelButton *m_lblCheck; // owned by the window
    ReportView lvwConClientsView;
};

} // namespace marvane
