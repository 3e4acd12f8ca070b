/*
 * Runs the entry-order pane: an order type, symbol, amount, price and S/L and T/P boxes over a
 * checkable list of accounts with Amount and Result columns. Every box change disables Submit, and
 * textchanged enables it again only when entryOrderConsistent accepts the fields. Price changes
 * are coalesced through the refresh scheduler, and refreshConditions then rewrites the condition
 * labels from the symbol's bid, ask and the desk's offsets. EntryMode, empty for a new entry,
 * selects between entry conditions and SltpMode position conditions. resetToNewEntry unlocks the
 * controls again.
 */
#include "terminal/panes/frm_limit_order.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/check_all_toggle.h"
#include "terminal/panes/distribution_types.h"
#include "terminal/panes/entry_conditions.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/design_places.h"
#include "terminal/shell/entry_order_rules.h"
#include "terminal/shell/key_filter.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/twips.h"
#include "terminal/shell/whole_numbers.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace marvane {

namespace {

// The colour of notes and of "No Balance" in the Result column.
const QColor Red(255, 0, 0);

} // namespace

const QStringList frmlimitorder::ListCaptions = {"Account", "Amount", "Result"};
const QStringList frmlimitorder::OrderTypes = {"Buy Limit", "Sell Limit", "Buy Stop", "Sell Stop"};
const QString frmlimitorder::LimitOrdersMode = QStringLiteral("Limit Orders");
// EntryMode equal to this text switches refreshConditions to position conditions.
const QString frmlimitorder::SltpMode = sltpEntryMode();

frmlimitorder::frmlimitorder(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , lblType(QStringLiteral("Type"), this)
    , cblimiordertype(this)
    , lblSymbol(QStringLiteral("Symbol"), this)
    , cblimitordersymbols(this)
    , lblAmount(QStringLiteral("Amount"), this)
    , txtlimitorderammount(this)
    , lblAtPrice(QStringLiteral("At price"), this)
    , txtatprice(this)
    , lblcondition(this)
    , lblpricecondition(this)
    , lblSl(QStringLiteral("S/L"), this)
    , txtsl(this)
    , lblslcondition(this)
    , lblslchanged(this)
    , lblTp(QStringLiteral("T/P"), this)
    , txttp(this)
    , lbltpcondition(this)
    , lbltpchanged(this)
    , lblDistribute(QStringLiteral("Distribute"), this)
    , CBlimitorderdis(this)
    , cmdlimiorderdis(QStringLiteral("Distribute"), this)
    , cmdsubmitlimiorder(QStringLiteral("Submit"), this)
    , cmdcancel(QStringLiteral("Cancel"), this)
    , chkAllClients(this)
    , lvwConClients(terminal.refresh())
    , m_terminal(terminal)
    , m_lblCheck(new LabelButton(QStringLiteral("Check All"), this))
    , m_lvwConClientsView(this)
{
    setObjectName(QStringLiteral("frmlimitorder"));
    cblimiordertype.addItems(OrderTypes);
    // The symbol box stays empty until a symbol is chosen: the pane's activation picks the
    // first one then.
    cblimitordersymbols.setPlaceholderText(QStringLiteral("Symbol"));
    CBlimitorderdis.addItems(distributionTypes());
    lvwConClients.setHeaders(ListCaptions);
    lvwConClients.setCheckBoxes(true);
    m_lvwConClientsView.setReportModel(&lvwConClients);
    // Submit starts disabled; only textchanged turns it on.
    cmdsubmitlimiorder.setEnabled(false);

    placeControls();

    // Form_Initialize
    cmdcancel.hide();
    // Widths for the three list columns until the first resize, which replaces them with 20,12,67.
    ApplyColumnWidths(m_lvwConClientsView, QStringLiteral("14,12,73"));

    connect(&cmdcancel, &QPushButton::clicked, this, &frmlimitorder::cmdcancel_Click);
    connect(&cmdlimiorderdis, &QPushButton::clicked, this, &frmlimitorder::cmdlimiorderdis_Click);
    connect(&cmdsubmitlimiorder, &QPushButton::clicked, this, &frmlimitorder::cmdsubmitlimiorder_Click);
    // A selection by the operator or by SelectComboItem runs the box's handler.
    connect(&cblimiordertype, &QComboBox::activated, this, &frmlimitorder::cblimiordertype_Click);
    connect(&cblimitordersymbols, &QComboBox::activated, this, &frmlimitorder::cblimitordersymbols_Click);
    connect(&CBlimitorderdis, &QComboBox::activated, this, &frmlimitorder::CBlimitorderdis_Click);
    // Every change of a box's text, typed or written by the pane, runs its handler.
    connect(&txtatprice, &QLineEdit::textChanged, this, &frmlimitorder::txtatprice_Change);
    connect(&txtlimitorderammount, &QLineEdit::textChanged, this, &frmlimitorder::txtlimitorderammount_Change);
    connect(&txtsl, &QLineEdit::textChanged, this, &frmlimitorder::txtsl_Change);
    connect(&txttp, &QLineEdit::textChanged, this, &frmlimitorder::txttp_Change);
    // Any change of the check box, also one made by the pane, runs its handler.
    connect(&chkAllClients, &QCheckBox::toggled, this, &frmlimitorder::chkAllClients_Click);
    connect(m_lblCheck, &LabelButton::clicked, this, &frmlimitorder::LblCheck_Click);
    connect(m_lblCheck, &LabelButton::hovered, this,
            [this] { m_terminal.LabelButtons().LightONButton(*m_lblCheck); });
    connect(m_lblCheck, &LabelButton::left, this, [this] { m_terminal.LabelButtons().LightOFFButton(*m_lblCheck); });
    connect(&m_lvwConClientsView, &QAbstractItemView::clicked, this, &frmlimitorder::lvwConClients_Click);
    connect(&lvwConClients, &ReportModel::itemCheck, this, &frmlimitorder::lvwConClients_ItemCheck);
    // The focus entering the pane from elsewhere activates it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Only focus arriving from outside counts, so moving between the pane's own boxes does not
        // run Form_Activate again.
        if (now && isAncestorOf(now) && !(old && isAncestorOf(old)))
            Form_Activate();
    });
    installKeyFilters();
}

