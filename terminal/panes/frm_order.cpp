/*
 * Builds the market-order pane and keeps its account list, one row per account and keyed by
 * account, in step with the symbol box, the amount box and the distribution box. Control runs from
 * the symbol and amount boxes through ValidateData, which decides whether Distribute can run.
 * Distribute writes each row's share, and Buy or Sell then hands the orders to the desk and
 * disables the whole pane until Enableds turns it back on. The Amount column can be edited in
 * place: a left click on it opens the hidden txtLvw over the cell, and Enter, Esc or a loss of
 * focus closes it through closeEditor. m_editRow and m_editColumn are the editor's only state, and
 * a column of 0 means no edit is open.
 */
#include "terminal/panes/frm_order.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/check_all_toggle.h"
#include "terminal/panes/distribution_types.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/column_widths.h"
#include "terminal/shell/design_places.h"
#include "terminal/shell/key_filter.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"
#include "terminal/shell/show_message.h"
#include "terminal/shell/twips.h"
#include "terminal/shell/whole_numbers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace marvane {

namespace {

// The in-place editor's column, counted from 1 as the operator sees them: Amount.
constexpr qint16 EditableColumn = 2;
using accountslist::NotesColumn;
using accountslist::StatusColumn;
const QColor FailureColour(255, 0, 0);
const QColor SuccessColour(0, 200, 0);
const QString ColumnWidths = QStringLiteral("20,12,67");
// Twips.
constexpr double OutOfSight = -1000;
constexpr qint16 EnterKey = 13;
constexpr qint16 EscapeKey = 27;

} // namespace

const QStringList frmorder::ListCaptions = {"Account", "Amount", "Result"};

