#pragma once
// Pictures of the commands: the files under "images and icons/Marvane/" in the data folder
// (any letter case), .ico first, then .png. An identifier whose files are all missing or
// unreadable gets a picture drawn here, so every button shows something.

#include <QIcon>
#include <QString>

namespace marvane {

class CommandRegistry;

// Adds every picture of the file to the identifier's icon; false (and nothing added) when the
// file is missing or no image in it can be read.
bool AddCommandImage(CommandRegistry &registry, const QString &path, int commandId);

// The icon files, then the image files of the table, from `folder`; then the drawn pictures
// for the identifiers that got none.
void LoadCommandIcons(CommandRegistry &registry, const QString &folder);
void LoadCommandImages(CommandRegistry &registry, const QString &folder);
void AddMissingPictures(CommandRegistry &registry);

// The folder of the command pictures in the data folder.
QString commandPictureFolder();

// The built-in picture of an identifier: initials on a coloured tile.
QIcon drawnCommandIcon(int id);

} // namespace marvane