frmlimitorder::~frmlimitorder() { m_terminal.refresh().withdraw(this); }

void frmlimitorder::installKeyFilters()
{
    // Each key typed in a box passes filterNumberKey with the box's current text, and the key it
    // gives back is what the box receives.
    const auto filter = [this](QLineEdit &box, bool recompute, bool check) {
        KeyFilter::install(&box, [this, &box, recompute, check](int key) {
            qint16 keyAscii = qint16(key);
            const qint16 kept = filterNumberKey(keyAscii, box.text());
            // Only the price box recomputes the condition labels from its keys.
            if (recompute)
                refreshConditions();
            // The price, S/L and T/P boxes check Submit from their keys; the amount box relies on
            // its text change handler alone.
            if (check)
                textchanged();
            return int(kept);
        });
        // The pane also watches the box so that focus entering it selects its text.
        box.installEventFilter(this);
    };
    filter(txtatprice, true, true);
    filter(txtlimitorderammount, false, false);
    filter(txtsl, false, true);
    filter(txttp, false, true);
}

bool frmlimitorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Any of the four filtered boxes gets its whole text selected on focus; the event still
        // goes on to the base filter.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            SelectAllText(*box);
    }
    return QWidget::eventFilter(watched, event);
}

void frmlimitorder::setDisplayed(bool value)
{
    m_displayed = value;
    // The shell shows or hides the entry-order pane to match the new value.
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::EntryOrderPane, value);
}

bool frmlimitorder::symbolSeen(const QString &symbolName) const
{
    // The symbol counts only if the desk finds an account listed here that sees it.
    return m_terminal.desk().anyAccountSees(lvwConClients, symbolName);
}

// --- rows