frmorder::frmorder(Terminal &terminal, QWidget *parent)
    : QWidget(parent)
    , Label15(QStringLiteral("Symbol"), this)
    , cbsymbols(this)
    , Label14(QStringLiteral("Amount"), this)
    , txtammount(this)
    , Label16(QStringLiteral("Distribute"), this)
    , CBdis(this)
    , cmddis(QStringLiteral("Distribute "), this)
    , cmdsell(QStringLiteral("Sell"), this)
    , cmdbuy(QStringLiteral("Buy"), this)
    , chkAllClients(this)
    , lvwConClients(terminal.refresh())
    , txtLvw(this)
    , m_terminal(terminal)
    , m_lblCheck(new LabelButton(QStringLiteral("Check All"), this))
    , lvwConClientsView(this)
{
    setObjectName(QStringLiteral("frmorder"));
    CBdis.addItems(distributionTypes());
    lvwConClients.setHeaders(ListCaptions);
    lvwConClients.setCheckBoxes(true);
    lvwConClientsView.setReportModel(&lvwConClients);
    // txtLvw appears only while an Amount cell is being edited; lvwConClients_MouseUp shows it.
    txtLvw.hide();
    // Buy and Sell stay disabled until Enter in the amount box enables them in
    // txtammount_KeyPress.
    cmdbuy.setEnabled(false);
    cmdsell.setEnabled(false);
    // Distribute mode: Distribute covers the places of Sell and Buy.
    cmdbuy.hide();
    cmdsell.hide();

    // Every place below is a design value in twips, turned into pixels with the window's logical
    // DPI. At 96 DPI, 1440 twips are 96 pixels, so the 7000 × 4500 pane is about 467 × 300 pixels.
    const double dpi = logicalDpi(this);
    // The places are those of the original 8-point layout.
    const auto place = [dpi](QWidget &w, int left, int top, int width, int height) {
        placeAtDesign(w, {left, top, width, height}, dpi);
    };
    for (QLabel *caption : {&Label15, &Label14, &Label16})
        useCaptionFont(*caption);
    place(Label15, 120, 120, 615, 255);
    place(cbsymbols, 960, 120, 4335, 315);
    place(Label14, 5400, 120, 615, 255);
    place(txtammount, 6120, 120, 1335, 315);
    place(Label16, 120, 600, 735, 255);
    place(CBdis, 960, 600, 3375, 315);
    place(cmddis, 4440, 600, 3015, 315);
    // Sell and Buy share Distribute's row, and setDistributeMode and setOrderMode show only one
    // group at a time.
    place(cmdsell, 4440, 600, 1335, 315);
    place(cmdbuy, 6120, 600, 1335, 315);
    place(chkAllClients, 240, 1080, 255, 195);
    place(*m_lblCheck, 600, 1080, 1095, 255);
    place(lvwConClientsView, 120, 1320, 6735, 3015);
    resize(twipsToPixels(7000, dpi), twipsToPixels(4500, dpi));

    connect(&cmdbuy, &QPushButton::clicked, this, &frmorder::cmdbuy_Click);
    connect(&cmdsell, &QPushButton::clicked, this, &frmorder::cmdsell_Click);
    connect(&cmddis, &QPushButton::clicked, this, &frmorder::cmddis_Click);
    // Picking an item and typing in the symbol box both rerun the symbol lookup and reset the
    // amount.
    connect(&cbsymbols, &QComboBox::activated, this, &frmorder::cbsymbols_Click);
    connect(&cbsymbols, &QComboBox::editTextChanged, this, &frmorder::cbsymbols_Click);
    connect(&CBdis, &QComboBox::activated, this, &frmorder::CBdis_Click);
    connect(&txtammount, &QLineEdit::textChanged, this, &frmorder::txtammount_Change);
    // toggled also fires when code changes the box, for example through toggleCheckAll, and not
    // only on a click.
    connect(&chkAllClients, &QCheckBox::toggled, this, &frmorder::chkAllClients_Click);
    connect(m_lblCheck, &LabelButton::clicked, this, &frmorder::LblCheck_Click);
    // Hovering lights the label, and mouseMoveEvent over the pane's own background turns it off
    // again.
    connect(m_lblCheck, &LabelButton::hovered, this,
            [this] { m_terminal.LabelButtons().LightONButton(*m_lblCheck); });
    // Any change of a check in the list clears every Result cell.
    connect(&lvwConClients, &ReportModel::itemCheck, this, &frmorder::lvwConClients_ItemCheck);
    connect(&lvwConClientsView, &ReportView::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &point) {
                // Only the x coordinate is used here; the row comes from the view's current
                // selection.
                lvwConClients_MouseUp(button, point.x());
            });
    // The key filters pass each key as a character code and keep the returned code, or drop the
    // key when 0 comes back.
    KeyFilter::install(&txtammount, [this](int key) { return int(txtammount_KeyPress(qint16(key))); });
    KeyFilter::install(&txtLvw, [this](int key) { return int(txtLvw_KeyPress(qint16(key))); });
    // The pane also watches the focus events of both boxes: focus-in on the amount selects its
    // text, and focus-out of the editor commits it.
    txtammount.installEventFilter(this);
    txtLvw.installEventFilter(this);
    // Without mouse tracking, mouseMoveEvent would fire only while a button is held, and the
    // label's highlight would not go off.
    setMouseTracking(true);
}

frmorder::~frmorder() = default;

OrderListSize orderListSize(double mainWindowWidth, double paneWidth, double innerWidth, double innerHeight,
                            double listTop)
{
    OrderListSize size;
    // The 15 % rule is compared in float precision. For example, a main window of 10000 twips
    // gives 1500, so a pane of 1500 twips or less keeps the list as it is, while a pane of 1600
    // twips goes on to the margins.
    if (float(mainWindowWidth * 0.15) >= paneWidth)
        return size;
    // The width must stay above 0 after the right margin is taken off. The height may shrink to
    // exactly 0 after the bottom margin and the list's top are taken off.
    if (innerWidth - OrderListRightMargin > 0)
        size.width = innerWidth - OrderListRightMargin;
    if (innerHeight - OrderListBottomMargin - listTop >= 0)
        size.height = innerHeight - OrderListBottomMargin - listTop;
    return size;
}

