/*
 * Shows the about box. load() fills it from the broker file's first three entries, the settings'
 * texts and a picture, whenever ShowForm or EndNoteLine finds the box unloaded. closeEvent clears
 * the loaded flag, so each showing after a close reads all of these afresh. fitNote measures the
 * wrapped note at its fixed width, passes that height in twips to the shared layout, and places
 * every part and the OK button in pixels. Label hovers and mouse moves over the bare window switch
 * the link marks through LabelOn and LabelOff.
 */
#include "terminal/sessions/frm_about_kestro.h"

#include "terminal/sessions/about_box_layout.h"
#include "terminal/sessions/about_box_texts.h"
#include "terminal/sessions/file_entries.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/label_button.h"
#include "terminal/shell/services.h"
#include "terminal/shell/twips.h"
#include "terminal/shell/window_top_most.h"

#include "platform/file_names.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace marvane {

namespace {

// A link's hover colour: pure blue does not read on the dark palette's grey.
const QColor LinkColour(110, 160, 255);
// Room below the design's parts for the OK button, in pixels.
constexpr int ButtonBand = 40;

void setUnderline(QLabel &label, bool underline)
{
    QFont font = label.font();
    font.setUnderline(underline);
    label.setFont(font);
}

void setTextColour(QLabel &label, const QColor &colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

// fitNote positions the line later and makes it two pixels high.
QFrame *separator(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The parts are the window's children and are deleted with it; their texts stay empty until
// load().
frmAboutKestro::frmAboutKestro(UrlOpener &urls, kestro::CFileProcess &FileProcess, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_urls(urls)
    , m_files(FileProcess)
    , m_image(new QLabel(this))
    , m_name(new QLabel(this))
    , m_web(new LabelButton(QString(), this))
    , m_email(new LabelButton(QString(), this))
    , m_versionLabel(new LabelButton(QString(), this))
    , m_notes(new QLabel(this))
    , m_line1(separator(this, QStringLiteral("Line1")))
    , m_line2(separator(this, QStringLiteral("Line2")))
    , m_website(new LabelButton(QString(), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("About"));
    setMouseTracking(true);

    const struct
    {
        QLabel *label;
        const char *name;
    } labels[] = {{m_image, "Image1"},         {m_name, "lblCusName"},   {m_web, "lblCusWeb"},
                  {m_email, "lblCusEmail"},    {m_versionLabel, "lblVersion"}, {m_notes, "lblNotes"},
                  {m_website, "lbl_website"}};
    for (const auto &l : labels) {
        l.label->setObjectName(QLatin1String(l.name));
        l.label->setTextFormat(Qt::PlainText); // file and setting texts are never markup
    }
    m_image->setAlignment(Qt::AlignCenter);
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont nameFont = m_name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    m_name->setFont(nameFont);
    // Only the two links look like buttons; the others report the mouse only.
    m_email->setCursor(Qt::ArrowCursor);
    m_versionLabel->setCursor(Qt::ArrowCursor);

    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    connect(m_web, &LabelButton::clicked, this, [this] { WebBrowse(QStringLiteral("http://") + m_web->text()); });
    connect(m_website, &LabelButton::clicked, this, [this] { WebBrowse(m_webAddress); });
    // Hovering a link marks it, and the web hover also clears the e-mail mark; the e-mail and
    // version hovers only clear a link's mark and never mark themselves.
    connect(m_web, &LabelButton::hovered, this, [this] {
        LabelOn(*m_web);
        LabelOff(*m_email);
    });
    connect(m_website, &LabelButton::hovered, this, [this] { LabelOn(*m_website); });
    connect(m_email, &LabelButton::hovered, this, [this] { LabelOff(*m_web); });
    connect(m_versionLabel, &LabelButton::hovered, this, [this] { LabelOff(*m_website); });
}

frmAboutKestro::~frmAboutKestro() = default;

bool frmAboutKestro::EndNoteLine()
{
    if (!m_endNoteLine && !m_loaded)
        load();
    return m_endNoteLine;
}

QString frmAboutKestro::brokerFile() const
{
    return platform::localFilePath(QStringLiteral("manage\\dat.cmo"));
}

// Reads the file on each call instead of using the loaded label, so it works while the box is
// unloaded.
QString frmAboutKestro::CompanyName() const
{
    return leadingEntries(m_files, brokerFile(), 1).value(0);
}

void frmAboutKestro::ShowForm()
{
    // Read on every call, even while the window stays loaded, so a changed setting reaches the
    // next click on the website link.
    m_webAddress = AboutBoxTexts::fromSettings().distributorAddress;
    if (!m_loaded)
        load();
    SetWindowTopMost(*this, true);
}

void frmAboutKestro::LabelOn(QLabel &label)
{
    setUnderline(label, true);
    setTextColour(label, LinkColour);
}

void frmAboutKestro::LabelOff(QLabel &label)
{
    setUnderline(label, false);
    setTextColour(label, palette().color(QPalette::WindowText));
}

void frmAboutKestro::WebBrowse(const QString &address)
{
    m_urls.open(address);
}

void frmAboutKestro::load()
{
    const QStringList broker = leadingEntries(m_files, brokerFile(), 3);
    const AboutBoxTexts texts = AboutBoxTexts::fromSettings();
    // value() gives an empty text for each entry the file lacks: a file holding only a name leaves
    // web and e-mail blank.
    m_name->setText(broker.value(0));
    m_web->setText(broker.value(1));
    m_email->setText(broker.value(2));
    m_versionLabel->setText(aboutVersionText(texts.productTitle));
    m_notes->setText(texts.note);
    m_website->setText(texts.website);
    for (QLabel *link : {static_cast<QLabel *>(m_web), static_cast<QLabel *>(m_email), static_cast<QLabel *>(m_website)})
        LabelOff(*link);

    // Placement comes first: the picture is scaled to the image label's size, which fitNote sets.
    fitNote();
    const QPixmap picture(platform::localFilePath(QStringLiteral("manage\\ufd.jpg")));
    if (picture.isNull())
        m_image->clear();
    else
        m_image->setPixmap(picture.scaled(m_image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Centred only after fitNote has fixed the window's size.
    frmMsgBox::CentralizeForm(*this);
    ExecuteLanguage();
    m_loaded = true;
}

void frmAboutKestro::fitNote()
{
    const double dpi = logicalDpi(this);
    const auto px = [dpi](int twips) { return twipsToPixels(twips, dpi); };
    const auto place = [&px](QWidget &widget, const QRect &twips) {
        widget.setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    };
    const auto placeLine = [&px](QFrame &line, const QLine &twips) {
        const int thickness = 2; // a sunken line is two pixels high
        // The line is centred on its y: one pixel above it and one below.
        line.setGeometry(px(twips.x1()), px(twips.y1()) - thickness / 2, px(twips.x2() - twips.x1()), thickness);
    };

    // The note wraps at its fixed width; its pixel height, rounded back to twips, is what the
    // layout works from.
    const int notePixels = m_notes->heightForWidth(px(AboutBoxMetrics::NoteWidth));
    const int noteTwips = int(std::lround(pixelsToTwips(notePixels, dpi)));
    const AboutBoxLayout l = layOutAboutBox(noteTwips);
    place(*m_image, l.image);
    place(*m_name, l.name);
    place(*m_web, l.web);
    place(*m_email, l.email);
    place(*m_notes, l.notes);
    placeLine(*m_line1, l.line1);
    placeLine(*m_line2, l.line2);
    place(*m_versionLabel, l.version);
    place(*m_website, l.website);
    // At least 80 pixels wide, or wider when the caption needs more.
    const QSize button(std::max(80, m_ok->sizeHint().width()), m_ok->sizeHint().height());
    const int bottom = px(l.window.height());
    // The button sits 12 pixels from the right edge, centred in the band: a 500-pixel window and
    // an 80-by-24 button give x 408 and a y 8 pixels below the parts.
    m_ok->setGeometry(px(l.window.width()) - button.width() - 12, bottom + (ButtonBand - button.height()) / 2,
                      button.width(), button.height());
    // The layout's height plus the button band; the size is fixed, so the window cannot be
    // resized.
    setFixedSize(px(l.window.width()), bottom + ButtonBand);
}

void frmAboutKestro::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Moves over a label reach here as well, once the label has had them.
    if (childAt(event->position().toPoint()))
        return;
    // Over the window's bare background, every link mark is cleared.
    LabelOff(*m_web);
    LabelOff(*m_website);
    LabelOff(*m_email);
}

void frmAboutKestro::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmAboutKestro::closeEvent(QCloseEvent *event)
{
    // Only the flag is reset: the texts stay until the next load overwrites them.
    m_loaded = false;
    QWidget::closeEvent(event);
}

} // namespace marvane