void frmlimitorder::Add(qint32 account, const QString &amount, double result)
{
    // A second session that trades the account leaves its row as it is.
    const QString key = rowkeys::entryOrderAccount(account);
    if (lvwConClients.position(key) != 0)
        return;
    // add gives 0 when no row was made, and then no cells are written.
    const int row = lvwConClients.add(key, QString::number(account));
    if (row == 0)
        return;
    lvwConClients.setText(row, AmountColumn, amount);
    // A result of 0 leaves the Result cell empty rather than showing 0.
    lvwConClients.setText(row, ResultColumn, result != 0 ? platform::numberText(result) : QString());
}

void frmlimitorder::Remove(qint32 account)
{
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        // Accounts are matched by the leading number of the row's Account text; only the first
        // match is removed.
        if (platform::leadingNumber(lvwConClients.text(row)) == account) {
            lvwConClients.remove(row);
            return;
        }
    }
}

void frmlimitorder::addNote(const QString &note, qint32 account)
{
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        // Unlike Remove, every row of that account gets the note, in red.
        if (platform::leadingNumber(lvwConClients.text(row)) != account)
            continue;
        lvwConClients.setText(row, ResultColumn, note);
        lvwConClients.setTextColor(row, ResultColumn, Red);
    }
}

void frmlimitorder::updateAmount(qint32, double amount, const QString &rowKey)
{
    // The account argument is not used: the row is found by its key, and an unknown key changes
    // nothing.
    const int row = lvwConClients.position(rowKey);
    if (row != 0)
        lvwConClients.setText(row, AmountColumn, platform::numberText(amount));
}

void frmlimitorder::clearresult()
{
    for (int row = 1; row <= lvwConClients.count(); ++row)
        lvwConClients.setText(row, ResultColumn, QString());
}

void frmlimitorder::ClearAmounts()
{
    for (int row = 1; row <= lvwConClients.count(); ++row)
        lvwConClients.setText(row, AmountColumn, QString());
}

void frmlimitorder::uncheckall()
{
    for (int row = 1; row <= lvwConClients.count(); ++row)
        lvwConClients.setChecked(row, false);
}

// --- price conditions

void frmlimitorder::limitorderpricechange()
{
    // Asked for while a batch is being announced (by work that itself waited for the batch's
    // end): that end is now.
    if (m_terminal.refresh().announcing() && !m_batchRequested) {
        // During an announcement with no request of its own pending, the labels are recomputed at
        // once, since a request now would wait for a batch already ending.
        refreshConditions();
        return;
    }
    m_conditionsStale = true;
    // Later calls in the same batch only mark the labels stale; one request to the scheduler
    // covers them all.
    if (m_batchRequested)
        return;
    m_batchRequested = true;
    // requestFirst asks for this pane's flush ahead of the other waiting clients.
    m_terminal.refresh().requestFirst(this);
}

void frmlimitorder::flushChanges()
{
    m_batchRequested = false;
    // A flush without a stale mark, for example one whose labels were already recomputed directly,
    // does nothing.
    if (m_conditionsStale)
        refreshConditions();
}