void frmorder::setDisplayed(bool value)
{
    m_displayed = value;
    m_terminal.mainWindow().shell().ApplyDisplayed(shellid::NewPositionPane, value);
}

void frmorder::setDistributeMode()
{
    cmddis.show();
    cmdbuy.hide();
    cmdsell.hide();
}

void frmorder::setOrderMode()
{
    cmddis.hide();
    cmdbuy.show();
    cmdsell.show();
}

void frmorder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmorder::Form_Resize()
{
    const double dpi = logicalDpi(this);
    const auto twips = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };
    // The pane's width serves both as the width compared with the main window and as the inner
    // width the list fills. Every measure is turned into twips before the rule and back into
    // pixels after it.
    const OrderListSize size = orderListSize(twips(m_terminal.mainWindow().width()), twips(width()),
                                             twips(width()), twips(height()), twips(lvwConClientsView.y()));
    // When the rule changes nothing, the column widths are also left as they are.
    if (!size.width && !size.height)
        return;
    QRect list = lvwConClientsView.geometry();
    if (size.width)
        list.setWidth(twipsToPixels(*size.width, dpi));
    if (size.height)
        list.setHeight(twipsToPixels(*size.height, dpi));
    lvwConClientsView.setGeometry(list);
    // Column widths are applied again after each change of size so that they follow the list's new
    // width.
    ApplyColumnWidths(lvwConClientsView, ColumnWidths);
}

void frmorder::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Over the pane's background the label's highlight goes off, as in the other panes.
    m_terminal.LabelButtons().LightOFFButton(*m_lblCheck);
}

bool frmorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &txtammount && event->type() == QEvent::FocusIn)
        SelectAllText(txtammount);
    else if (watched == &txtLvw && event->type() == QEvent::FocusOut)
        txtLvw_LostFocus();
    // The filter only reacts and returns the base result, so the boxes still get their focus
    // events.
    return QWidget::eventFilter(watched, event);
}

// --- entry points

void frmorder::addNote(const QString &note, qint32 account, NoteTone tone)
{
    // A Plain note uses an invalid QColor, which is how it keeps the list's text colour.
    const QColor colour = tone == NoteTone::Failure   ? FailureColour
                          : tone == NoteTone::Success ? SuccessColour
                                                      : QColor(); // the palette's text colour
    // The account's row is found by its key ("C" & account, as Add makes it) rather than by
    // reading every row's text: every session's answer comes here. It still takes the note
    // only while it shows that account.
    const int row = lvwConClients.position(rowkeys::marketOrderAccount(account));
    // Row positions start at 1, and 0 means the account has no row.
    if (row == 0)
        return;
    const QString text = lvwConClients.text(row);
    if (platform::isNumeric(text) && platform::toDouble(text) == double(account)) {
        lvwConClients.setText(row, ResultColumn, note);
        lvwConClients.setTextColor(row, ResultColumn, colour);
    }
}

void frmorder::Enableds(bool flag)
{
    // Buy and Sell are enabled or disabled together with Distribute, whichever mode is showing.
    for (QWidget *control : std::initializer_list<QWidget *>{&cmdbuy, &cmdsell, &cmddis, &txtammount, &cbsymbols, &CBdis})
        control->setEnabled(flag);
    lvwConClientsView.setEnabled(true);
    setEnabled(true);
}

void frmorder::Add(qint32 account, const QString &amount, double result)
{
    const QString key = rowkeys::marketOrderAccount(account);
    // Removing first keeps one row per account: adding an account that is already listed replaces
    // its row, together with its Amount and Result.
    lvwConClients.remove(key);
    const int row = lvwConClients.add(key, QString::number(account));
    lvwConClients.setText(row, AmountColumn, amount);
    lvwConClients.setText(row, ResultColumn, result != 0 ? platform::numberText(result) : QString());
}

void frmorder::UpdateResult(const QString &result, qint32 account)
{
    const int row = lvwConClients.position(rowkeys::marketOrderAccount(account));
    if (row != 0)
        lvwConClients.setText(row, ResultColumn, result);
}

