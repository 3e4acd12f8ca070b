/*
 * Answers every topic request with 0, the handle of no viewer, whatever the help file.
 */
#include "terminal/shell/html_help.h"

namespace marvane {

qint32 CHTMLHELP::ShowTopic(const QString &topic) const
{
    Q_UNUSED(topic);
    return 0;
}

} // namespace marvane