void frmlimitorder::refreshConditions()
{
    // Cleared before any early return, so a pending flush does not repeat a run that ended for
    // lack of a symbol.
    m_conditionsStale = false;
    ++m_conditionRuns;
    CurrentSymbol = m_terminal.desk().terminalSymbol(cblimitordersymbols.currentText());
    // A box text naming no terminal symbol leaves the labels as they are.
    if (!CurrentSymbol)
        return;
    const QString name = CurrentSymbol->Name();
    // A symbol no listed account sees is skipped the same way.
    if (!symbolSeen(name))
        return;
    AccountsDesk &desk = m_terminal.desk();
    EntryPrices prices;
    prices.bid = CurrentSymbol->Bid();
    prices.ask = CurrentSymbol->Ask();
    // The limit and stop distances come from the desk for the symbol's ID.
    const AccountsDesk::EntryOffsets offsets = desk.entryOffsets(CurrentSymbol->ID());
    prices.limitDistance = offsets.limit;
    prices.stopDistance = offsets.stop;

    std::optional<EntryConditionLabels> labels;
    // Position conditions use the side of the managed position; entry conditions need a chosen
    // symbol and read the order type and the price text.
    if (EntryMode == SltpMode) {
        labels = positionConditions(PositionSide, prices);
    } else if (cblimitordersymbols.currentIndex() >= 0) {
        labels = entryConditions(cblimiordertype.currentIndex(), prices, txtatprice.text());
    }
    // No labels from either path leaves every label unchanged.
    if (!labels)
        return;
    // An empty text never overwrites a label: a label keeps its last text until a non-empty one
    // arrives.
    const auto write = [](QLabel &label, const QString &text) {
        if (!text.isEmpty())
            label.setText(text);
    };
    write(lblcondition, labels->condition);
    write(lblpricecondition, labels->priceCondition);
    write(lblslcondition, labels->slCondition);
    write(lblslchanged, labels->slChanged);
    write(lbltpcondition, labels->tpCondition);
    write(lbltpchanged, labels->tpChanged);
}

// --- modes

void frmlimitorder::resetToNewEntry(bool clearResults)
{
    // Empty EntryMode means a new entry; the edit flag, managed position row and S/L-T/P origin
    // are dropped with it.
    EntryMode.clear();
    EditFlag = false;
    ManagedPositionRow.clear();
    m_sltpOrigin = SltpOrigin::None;
    txtlimitorderammount.clear();
    txtatprice.clear();
    txtsl.clear();
    txttp.clear();
    // Unlocks the controls that the other modes disable, and puts Distribute back in place of
    // Cancel.
    cblimiordertype.setEnabled(true);
    cblimitordersymbols.setEnabled(true);
    CBlimitorderdis.setEnabled(true);
    cmdlimiorderdis.show();
    cmdcancel.hide();
    lblcondition.show();
    lblpricecondition.show();
    chkAllClients.setEnabled(true);
    // Unchecking the box runs chkAllClients_Click when it was checked, which resets the Check All
    // caption.
    chkAllClients.setChecked(false);
    m_lvwConClientsView.setEnabled(true);
    txtatprice.setEnabled(true);
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        lvwConClients.setText(row, AmountColumn, QString());
        // Results are cleared only on Cancel; clearFrmlimit keeps them, while Amount and the ticks
        // are cleared either way.
        if (clearResults)
            lvwConClients.setText(row, ResultColumn, QString());
        lvwConClients.setChecked(row, false);
    }
}

void frmlimitorder::cmdcancel_Click() { resetToNewEntry(true); }

void frmlimitorder::clearFrmlimit() { resetToNewEntry(false); }

// --- handlers

void frmlimitorder::cblimiordertype_Click()
{
    // A new order type drops S/L and T/P, which depend on its direction, before the labels and
    // Submit are checked again.
    txtsl.clear();
    txttp.clear();
    cmdsubmitlimiorder.setEnabled(false);
    refreshConditions();
    textchanged();
}

// An operator's choice computes the conditions at once; loads and withdrawals go through the
// batched path.
void frmlimitorder::cblimitordersymbols_Click() { symbolChosen(true); }

void frmlimitorder::SymbolShownByLoad() { symbolChosen(false); }

void frmlimitorder::SymbolWithdrawn()
{
    // A withdrawn symbol ends any locked mode but keeps the results, then reselects from what the
    // box shows now.
    clearFrmlimit();
    symbolChosen(false);
}