void frmorder::updateAmount(qint32, double amount, const QString &key)
{
    // The account argument is ignored and the row is found by the key alone; a key with no row
    // changes nothing.
    const int row = lvwConClients.position(key);
    if (row != 0)
        lvwConClients.setText(row, AmountColumn, platform::numberText(amount));
}

void frmorder::Remove(qint32 account)
{
    // The limit-order pane is told only when this list actually had a row for the account.
    if (!lvwConClients.remove(rowkeys::marketOrderAccount(account)))
        return;
    m_terminal.frmlimitorder().Remove(account);
}

// --- the pane's own controls

void frmorder::cbsymbols_Click()
{
    // The symbol is looked up when any account without notes is connected (once: the name is
    // the same for all of them).
    const ReportModel &accounts = m_terminal.desk().accountRows();
    for (int row = 1; row <= accounts.count(); ++row) {
        if (accounts.text(row, NotesColumn).isEmpty() && accounts.text(row, StatusColumn) == QLatin1String("Connected")) {
            // When no connected account without notes exists, m_paneSymbol keeps whatever it held
            // before.
            m_paneSymbol = m_terminal.desk().terminalSymbol(cbsymbols.currentText());
            break;
        }
    }
    // A new symbol voids every share, so Amount and Result are emptied on every row and the amount
    // box is cleared.
    lvwConClients.setColumnText(AmountColumn, QString());
    lvwConClients.setColumnText(ResultColumn, QString());
    txtammount.clear();
    setDistributeMode();
    txtammount.show();
    // ValidateData decides again, now with the cleared amount.
    ValidateData();
}

void frmorder::SymbolWithdrawn()
{
    cbsymbols_Click();
    // The reset comes after cbsymbols_Click, because its lookup could otherwise leave a symbol set
    // for the withdrawn name.
    m_paneSymbol.reset();
}

// Changing the distribution type only returns the pane to Distribute mode; the listed shares stay
// until Distribute runs again.
void frmorder::CBdis_Click() { setDistributeMode(); }

void frmorder::ValidateData()
{
    // Only the number at the start of the amount text counts, and a symbol counts as chosen while
    // the box has a current index.
    if (platform::leadingNumber(txtammount.text()) > 0 && cbsymbols.currentIndex() >= 0) {
        cmddis.setEnabled(true);
        return;
    }
    // When Distribute is enabled, Buy and Sell are left as they are; only this branch disables all
    // three.
    cmdsell.setEnabled(false);
    cmdbuy.setEnabled(false);
    cmddis.setEnabled(false);
}

bool frmorder::symbolSeen(const QString &symbolName) const
{
    // The desk is asked with this pane's list, so only accounts listed here count.
    return m_terminal.desk().anyAccountSees(lvwConClients, symbolName);
}

void frmorder::txtammount_Change()
{
    ValidateData();
    // Any edit of the amount returns to Distribute mode, which hides Buy and Sell until the next
    // Distribute.
    setDistributeMode();
}

qint16 frmorder::txtammount_KeyPress(qint16 keyAscii)
{
    if (keyAscii == EnterKey) {
        // Enter runs Distribute with the typed amount before the box is cleared.
        cmddis_Click();
        txtammount.clear();
        // These come after the clear, whose textChanged runs ValidateData and setDistributeMode at
        // once and can disable Buy and Sell.
        cmdbuy.setEnabled(true);
        cmdsell.setEnabled(true);
    }
    // Every key, Enter included, then goes through the number filter with the box's current text,
    // which is empty after an Enter.
    return filterNumberKey(keyAscii, txtammount.text());
}

