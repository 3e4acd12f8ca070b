#include "terminal/panes/frm_order.h"

#include "terminal/panes/distribution_types.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/terminal.h"
#include "terminal/shell/twips.h"

#include <algorithm>

namespace marvane {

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
    txtLvw.hide();
    cmdbuy.setEnabled(false);
    cmdsell.setEnabled(false);
    // Distribute mode: Distribute covers the places of Sell and Buy.
    cmdbuy.hide();
    cmdsell.hide();

    const double dpi = logicalDpi(this);
    // The places are those of the original 8-point layout; a caption keeps at least the width
    // its text needs in the theme's font.
    const auto place = [dpi](QWidget &w, int left, int top, int width, int height) {
        const int pixels = twipsToPixels(width, dpi);
        w.setGeometry(twipsToPixels(left, dpi), twipsToPixels(top, dpi),
                      qobject_cast<QLabel *>(&w) ? std::max(pixels, w.sizeHint().width()) : pixels,
                      twipsToPixels(height, dpi));
    };
    for (QLabel *caption : {&Label15, &Label14, &Label16}) {
        QFont small = caption->font();
        small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
        caption->setFont(small);
    }
    place(Label15, 120, 120, 615, 255);
    place(cbsymbols, 960, 120, 4335, 315);
    place(Label14, 5400, 120, 615, 255);
    place(txtammount, 6120, 120, 1335, 315);
    place(Label16, 120, 600, 735, 255);
    place(CBdis, 960, 600, 3375, 315);
    place(cmddis, 4440, 600, 3015, 315);
    place(cmdsell, 4440, 600, 1335, 315);
    place(cmdbuy, 6120, 600, 1335, 315);
    place(chkAllClients, 240, 1080, 255, 195);
    place(*m_lblCheck, 600, 1080, 1095, 255);
    place(lvwConClientsView, 120, 1320, 6735, 3015);
    resize(twipsToPixels(7000, dpi), twipsToPixels(4500, dpi));

    connect(&cmdbuy, &QPushButton::clicked, this, &frmorder::cmdbuy_Click);
    connect(&cmdsell, &QPushButton::clicked, this, &frmorder::cmdsell_Click);
    connect(&cmddis, &QPushButton::clicked, this, &frmorder::cmddis_Click);
}

frmorder::~frmorder() = default;

void frmorder::setDisplayed(bool value) { m_displayed = value; }

// Members whose behaviour later work fills in: they do nothing yet and answer empty values.
void frmorder::Add(qint32, const QString &, double) {}
void frmorder::Remove(qint32) {}
void frmorder::addNote(const QString &, qint32) {}
void frmorder::UpdateResult(const QString &, qint32) {}
void frmorder::updateAmount(qint32, double, const QString &) {}
void frmorder::Enableds(bool) {}
float frmorder::GetLvwDeltaX() const { return 0; }
void frmorder::MoveTxtLvw(float) {}
void frmorder::cmdbuy_Click() {}
void frmorder::cmdsell_Click() {}
void frmorder::cmddis_Click() {}

} // namespace marvane