void frmlimitorder::symbolChosen(bool conditionsNow)
{
    CurrentSymbol = m_terminal.desk().terminalSymbol(cblimitordersymbols.currentText());
    // Every account's Amount and Result is emptied and every tick removed for the new symbol.
    lvwConClients.setColumnText(AmountColumn, QString());
    lvwConClients.setColumnText(ResultColumn, QString());
    lvwConClients.setAllChecked(false);
    // Labels are recomputed only for a symbol some listed account sees.
    if (CurrentSymbol && symbolSeen(CurrentSymbol->Name())) {
        if (conditionsNow)
            refreshConditions();
        else
            limitorderpricechange();
    }
    // Unchecking the all box runs its handler when the box was checked.
    chkAllClients.setChecked(false);
    // Clearing the boxes runs their change handlers when they held text; Submit is disabled after
    // them either way.
    txtatprice.clear();
    txtlimitorderammount.clear();
    cmdsubmitlimiorder.setEnabled(false);
}

// A new distribution type needs a fresh check before Submit can be used.
void frmlimitorder::CBlimitorderdis_Click() { cmdsubmitlimiorder.setEnabled(false); }

void frmlimitorder::txtatprice_Change()
{
    cmdsubmitlimiorder.setEnabled(false);
    refreshConditions();
    textchanged();
}

void frmlimitorder::txtlimitorderammount_Change()
{
    cmdsubmitlimiorder.setEnabled(false);
    // The amount box recomputes the labels here, since its key filter does not.
    refreshConditions();
    textchanged();
}

void frmlimitorder::textchanged()
{
    // Disabled first, so any field that fails the check leaves Submit off.
    cmdsubmitlimiorder.setEnabled(false);
    // The condition label texts travel with the box texts, so the check sees the conditions the
    // pane last showed.
    const EntryOrderFields fields{EntryMode,
                                  cblimiordertype.currentIndex(),
                                  txtatprice.text(),
                                  lblpricecondition.text(),
                                  txtsl.text(),
                                  lblslchanged.text(),
                                  txttp.text(),
                                  lbltpchanged.text(),
                                  PositionSide,
                                  txtlimitorderammount.text(),
                                  EditedAmount};
    if (entryOrderConsistent(fields))
        cmdsubmitlimiorder.setEnabled(true);
}

void frmlimitorder::txtsl_Change() { textchanged(); }

void frmlimitorder::txttp_Change() { textchanged(); }

void frmlimitorder::chkAllClients_Click()
{
    if (!chkAllClients.isChecked()) {
        // Unchecked: the label offers Check all again and every row loses its tick.
        m_lblCheck->setText(QStringLiteral("Check all"));
        uncheckall();
        return;
    }
    m_lblCheck->setText(QStringLiteral("Uncheck all"));
    for (int row = 1; row <= lvwConClients.count(); ++row) {
        lvwConClients.setText(row, ResultColumn, QString());
        // An account whose session or figures are missing reads an Equity of 0.
        const double equity = m_terminal.desk().accountFigures(leadingInt32(lvwConClients.text(row))).equity;
        // An equity of 0, or one below it, marks the row "No Balance" in red and leaves it
        // unticked; any positive equity ticks the row.
        if (equity <= 0) {
            lvwConClients.setText(row, ResultColumn, QStringLiteral("No Balance"));
            lvwConClients.setTextColor(row, ResultColumn, Red);
            lvwConClients.setChecked(row, false);
        } else {
            lvwConClients.setChecked(row, true);
        }
    }
}

// The label toggles the box, and the box's toggled signal then runs chkAllClients_Click.
void frmlimitorder::LblCheck_Click() { toggleCheckAll(chkAllClients, *m_lblCheck); }

void frmlimitorder::lvwConClients_Click()
{
    const int row = m_lvwConClientsView.selectedPosition();
    // 0 means no row is selected.
    if (row == 0)
        return;
    lvwConClients.setText(row, ResultColumn, QString());
    // An invalid colour puts the cell back to the palette's text colour after a red note.
    lvwConClients.setTextColor(row, ResultColumn, QColor()); // the palette's text colour
}

// Ticking or unticking any row clears every row's Result.
void frmlimitorder::lvwConClients_ItemCheck() { clearresult(); }