void frmorder::cmddis_Click()
{
    // The amount text is only checked for being non-empty; Distribute gets its leading number.
    if (txtammount.text().isEmpty() || cbsymbols.currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Please fill the required fields"), DefaultMessageTitle);
        return;
    }
    // Distribute needs a symbol from an earlier lookup in cbsymbols_Click. Without one, the click
    // does nothing and shows no message.
    if (!m_paneSymbol)
        return;
    // The symbol is looked up again for the current text, so the name shown now is the one used.
    m_paneSymbol = m_terminal.desk().terminalSymbol(cbsymbols.currentText());
    if (!m_paneSymbol)
        return;
    // Results of earlier orders are cleared before the new shares are written.
    for (int row = 1; row <= lvwConClients.count(); ++row)
        lvwConClients.setText(row, ResultColumn, QString());
    // The distribution box's index is the type passed to Distribute.
    Distribute(platform::leadingNumber(txtammount.text()), qint16(CBdis.currentIndex()), m_paneSymbol);
}

void frmorder::sendOrders(bool buy)
{
    if (cbsymbols.currentText().isEmpty()) {
        ShowMessage(QStringLiteral("Please fill the required fields"), DefaultMessageTitle);
        return;
    }
    // Disabled until an order's answer enables the pane again.
    setEnabled(false);
    // Sending returns the pane to Distribute mode, so each new round of orders needs a new
    // Distribute.
    setDistributeMode();
    m_terminal.desk().sendMarketOrders(buy ? kestro::BuyType : kestro::SellType);
}

void frmorder::cmdbuy_Click() { sendOrders(true); }

void frmorder::cmdsell_Click()
{
    // Only Sell empties the accounts' notes, also when it sends nothing.
    m_terminal.desk().clearAccountNotes();
    sendOrders(false);
}

void frmorder::chkAllClients_Click()
{
    // Unchecking empties every Result cell as well as every check.
    if (!chkAllClients.isChecked()) {
        m_lblCheck->setText(QStringLiteral("Check all"));
        for (int row = 1; row <= lvwConClients.count(); ++row) {
            lvwConClients.setChecked(row, false);
            lvwConClients.setText(row, ResultColumn, QString());
        }
        return;
    }
    m_lblCheck->setText(QStringLiteral("Uncheck all"));
    const int rows = lvwConClients.count();
    // Checking all skips accounts whose equity is 0 or below: they get "No Balance" and are not
    // checked by this pass.
    for (int row = 1; row <= rows; ++row) {
        // An account without a session to ask reads an equity of 0.
        if (m_terminal.desk().accountFigures(leadingInt32(lvwConClients.text(row))).equity <= 0)
            lvwConClients.setText(row, ResultColumn, QStringLiteral("No Balance"));
        else
            lvwConClients.setChecked(row, true);
    }
}

void frmorder::LblCheck_Click() { toggleCheckAll(chkAllClients, *m_lblCheck); }

void frmorder::lvwConClients_ItemCheck()
{
    for (int row = 1; row <= lvwConClients.count(); ++row)
        lvwConClients.setText(row, ResultColumn, QString());
}

// --- the in-place Amount editor

float frmorder::GetLvwDeltaX() const
{
    // The list's horizontal scroll, in twips, is the offset between viewport coordinates and
    // header section positions.
    return float(pixelsToTwips(lvwConClientsView.horizontalScrollBar()->value(), logicalDpi(this)));
}

void frmorder::lvwConClients_MouseUp(Qt::MouseButton button, int x)
{
    if (button != Qt::LeftButton || lvwConClientsView.selectedPosition() == 0)
        return;
    const float deltaX = GetLvwDeltaX();
    const double dpi = logicalDpi(this);
    // Adding the scroll offset turns the click into header coordinates. At 96 DPI with the list
    // scrolled by 30 pixels, a click at x = 70 is 1050 twips, plus 450 gives 1500. With sections
    // at 0–1200 and 1200–1920 twips, it falls in the second section, so clicked becomes 2 and the
    // editor opens.
    const double clickX = pixelsToTwips(x, dpi) + deltaX;
    const QHeaderView &header = *lvwConClientsView.header();
    int clicked = 0;
    for (int column = 0; column < header.count() && clicked == 0; ++column) {
        const double left = pixelsToTwips(header.sectionPosition(column), dpi);
        const double right = left + pixelsToTwips(header.sectionSize(column), dpi);
        // Both bounds are strict, so a click exactly on a section border hits no column.
        if (clickX > left && clickX < right)
            clicked = column + 1;
    }
    // Only the Amount column opens the editor; clicks on other columns or past the last section do
    // nothing.
    if (clicked != EditableColumn)
        return;
    // The edited row is the view's selected row, not one worked out from the click.
    m_editRow = lvwConClientsView.selectedPosition();
    m_editColumn = EditableColumn;
    MoveTxtLvw(deltaX);
    txtLvw.setText(lvwConClients.text(m_editRow, AmountColumn));
    txtLvw.show();
    txtLvw.raise();
    // The whole value is selected so that typing replaces it.
    txtLvw.setSelection(0, int(txtLvw.text().size()));
    txtLvw.setFocus();
}

