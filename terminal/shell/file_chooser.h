#pragma once
// The open and save dialogs of the platform.

#include "terminal/shell/services.h"

namespace marvane {

class DialogFileChooser final : public FileChooser
{
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
};

} // namespace marvane
