#include "terminal/app/pane_news.h"

#include "terminal/app/terminal.h"

namespace marvane {

} // namespace marvane