void frmorder::MoveTxtLvw(float deltaX)
{
    const int position = lvwConClientsView.selectedPosition();
    if (m_editColumn == 0 || position == 0)
        return;
    // A deltaX of -1 asks for the current scroll offset; lvwConClients_MouseUp passes the offset
    // it has already read.
    if (deltaX == -1)
        deltaX = GetLvwDeltaX();
    const double dpi = logicalDpi(this);
    const auto twips = [dpi](int pixels) { return pixelsToTwips(pixels, dpi); };
    const int column = m_editColumn - 1;
    const QHeaderView &header = *lvwConClientsView.header();
    const QWidget &viewport = *lvwConClientsView.viewport();
    // The viewport's place in the pane: the list's frame and header lie above and left of it.
    const QPoint origin = viewport.mapTo(this, QPoint(0, 0));
    const double listLeft = twips(origin.x());
    const double rightLimit = twips(origin.x() + viewport.width());
    // Left and right come from the header sections shifted by the scroll and then clamped to the
    // viewport. A cell that is partly scrolled off gets an editor only over its visible part.
    double left = listLeft + twips(header.sectionPosition(column)) - deltaX;
    if (left < listLeft)
        left = listLeft;
    // The last column has no next section, so it ends at the viewport's right edge.
    double right = column + 1 < header.count() ? listLeft + twips(header.sectionPosition(column + 1)) - deltaX
                                               : rightLimit;
    right = std::min(right, rightLimit);
    double width = right - left;
    const QRect cell = lvwConClientsView.cellRect(position, column);
    double top = twips(origin.y() + cell.top());
    // The editor is parked off the pane with no width when the cell is scrolled out of view or the
    // clamps leave no width.
    if (width < 0 || cell.isEmpty() || cell.bottom() < 0 || cell.top() > viewport.height()) {
        // Out of sight.
        width = 0;
        left = OutOfSight;
        top = OutOfSight;
    }
    // The height is in pixels: the cell's height, but never less than the editor needs.
    txtLvw.setGeometry(twipsToPixels(left, dpi), twipsToPixels(top, dpi), twipsToPixels(width, dpi),
                       std::max(cell.height(), txtLvw.minimumSizeHint().height()));
}

void frmorder::closeEditor(bool write)
{
    if (m_editColumn == 0)
        return;
    // The edit state is cleared before hiding. Hiding the focused editor can send it a focus-out,
    // and txtLvw_LostFocus then finds no edit open and returns.
    const int row = m_editRow;
    m_editRow = 0;
    m_editColumn = 0;
    // The row is checked against the list again because rows can be removed while the editor is
    // open; the amount is stored trimmed.
    if (write && row >= 1 && row <= lvwConClients.count())
        lvwConClients.setText(row, AmountColumn, txtLvw.text().trimmed());
    txtLvw.hide();
}

qint16 frmorder::txtLvw_KeyPress(qint16 keyAscii)
{
    if (keyAscii == EnterKey) {
        closeEditor(true);
        // Returning 0 swallows Enter and Esc so that the editor does not pass them on.
        return 0;
    }
    if (keyAscii == EscapeKey) {
        closeEditor(false);
        return 0;
    }
    return keyAscii;
}

// Losing focus commits the value, just as Enter does.
void frmorder::txtLvw_LostFocus() { closeEditor(true); }

} // namespace marvane
