/*
 * Gives each command identifier a picture. LoadCommandIcons and LoadCommandImages pass files named
 * by the catalogue to AddCommandImage, which adds every readable picture in a file to the
 * identifier's existing icon. AddMissingPictures then draws a lettered tile from the tiles table
 * for any catalogue identifier whose icon is still null. File pictures win only when both loaders
 * run before AddMissingPictures.
 */
#include "terminal/app/command_icons.h"

#include "platform/files.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/shell_catalogue.h"
#include "terminal/shell/shell_ids.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace marvane {

namespace {

struct Tile
{
    int id;
    const char *text;
    QRgb colour;
};

constexpr QRgb green = 0xff2e8b57;
constexpr QRgb blue = 0xff3a6fb0;
constexpr QRgb orange = 0xffc8741e;
constexpr QRgb red = 0xffb03a3a;
constexpr QRgb teal = 0xff2a8a8a;
constexpr QRgb purple = 0xff7a4fa8;
constexpr QRgb grey = 0xff6a6f78;
constexpr QRgb gold = 0xffc9a227;

// drawnCommandIcon looks identifiers up in this table; an identifier that is not listed is drawn
// as a grey "?" tile.
constexpr Tile tiles[] = {
    {100036, "EO", orange},        {100013, "NP", green},   {100011, "AC", blue},  {100076, "TP", teal},
    {100078, "PI", purple},        {100006, "SA", grey},    {100027, "RI", purple}, {100029, "+", blue},
    {100026, "C", grey},           {100018, "In", green},   {100020, "Rm", red},   {100034, "RA", red},
    {100033, "AO", orange},        {100019, "Ou", orange},  {100042, "J", grey},   {100043, "T", teal},
    {100062, "PO", orange},        {100061, "NT", teal},    {100054, "CP", red},   {100057, "+", blue},
    {100063, "MW", green},         {100009, "?", blue},     {100010, "i", blue},   {100066, "X", red},
    {100032, "AI", green},         {100077, "SI", purple},  {shellid::ApplicationImage, "M", gold},
};

// Draws a rounded tile inset by a sixteenth of the size, with bold white text centred on it; text
// of two or more characters gets a smaller font. For size 24: margin 1.5, box 21 by 21, corner
// radius 4, font 24*7/16 = 10 pixels for "EO" (integer division drops the half) but 24*5/8 = 15
// for "M".
QPixmap drawTile(const QString &text, QColor colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size / 16.0;
    const QRectF box(margin, margin, size - 2 * margin, size - 2 * margin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(box, size / 6.0, size / 6.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(text.size() > 1 ? size * 7 / 16 : size * 5 / 8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    return pixmap;
}

} // namespace

QIcon drawnCommandIcon(int id)
{
    QString text = QStringLiteral("?");
    QColor colour(grey);
    // The loop does not stop at a match, so an identifier listed twice takes its last entry.
    for (const Tile &tile : tiles) {
        if (tile.id == id) {
            text = QString::fromLatin1(tile.text);
            colour = QColor::fromRgba(tile.colour);
        }
    }
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(drawTile(text, colour, size));
    return icon;
}

bool AddCommandImage(CommandRegistry &registry, const QString &path, int commandId)
{
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // Starting from the registry's current icon means pictures from an earlier file (the .ico
    // before the .png) are kept and added to, not replaced.
    QIcon icon = registry.icon(commandId);
    bool added = false;
    // An .ico holds one picture per size; each becomes a size of the icon.
    const int count = std::max(1, reader.imageCount());
    for (int index = 0; index < count; ++index) {
        // Index 0 is read without a jump, and one read is tried even when the reader reports no
        // count; a failed jump or read ends the loop but keeps the pictures already added.
        if (index > 0 && !reader.jumpToImage(index))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(image));
        added = true;
    }
    if (added)
        registry.setIcon(commandId, icon);
    return added;
}

QString commandPictureFolder() { return platform::dataPath(QStringLiteral("images and icons/Marvane")); }

void LoadCommandIcons(CommandRegistry &registry, const QString &folder)
{
    for (const catalogue::IconFiles &files : catalogue::iconFiles()) {
        // An entry with an empty icon name has no icon file and is skipped; a load that fails is
        // ignored and left to AddMissingPictures.
        if (*files.icon)
            AddCommandImage(registry, platform::resolvePath(folder, QString::fromLatin1(files.icon)), files.id);
    }
}

void LoadCommandImages(CommandRegistry &registry, const QString &folder)
{
    for (const catalogue::IconFiles &files : catalogue::iconFiles()) {
        if (*files.image)
            AddCommandImage(registry, platform::resolvePath(folder, QString::fromLatin1(files.image)), files.id);
    }
}

void AddMissingPictures(CommandRegistry &registry)
{
    for (const catalogue::IconFiles &files : catalogue::iconFiles()) {
        if (registry.icon(files.id).isNull())
            registry.setIcon(files.id, drawnCommandIcon(files.id));
    }
}

} // namespace marvane