void frmlimitorder::Form_Activate()
{
    // Runs only once symbols are loaded, the box has items and no symbol is shown yet, so it does
    // not override a choice already made.
    if (!m_terminal.state().TerminalSymbols || cblimitordersymbols.count() == 0 ||
        !cblimitordersymbols.currentText().isEmpty())
        return;
    // Picks the first order type and the first symbol, running their handlers as an operator's
    // selection would.
    cblimiordertype.setCurrentIndex(0);
    cblimiordertype_Click();
    cblimitordersymbols.setCurrentIndex(0);
    cblimitordersymbols_Click();
    cblimitordersymbols_Click();
}

void frmlimitorder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the pane also activates it, for when focus does not move into it.
    Form_Activate();
}

void frmlimitorder::placeControls()
{
    // Two fields a row, in the rhythm of the New Position pane beside it, so that the pane's
    // list starts not much lower than that pane's and shows as many rows in the same room.
    const double dpi = logicalDpi(this);
    // The seven captions share the caption font; the condition labels keep theirs.
    for (QLabel *caption : {&lblType, &lblSymbol, &lblAmount, &lblAtPrice, &lblSl, &lblTp, &lblDistribute})
        useCaptionFont(*caption);
    const struct
    {
        QWidget *control;
        DesignPlace place;
    } places[] = {
        {&lblType, {120, 150, 615, 255}},
        {&cblimiordertype, {960, 120, 2415, 315}},
        {&lblSymbol, {3600, 150, 735, 255}},
        {&cblimitordersymbols, {4440, 120, 3015, 315}},
        {&lblAmount, {120, 570, 735, 255}},
        {&txtlimitorderammount, {960, 540, 1335, 315}},
        {&lblAtPrice, {3600, 570, 735, 255}},
        {&txtatprice, {4440, 540, 1335, 315}},
        {&lblcondition, {5880, 570, 150, 255}},
        {&lblpricecondition, {6060, 570, 1395, 255}},
        {&lblSl, {120, 990, 735, 255}},
        {&txtsl, {960, 960, 1335, 315}},
        {&lblslcondition, {2400, 990, 150, 255}},
        {&lblslchanged, {2580, 990, 900, 255}},
        {&lblTp, {3600, 990, 735, 255}},
        {&txttp, {4440, 960, 1335, 315}},
        {&lbltpcondition, {5880, 990, 150, 255}},
        {&lbltpchanged, {6060, 990, 1395, 255}},
        {&lblDistribute, {120, 1410, 735, 255}},
        {&CBlimitorderdis, {960, 1380, 3375, 315}},
        // Cancel takes the place of Distribute in the two locked modes.
        {&cmdlimiorderdis, {4440, 1380, 1440, 315}},
        {&cmdcancel, {4440, 1380, 1440, 315}},
        {&cmdsubmitlimiorder, {6015, 1380, 1440, 315}},
        {&chkAllClients, {240, 1830, 255, 195}},
        {m_lblCheck, {600, 1800, 1095, 255}},
        {&m_lvwConClientsView, {120, ListTop, 7335, 2000}},
    };
    // Each place is in twips and is converted to pixels at the pane's logical DPI.
    for (const auto &entry : places)
        placeAtDesign(*entry.control, entry.place, dpi);
}

void frmlimitorder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The list takes the pane's room below the controls.
    const double dpi = logicalDpi(this);
    // The list keeps its design position; only its size follows the pane.
    const int top = m_lvwConClientsView.y();
    // Width is the pane width less the right margin and height the room below the list's top less
    // the bottom margin, both clamped to 0: at 96 DPI, 1440 twips is 96 pixels.
    m_lvwConClientsView.setGeometry(m_lvwConClientsView.x(), top,
                                    std::max(0, width() - twipsToPixels(OrderListRightMargin, dpi)),
                                    std::max(0, height() - top - twipsToPixels(OrderListBottomMargin, dpi)));
    // The column widths are reapplied at every resize, so widths dragged by the operator do not
    // last.
    ApplyColumnWidths(m_lvwConClientsView, QStringLiteral("20,12,67"));
}

} // namespace marvane
